// libcurl multi-interface transfers, never blocking the frame.
#include "platform/net/HttpClient.h"

#include <curl/curl.h>

namespace eng {

// Runs requests on one libcurl multi handle: start() sets up an easy handle and takes the first
// step, update() or perform() move all transfers on, and collect() turns libcurl's completion
// messages into responses. Each Transfer, finished or refused, stays in the map until release() or
// the client's destructor. libcurl holds raw pointers into it (body sink, error buffer, private
// pointer), so it sits behind a unique_ptr and keeps its address when the map rehashes. Once done
// is true, the multi handle does not hold its easy handle.
struct HttpClient::Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    size_t cap = 0;
    bool done = false;
    bool tooLarge = false;
    bool followRedirects = true;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    HttpResponse response;

    // The easy handle goes first because libcurl does not copy the header list and may use it
    // until cleanup; freeing a null list does nothing.
    ~Transfer() {
        if (easy)
            curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }
};

namespace {

// Refuses the rest of an answer past the cap: returning less than given makes libcurl abort the transfer.
size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<HttpClient::Transfer*>(user);
    size_t bytes = size * count;
    // With a cap of 10 and 8 bytes held, 2 more fit exactly while 3 are refused whole. tooLarge
    // lets collect() tell this abort from other write errors.
    if (transfer->response.body.size() + bytes > transfer->cap) {
        transfer->tooLarge = true;
        return 0;
    }
    transfer->response.body.append(data, bytes);
    return bytes;
}

bool startsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

}  // namespace

HttpClient& HttpClient::shared() {
    static HttpClient client;
    return client;
}

HttpClient::HttpClient() {
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialised;
    multi_ = curl_multi_init();
    // Transfers share TLS sessions and resolved names, so that a new connection to the same server
    // resumes its TLS session instead of a full handshake. One thread, so no locks are needed.
    share_ = curl_share_init();
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
}

// Running handles leave the multi handle before clear() destroys them, and the share goes last,
// since libcurl refuses to free one that easy handles still use.
HttpClient::~HttpClient() {
    for (auto& [id, transfer] : transfers_) {
        if (!transfer->done)
            curl_multi_remove_handle(multi_, transfer->easy);
    }
    transfers_.clear();
    curl_multi_cleanup(multi_);
    curl_share_cleanup(share_);
}

// A refused or failed request keeps its map entry, so the caller reads the error through
// response() and releases the id as usual.
HttpClient::Id HttpClient::start(const HttpRequest& request) {
    Id id = nextId_++;
    auto transfer = std::make_unique<Transfer>();
    Transfer& t = *transfer;
    transfers_[id] = std::move(transfer);
    t.cap = request.maxResponseBytes;
    t.followRedirects = request.maxRedirects > 0;

    bool https = startsWith(request.url, "https://");
    if (!https && !startsWith(request.url, "http://")) {
        t.done = true;
        t.response.outcome = HttpResponse::Outcome::TransportError;
        t.response.error = "only http and https URLs are allowed";
        return id;
    }

    t.easy = curl_easy_init();
    CURL* e = t.easy;
    curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, request.maxRedirects > 0 ? 1L : 0L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(request.maxRedirects));
    // An https request may only be redirected to https; an http one to http or https.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, https ? "https" : "http,https");
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    // Certificates from the bundle file only: libcurl keeps a store read from one file for the next
    // connections, but reads a certificate folder anew for each (about 25 ms inside the frame).
    curl_easy_setopt(e, CURLOPT_CAPATH, nullptr);
    if (!caFile_.empty())
        curl_easy_setopt(e, CURLOPT_CAINFO, caFile_.c_str());
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // Stops an answer whose declared length is over the cap before its body arrives; onBody covers
    // answers that declare none.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxResponseBytes));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(e, CURLOPT_SHARE, share_);

    for (const auto& [name, value] : request.headers) {
        t.headers = curl_slist_append(t.headers, (name + ": " + value).c_str());
    }
    if (request.method == HttpMethod::Post) {
        // libcurl would otherwise wait for a "100 Continue" before sending larger forms.
        t.headers = curl_slist_append(t.headers, "Expect:");
        // The size must be set before COPYPOSTFIELDS, which copies that many bytes at once;
        // without it libcurl would measure with strlen and stop at a zero byte.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
    } else {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    }
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);

    if (curl_multi_add_handle(multi_, e) != CURLM_OK) {
        t.done = true;
        t.response.outcome = HttpResponse::Outcome::TransportError;
        t.response.error = "the transfer could not be started";
        return id;
    }
    // The first step runs at once, so a transfer may already be finished when start() returns.
    perform();
    return id;
}

void HttpClient::update(uint64_t frame) {
    // lastFrame_ starts at UINT64_MAX, so frame 0 still advances.
    if (frame == lastFrame_)
        return;
    lastFrame_ = frame;
    perform();
}

void HttpClient::perform() {
    int running = 0;
    curl_multi_perform(multi_, &running);
    collect();
}

void HttpClient::collect() {
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        Transfer* t = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &t);
        if (!t)
            continue;
        // Copied now because removing the handle invalidates the message.
        CURLcode code = message->data.result;
        curl_multi_remove_handle(multi_, t->easy);
        t->done = true;
        if (code == CURLE_OK) {
            t->response.outcome = HttpResponse::Outcome::Completed;
            curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &t->response.status);
            // With redirects off, libcurl reports a 302 as success, so it is turned into a failure
            // here; status still reads 302.
            if (!t->followRedirects && t->response.status >= 300 && t->response.status < 400) {
                t->response.outcome = HttpResponse::Outcome::TransportError;
                t->response.body.clear();
                t->response.error = "a redirect that this request may not follow";
            }
        } else if (t->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            t->response.outcome = HttpResponse::Outcome::TooLarge;
            t->response.body.clear();
            t->response.error = "the answer is larger than allowed";
        } else {
            t->response.outcome = HttpResponse::Outcome::TransportError;
            // The buffer has the more detailed text but may be empty, and then the general
            // description of the code serves.
            t->response.error = t->errorBuffer[0] ? t->errorBuffer : curl_easy_strerror(code);
        }
    }
}

bool HttpClient::finished(Id id) const {
    auto it = transfers_.find(id);
    return it != transfers_.end() && it->second->done;
}

const HttpResponse* HttpClient::response(Id id) const {
    auto it = transfers_.find(id);
    // The pointer stays valid until this id is released or the client is destroyed; starting other
    // transfers does not move it.
    return it != transfers_.end() && it->second->done ? &it->second->response : nullptr;
}

void HttpClient::release(Id id) {
    auto it = transfers_.find(id);
    if (it == transfers_.end())
        return;
    // Finished transfers have already left the multi handle, and refused URLs never got an easy
    // handle.
    if (!it->second->done && it->second->easy)
        curl_multi_remove_handle(multi_, it->second->easy);
    transfers_.erase(it);
}

size_t HttpClient::activeCount() const {
    size_t n = 0;
    for (const auto& [id, transfer] : transfers_)
        n += !transfer->done;
    return n;
}

void HttpClient::waitForActivity(int timeoutMs) {
    // With nothing running, the poll would just sit out the timeout. Waiting does not advance
    // transfers; perform() or update() must follow.
    if (activeCount() == 0)
        return;
    int events = 0;
    curl_multi_poll(multi_, nullptr, 0, timeoutMs, &events);
}

}  // namespace eng
