// A scoped connection: the handle a shorter-lived object keeps for something it lent a longer-lived one
// (a listener on an event, a part on a port). Destroying or resetting the handle takes it back; once
// the other end is gone, the handle does nothing.
#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace eng {

class Connection {
public:
    Connection() = default;
    // `end` is the other end's lifetime token; `cut` runs only while it lives.
    Connection(std::weak_ptr<void> end, std::function<void()> cut)
        : end_(std::move(end)), cut_(std::move(cut)) {}
    ~Connection() { disconnect(); }

    Connection(Connection&& other) noexcept : end_(std::move(other.end_)), cut_(std::move(other.cut_)) {
        other.cut_ = nullptr;
    }
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            disconnect();
            end_ = std::move(other.end_);
            cut_ = std::move(other.cut_);
            other.cut_ = nullptr;
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Takes the lent thing back now; later calls (and the destructor) do nothing.
    void disconnect() {
        std::function<void()> cut = std::move(cut_);
        cut_ = nullptr;
        if (cut && !end_.expired()) {
            cut();
        }
        end_.reset();
    }
    // True while the handle still holds something and the other end lives.
    bool connected() const { return cut_ != nullptr && !end_.expired(); }

private:
    std::weak_ptr<void> end_;
    std::function<void()> cut_;
};

}  // namespace eng
