// HTTP requests on libcurl's multi interface: started at once, advanced without blocking by update()
// once per frame, read when finished. Safe by default: http and https only, redirects never to
// another protocol nor from https down to http (and none at all when a request asks for none),
// certificates checked, answers capped in size.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace eng {

enum class HttpMethod { Get, Post };

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;  // sent in this order
    std::string body;                                          // POST: an URL-encoded form
    size_t maxResponseBytes = 1024 * 1024;                     // a longer answer is cut off and fails
    // Redirects followed. 0 follows none, and then a redirect answer fails as a TransportError (a
    // request whose body carries a secret must not be resent to wherever the answer points, and an
    // answer that only points elsewhere is no answer).
    int maxRedirects = 3;
};

struct HttpResponse {
    enum class Outcome {
        Completed,       // an answer arrived (any status)
        TransportError,  // no connection, refused protocol or redirect, TLS failure, broken answer
        TooLarge,        // the answer passed maxResponseBytes
        Aborted,
    };
    Outcome outcome = Outcome::Aborted;
    long status = 0;  // the HTTP status when Completed
    std::string body;
    std::string error;  // libcurl's description of a transport error

    bool transportOk() const { return outcome == Outcome::Completed; }
    bool httpError() const { return outcome == Outcome::Completed && status >= 400; }
};

class HttpClient {
public:
    using Id = uint64_t;

    // The game's one client; created on first use.
    static HttpClient& shared();

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts a transfer and advances it without blocking. A URL that is not http(s) finishes at once
    // with a TransportError. Never returns 0.
    Id start(const HttpRequest& request);
    // Advances every transfer, at most once for a given frame number (several routines may ask).
    void update(uint64_t frame);
    // Advances every transfer now, without blocking.
    void perform();
    bool finished(Id id) const;
    // The answer of a finished transfer; nullptr while running or for an unknown id.
    const HttpResponse* response(Id id) const;
    // Aborts a running transfer and forgets it; unknown ids do nothing.
    void release(Id id);
    size_t activeCount() const;

    // The certificate authorities trusted for https: a PEM bundle file, by default the system's.
    // (Android ships no system bundle file, so the game gives its own there.)
    void setCaFile(std::string path) { caFile_ = std::move(path); }

    // Waits up to timeoutMs for socket activity of a running transfer (tests and benchmarks, so that
    // virtual frames do not race past a loopback server; never called by the game).
    void waitForActivity(int timeoutMs);

    struct Transfer;  // one transfer's libcurl state (internal)

private:
    void collect();

    void* multi_ = nullptr;
    void* share_ = nullptr;
    std::unordered_map<Id, std::unique_ptr<Transfer>> transfers_;
    Id nextId_ = 1;
    uint64_t lastFrame_ = UINT64_MAX;
    std::string caFile_;
};

// Owns one transfer of a client and releases (aborts) it when destroyed, so that a routine that ends
// early takes its request with it.
class HttpTransfer {
public:
    HttpTransfer(HttpClient& client, const HttpRequest& request)
        : client_(&client), id_(client.start(request)) {}
    ~HttpTransfer() { reset(); }
    HttpTransfer(HttpTransfer&& other) noexcept : client_(other.client_), id_(std::exchange(other.id_, 0)) {}
    HttpTransfer& operator=(HttpTransfer&&) = delete;
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    bool finished() const { return id_ != 0 && client_->finished(id_); }
    const HttpResponse* response() const { return id_ ? client_->response(id_) : nullptr; }
    void update(uint64_t frame) { client_->update(frame); }
    // Aborts the transfer if it is still running and forgets it.
    void reset() {
        if (id_)
            client_->release(std::exchange(id_, 0));
    }

private:
    HttpClient* client_;
    HttpClient::Id id_;
};

}  // namespace eng
