// A parked request's one ending.
#include "DeferredAnswer.h"

#include "ConnectionLoop.h"

namespace dcserver {

DeferredAnswer::DeferredAnswer(int64_t holdMillis, Timeout onTimeout, Closed onClosed)
    : holdMillis_(holdMillis), onTimeout_(std::move(onTimeout)), onClosed_(std::move(onClosed)) {}

// The loop is told under the lock: its connection cannot be closed (and the loop destroyed) between
// the check and the delivery, because closing takes this lock through abandon().
bool DeferredAnswer::complete(HttpResponse response) {
    std::lock_guard lock(mutex_);
    if (finished_)
        return false;
    finished_ = true;
    if (loop_)
        loop_->deliver(serial_, std::move(response));
    else
        early_ = std::move(response);
    return true;
}

std::optional<HttpResponse> DeferredAnswer::park(ConnectionLoop* loop, uint64_t serial) {
    std::lock_guard lock(mutex_);
    if (early_)
        return std::move(early_);
    loop_ = loop;
    serial_ = serial;
    return std::nullopt;
}

std::optional<HttpResponse> DeferredAnswer::expire() {
    {
        std::lock_guard lock(mutex_);
        if (finished_)
            return std::nullopt;
        finished_ = true;
        loop_ = nullptr;
    }
    return onTimeout_();
}

void DeferredAnswer::abandon() {
    {
        std::lock_guard lock(mutex_);
        if (finished_)
            return;
        finished_ = true;
        loop_ = nullptr;
    }
    if (onClosed_)
        onClosed_();
}

}  // namespace dcserver
