// The scheduler keeps two heaps (game time and real time) over one table of live entries; cancelled
// entries leave stale heap slots that are skipped when they come up.
#include "platform/core/Scheduler.h"

#include "platform/core/Clock.h"

namespace eng {
namespace {
// Frame times are sums of 1/60 steps; a call due at 0.5 s must not slip a frame through rounding.
constexpr double kDueSlack = 1e-6;
}  // namespace

Scheduler::Id Scheduler::schedule(const void* owner, std::string name, double delay, double period,
                                  std::function<void()> fn, bool realTime) {
    double now = realTime ? clock_.realTime() : clock_.time();
    Id id = nextId_++;
    Entry entry{owner, std::move(name), now + (delay < 0 ? 0 : delay), period, realTime, std::move(fn)};
    push(id, entry);
    entries_.emplace(id, std::move(entry));
    return id;
}

void Scheduler::push(Id id, const Entry& entry) {
    (entry.realTime ? realHeap_ : gameHeap_).push({entry.due, nextSeq_++, id});
}

void Scheduler::cancel(const void* owner, const std::string& name) {
    std::erase_if(entries_,
                  [&](const auto& kv) { return kv.second.owner == owner && kv.second.name == name; });
}

void Scheduler::cancel(Id id) {
    entries_.erase(id);
}

void Scheduler::cancelAll(const void* owner) {
    std::erase_if(entries_, [&](const auto& kv) { return kv.second.owner == owner; });
}

bool Scheduler::isScheduled(const void* owner, const std::string& name) const {
    for (const auto& [id, entry] : entries_) {
        if (entry.owner == owner && entry.name == name) {
            return true;
        }
    }
    return false;
}

void Scheduler::runHeap(Heap& heap, double now, std::vector<Id>& repeats) {
    while (!heap.empty() && heap.top().due <= now + kDueSlack) {
        Slot slot = heap.top();
        heap.pop();
        auto it = entries_.find(slot.id);
        if (it == entries_.end() || it->second.due != slot.due) {
            continue;  // cancelled, or a stale slot of a rescheduled entry
        }
        // Copy the call: it may cancel itself or schedule others, which can rehash the table.
        std::function<void()> fn = it->second.fn;
        if (it->second.period < 0) {
            entries_.erase(it);
        } else {
            repeats.push_back(slot.id);
        }
        fn();
    }
}

void Scheduler::run() {
    std::vector<Id> repeats;
    runHeap(gameHeap_, clock_.time(), repeats);
    runHeap(realHeap_, clock_.realTime(), repeats);
    // Repeating calls go back in after the walk, so one with a tiny period runs once per frame.
    for (Id id : repeats) {
        auto it = entries_.find(id);
        if (it == entries_.end()) {
            continue;
        }
        Entry& entry = it->second;
        double now = entry.realTime ? clock_.realTime() : clock_.time();
        entry.due += entry.period;
        if (entry.due <= now + kDueSlack) {
            entry.due =
                now + (entry.period > 0 ? entry.period : 0);  // fell behind: no burst of catch-up calls
        }
        push(id, entry);
    }
}

}  // namespace eng
