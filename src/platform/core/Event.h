// Events: listener lists called in the order they were added, safe to change while being raised.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace eng {

using ListenerId = uint64_t;

// A listener added during a raise is first called by the next raise; one removed during a raise is not
// called again, even later in that same raise.
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    ListenerId add(Listener listener) {
        ListenerId id = nextId_++;
        entries_.push_back({id, std::move(listener)});
        return id;
    }

    // Removing an unknown id does nothing.
    void remove(ListenerId id) {
        for (auto& entry : entries_) {
            if (entry.id == id) {
                entry.listener = nullptr;
            }
        }
        compactIfIdle();
    }

    void removeAll() {
        for (auto& entry : entries_) {
            entry.listener = nullptr;
        }
        compactIfIdle();
    }

    void raise(Args... args) {
        ++raising_;
        const size_t count = entries_.size();
        for (size_t i = 0; i < count; ++i) {
            // Copy: the listener may remove itself, which clears the stored function.
            Listener listener = entries_[i].listener;
            if (listener) {
                listener(args...);
            }
        }
        --raising_;
        compactIfIdle();
    }

    size_t listenerCount() const {
        size_t n = 0;
        for (const auto& entry : entries_) {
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

    void compactIfIdle() {
        if (raising_ == 0) {
            std::erase_if(entries_, [](const Entry& e) { return !e.listener; });
        }
    }

    std::vector<Entry> entries_;
    ListenerId nextId_ = 1;
    int raising_ = 0;
};

}  // namespace eng
