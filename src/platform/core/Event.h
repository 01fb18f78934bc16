// Events: listener lists called in the order they were added, safe to change while being raised.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Connection.h"

namespace eng {

using ListenerId = uint64_t;

// A listener added during a raise is first called by the next raise; one removed during a raise is not
// called again, even later in that same raise. A copy carries the same listeners, but subscriptions stay
// with the original; assigning a fresh event drops every listener (their subscriptions then do nothing).
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    Event() = default;
    Event(const Event& other) : state_(std::make_shared<State>(*other.state_)) { state_->raising = 0; }
    Event(Event&& other) noexcept : state_(std::exchange(other.state_, std::make_shared<State>())) {}
    Event& operator=(const Event& other) {
        if (this != &other) {
            state_ = std::make_shared<State>(*other.state_);
            state_->raising = 0;
        }
        return *this;
    }
    Event& operator=(Event&& other) noexcept {
        if (this != &other) {
            state_ = std::exchange(other.state_, std::make_shared<State>());
        }
        return *this;
    }

    ListenerId add(Listener listener) {
        ListenerId id = state_->nextId++;
        state_->entries.push_back({id, std::move(listener)});
        return id;
    }

    // Adds a listener for as long as the returned connection lives: the owner of a shorter life than the
    // event's keeps it, so the event never calls into an owner that is gone.
    [[nodiscard]] Connection subscribe(Listener listener) {
        const ListenerId id = add(std::move(listener));
        std::weak_ptr<State> weak = state_;
        return Connection(state_, [weak, id] {
            if (auto state = weak.lock()) {
                state->remove(id);
            }
        });
    }

    // Removing an unknown id does nothing.
    void remove(ListenerId id) { state_->remove(id); }

    void removeAll() {
        for (auto& entry : state_->entries) {
            entry.listener = nullptr;
        }
        state_->compactIfIdle();
    }

    void raise(Args... args) {
        // Held for the raise: a listener may destroy the event's owner.
        std::shared_ptr<State> state = state_;
        ++state->raising;
        const size_t count = state->entries.size();
        for (size_t i = 0; i < count; ++i) {
            // Copy: the listener may remove itself, which clears the stored function.
            Listener listener = state->entries[i].listener;
            if (listener) {
                listener(args...);
            }
        }
        --state->raising;
        state->compactIfIdle();
    }

    size_t listenerCount() const {
        size_t n = 0;
        for (const auto& entry : state_->entries) {
            n += entry.listener ? 1 : 0;
        }
        return n;
    }

    bool empty() const { return listenerCount() == 0; }

private:
    struct Entry {
        ListenerId id;
        Listener listener;
    };
    struct State {
        std::vector<Entry> entries;
        ListenerId nextId = 1;
        int raising = 0;

        void remove(ListenerId id) {
            for (auto& entry : entries) {
                if (entry.id == id) {
                    entry.listener = nullptr;
                }
            }
            compactIfIdle();
        }
        void compactIfIdle() {
            if (raising == 0) {
                std::erase_if(entries, [](const Entry& e) { return !e.listener; });
            }
        }
    };

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace eng
