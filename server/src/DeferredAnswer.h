// An answer a handler gives later: the request is parked on its connection (holding no thread) until
// someone completes it from any thread, its hold runs out (then `onTimeout` gives the answer, on the
// serving thread), or the client goes away (then `onClosed` is told). Exactly one of the three ends it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "HttpRequest.h"

namespace dcserver {

class ConnectionLoop;

class DeferredAnswer {
public:
    using Timeout = std::function<HttpResponse()>;
    using Closed = std::function<void()>;

    DeferredAnswer(int64_t holdMillis, Timeout onTimeout, Closed onClosed = {});
    DeferredAnswer(const DeferredAnswer&) = delete;
    DeferredAnswer& operator=(const DeferredAnswer&) = delete;

    // Answers the parked request; false when it was answered or given up already. Callbacks are never
    // run under a lock the caller could hold.
    bool complete(HttpResponse response);
    int64_t holdMillis() const { return holdMillis_; }

    // The serving thread's side. Parks on `loop`'s connection `serial`; the answer when it was
    // completed before it could be parked.
    std::optional<HttpResponse> park(ConnectionLoop* loop, uint64_t serial);
    // The hold ran out: the answer to send, or nothing when it was completed meanwhile.
    std::optional<HttpResponse> expire();
    // The connection closed before an answer.
    void abandon();

private:
    const int64_t holdMillis_;
    Timeout onTimeout_;
    Closed onClosed_;
    std::mutex mutex_;
    bool finished_ = false;
    ConnectionLoop* loop_ = nullptr;
    uint64_t serial_ = 0;
    std::optional<HttpResponse> early_;
};

}  // namespace dcserver
