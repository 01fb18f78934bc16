// HTTP in the browser through emscripten_fetch (an XMLHttpRequest): the browser runs the transfers and
// calls back between frames. Requests stay "simple" cross-origin requests (no preflight): only the
// headers a browser lets through without one are sent, and the browser names itself (User-Agent).
// A transfer cannot be aborted once started (closing a running fetch leaves its late answer writing
// into freed memory), so a released one is left to finish and freed then.
#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/net/HttpClient.h"

namespace eng {

struct HttpClient::Transfer {
    emscripten_fetch_t* fetch = nullptr;
    std::vector<std::string> headerText;    // name, value, name, value...
    std::vector<const char*> headerFields;  // the same, ending in nullptr, as emscripten_fetch wants them
    std::string body;
    size_t cap = 0;
    bool done = false;
    bool orphaned = false;  // released while running: freed when the browser is done with it
    HttpResponse response;
};

namespace {

// Timeout of a transfer (the game gives up sooner on its own; this bounds a released one's life).
constexpr unsigned kTimeoutMs = 60000;

bool startsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The request headers a browser sends cross-origin without asking the server first.
bool simpleHeader(const std::string& name) {
    const std::string n = lower(name);
    return n == "accept" || n == "accept-language" || n == "content-language" || n == "content-type";
}

void finish(emscripten_fetch_t* fetch, bool answered) {
    auto* t = static_cast<HttpClient::Transfer*>(fetch->userData);
    if (t->orphaned) {
        emscripten_fetch_close(fetch);
        delete t;
        return;
    }
    if (answered && fetch->numBytes > t->cap) {
        t->response.outcome = HttpResponse::Outcome::TooLarge;
        t->response.error = "the answer is larger than allowed";
    } else if (answered) {
        t->response.outcome = HttpResponse::Outcome::Completed;
        t->response.status = fetch->status;
        t->response.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
    } else {
        // No answer the page may read: no connection, a timeout, or a server that does not allow
        // this page's origin.
        t->response.outcome = HttpResponse::Outcome::TransportError;
        t->response.error = "no answer from the server (offline, timed out, or refused by CORS)";
    }
    emscripten_fetch_close(fetch);
    t->fetch = nullptr;
    t->done = true;
}

void onSuccess(emscripten_fetch_t* fetch) {
    finish(fetch, true);
}

// Called for HTTP error statuses too (they are answers) and for failed transfers (status 0).
void onError(emscripten_fetch_t* fetch) {
    finish(fetch, fetch->status != 0);
}

}  // namespace

HttpClient& HttpClient::shared() {
    static HttpClient client;
    return client;
}

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() {
    for (auto& [id, transfer] : transfers_) {
        if (!transfer->done) {
            transfer->orphaned = true;
            transfer.release();  // the browser's callback frees it
        }
    }
}

HttpClient::Id HttpClient::start(const HttpRequest& request) {
    Id id = nextId_++;
    auto transfer = std::make_unique<Transfer>();
    Transfer& t = *transfer;
    transfers_[id] = std::move(transfer);
    t.cap = request.maxResponseBytes;
    if (!startsWith(request.url, "https://") && !startsWith(request.url, "http://")) {
        t.done = true;
        t.response.outcome = HttpResponse::Outcome::TransportError;
        t.response.error = "only http and https URLs are allowed";
        return id;
    }

    bool hasType = false;
    for (const auto& [name, value] : request.headers) {
        if (simpleHeader(name)) {
            hasType = hasType || lower(name) == "content-type";
            t.headerText.push_back(name);
            t.headerText.push_back(value);
        }
    }
    if (request.method == HttpMethod::Post && !hasType) {
        // What libcurl says of a form on the desktop; the browser would send no type for raw bytes.
        t.headerText.push_back("Content-Type");
        t.headerText.push_back("application/x-www-form-urlencoded");
    }
    for (const std::string& text : t.headerText) {
        t.headerFields.push_back(text.c_str());
    }
    t.headerFields.push_back(nullptr);
    t.body = request.body;

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, request.method == HttpMethod::Post ? "POST" : "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.onsuccess = onSuccess;
    attr.onerror = onError;
    attr.userData = &t;
    attr.timeoutMSecs = kTimeoutMs;
    attr.requestHeaders = t.headerFields.data();
    if (request.method == HttpMethod::Post) {
        attr.requestData = t.body.data();
        attr.requestDataSize = t.body.size();
    }
    t.fetch = emscripten_fetch(&attr, request.url.c_str());
    if (!t.fetch && !t.done) {
        t.done = true;
        t.response.outcome = HttpResponse::Outcome::TransportError;
        t.response.error = "the transfer could not be started";
    }
    return id;
}

// The browser advances the transfers between frames by itself.
void HttpClient::update(uint64_t frame) {
    lastFrame_ = frame;
}

void HttpClient::perform() {}

void HttpClient::collect() {}

bool HttpClient::finished(Id id) const {
    auto it = transfers_.find(id);
    return it != transfers_.end() && it->second->done;
}

const HttpResponse* HttpClient::response(Id id) const {
    auto it = transfers_.find(id);
    return it != transfers_.end() && it->second->done ? &it->second->response : nullptr;
}

void HttpClient::release(Id id) {
    auto it = transfers_.find(id);
    if (it == transfers_.end())
        return;
    if (!it->second->done) {
        it->second->orphaned = true;
        it->second.release();  // freed by its callback once the browser is done with it
    }
    transfers_.erase(it);
}

size_t HttpClient::activeCount() const {
    size_t n = 0;
    for (const auto& [id, transfer] : transfers_)
        n += !transfer->done;
    return n;
}

// Nothing to wait on: the answers arrive between frames.
void HttpClient::waitForActivity(int) {}

}  // namespace eng
