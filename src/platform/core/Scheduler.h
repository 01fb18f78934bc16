// Named delayed and repeating calls, each belonging to an owner (a component) that can cancel them.
#pragma once

#include <cstdint>
#include <functional>
#include <queue>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class FrameClock;

class Scheduler {
public:
    using Id = uint64_t;

    explicit Scheduler(const FrameClock& clock) : clock_(clock) {}

    // Calls fn once after delay seconds (period < 0) or first after delay and then every period seconds.
    // Game time by default; realTime uses unscaled time. A repeating call runs at most once per frame.
    Id schedule(const void* owner, std::string name, double delay, double period, std::function<void()> fn,
                bool realTime = false);
    // Removes every pending call of that name of that owner; unknown names do nothing.
    void cancel(const void* owner, const std::string& name);
    void cancel(Id id);
    void cancelAll(const void* owner);
    bool isScheduled(const void* owner, const std::string& name) const;
    size_t pendingCount() const { return entries_.size(); }

    // Runs every call that is due, earliest first, calls due at the same time in the order scheduled.
    void run();

private:
    struct Entry {
        const void* owner;
        std::string name;
        double due;
        double period;
        bool realTime;
        std::function<void()> fn;
    };
    struct Slot {
        double due;
        uint64_t seq;
        Id id;
        bool operator>(const Slot& o) const { return due != o.due ? due > o.due : seq > o.seq; }
    };
    using Heap = std::priority_queue<Slot, std::vector<Slot>, std::greater<Slot>>;

    void push(Id id, const Entry& entry);
    void runHeap(Heap& heap, double now, std::vector<Id>& repeats);

    const FrameClock& clock_;
    std::unordered_map<Id, Entry> entries_;
    Heap gameHeap_, realHeap_;
    Id nextId_ = 1;
    uint64_t nextSeq_ = 1;
};

}  // namespace eng
