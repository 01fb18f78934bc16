// The routine runner. Each top-level routine has one RoutineState shared with the routines it awaits;
// the awaiters record in it what the chain waits for, and the runner resumes the chain's leaf.
#include "platform/core/Routine.h"

#include <algorithm>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"

namespace eng {
namespace {
// Seconds by which a timed wait may end early, so that rounding in the clock's sum does not cost
// another frame: with wakeAt 2.0, a clock at 1.9999995 already counts as due.
constexpr double kWakeSlack = 1e-6;
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) {
            handle_.destroy();
        }
        // Emptying `other` leaves one owner for the frame; otherwise both destructors would
        // destroy it.
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) {
        handle_.destroy();
    }
}

// Runs when a routine's body has ended. An awaited routine makes its caller the leaf again and
// continues it at once, in the same resume; a top-level one marks the chain done and hands control
// back to RoutineRunner::resume().
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation) {
        p.state->leaf = p.continuation;
        return p.continuation;
    }
    if (p.state) {
        p.state->done = true;
    }
    return std::noop_coroutine();
}

// Links the awaited routine into the caller's chain: it shares the caller's state and becomes the
// leaf, so its own waits are the ones the runner checks. Returning its handle starts it
// immediately, without waiting for a frame.
std::coroutine_handle<> Routine::await_suspend(Handle caller) {
    promise_type& child = handle_.promise();
    child.continuation = caller;
    child.state = caller.promise().state;
    child.runner = caller.promise().runner;
    child.state->leaf = handle_;
    return handle_;
}

// An error in an awaited routine surfaces at the caller's co_await, where it can be caught;
// uncaught, it climbs the chain until resume() logs it.
void Routine::await_resume() {
    if (handle_ && handle_.promise().exception) {
        std::rethrow_exception(handle_.promise().exception);
    }
}

void WaitSeconds::await_suspend(Routine::Handle h) {
    auto& p = h.promise();
    p.state->wait = detail::WaitKind::GameSeconds;
    // The deadline is absolute: waiting 0.5 from time 10 gives 10.5, however many frames pass
    // between.
    p.state->wakeAt = p.runner->clock().time() + seconds;
}

void WaitRealSeconds::await_suspend(Routine::Handle h) {
    auto& p = h.promise();
    p.state->wait = detail::WaitKind::RealSeconds;
    p.state->wakeAt = p.runner->clock().realTime() + seconds;
}

void NextFrame::await_suspend(Routine::Handle h) {
    auto& p = h.promise();
    p.state->wait = detail::WaitKind::Frame;
    // ready() wants a later frame than this one, so a second run() within the same frame does not
    // resume the routine.
    p.state->frame = p.runner->clock().frameCount();
}

void WaitUntil::await_suspend(Routine::Handle h) {
    auto& p = h.promise();
    p.state->wait = detail::WaitKind::Condition;
    p.state->frame = p.runner->clock().frameCount();
    p.state->condition = condition;
}

RoutineRunner::~RoutineRunner() {
    entries_.clear();
}

// Runs the routine up to its first wait before returning. The result is 0 when nothing is left to
// run: the routine was empty, already done, or finished or was stopped during this first stretch.
RoutineRunner::Id RoutineRunner::start(const void* owner, Routine routine) {
    if (!routine.valid() || routine.done()) {
        return 0;
    }
    auto entry = std::make_unique<Entry>();
    entry->id = nextId_++;
    entry->owner = owner;
    entry->state = std::make_unique<detail::RoutineState>();
    entry->state->leaf = routine.handle_;
    auto& promise = routine.handle_.promise();
    promise.state = entry->state.get();
    promise.runner = this;
    entry->root = std::move(routine);
    // The entry lives on the heap, so this reference stays good when the routine starts others and
    // entries_ grows.
    Entry& ref = *entry;
    entries_.push_back(std::move(entry));
    ++walking_;
    resume(ref);
    --walking_;
    Id id = ref.id;
    // Read before removeStopped(), which may destroy the entry.
    bool finished = ref.stopped;
    removeStopped();
    return finished ? 0 : id;
}

void RoutineRunner::resume(Entry& entry) {
    detail::RoutineState& state = *entry.state;
    // Cleared before resuming, because the awaiters record the next wait during the resume;
    // clearing afterwards would erase it.
    state.wait = detail::WaitKind::None;
    state.condition = nullptr;
    state.leaf.resume();
    if (state.done) {
        entry.stopped = true;
        // An error that leaves the top-level routine is logged and goes no further, so the walk
        // carries on with the other routines.
        if (auto& ex = entry.root.handle_.promise().exception) {
            try {
                std::rethrow_exception(ex);
            } catch (const std::exception& e) {
                Log::error("a routine ended with an error: ", e.what());
            } catch (...) {
                Log::error("a routine ended with an unknown error");
            }
        }
    }
}

bool RoutineRunner::ready(const detail::RoutineState& state) const {
    switch (state.wait) {
        case detail::WaitKind::None:
            return true;
        case detail::WaitKind::GameSeconds:
            return clock_.time() + kWakeSlack >= state.wakeAt;
        case detail::WaitKind::RealSeconds:
            return clock_.realTime() + kWakeSlack >= state.wakeAt;
        case detail::WaitKind::Frame:
            return clock_.frameCount() > state.frame;
        case detail::WaitKind::Condition:
            return clock_.frameCount() > state.frame && (!state.condition || state.condition());
    }
    return true;
}

void RoutineRunner::run() {
    // A count rather than a flag: a routine resumed here may call start(), whose own walk ends
    // while this one is still going.
    ++walking_;
    // Routines started during this walk are appended; they already ran up to their first wait.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& entry = *entries_[i];
        if (!entry.stopped && ready(*entry.state)) {
            resume(entry);
        }
    }
    --walking_;
    removeStopped();
}

void RoutineRunner::stop(Id id) {
    for (auto& entry : entries_) {
        if (entry->id == id) {
            entry->stopped = true;
        }
    }
    removeStopped();
}

void RoutineRunner::stopAll(const void* owner) {
    for (auto& entry : entries_) {
        if (entry->owner == owner) {
            entry->stopped = true;
        }
    }
    removeStopped();
}

// Stopped entries can linger until the walk ends, so they are left out here and in runningCount().
bool RoutineRunner::isRunning(Id id) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [id](const auto& e) { return e->id == id && !e->stopped; });
}

size_t RoutineRunner::runningCount() const {
    return std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->stopped; });
}

void RoutineRunner::removeStopped() {
    // A routine may stop itself (or its owner) while it runs: its frame is destroyed only after the walk.
    if (walking_ > 0) {
        return;
    }
    std::erase_if(entries_, [](const auto& e) { return e->stopped; });
}

}  // namespace eng
