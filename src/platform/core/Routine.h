// Routines: C++20 coroutines that run over several frames. A routine function returns eng::Routine and
// awaits eng::WaitSeconds, eng::WaitRealSeconds, eng::NextFrame, eng::WaitUntil or another Routine.
//
//   eng::Routine Blink(Sprite& s) {
//       for (int i = 0; i < 3; ++i) { s.visible = !s.visible; co_await eng::WaitSeconds{0.2}; }
//   }
//   component.startRoutine(Blink(sprite));
//
// A routine is started on a component (its owner) and ends when the owner is destroyed; its frame is
// then destroyed and nothing of it runs again. Awaiting another Routine starts it at once and resumes the
// caller when it has finished.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace eng {

class FrameClock;
class RoutineRunner;

namespace detail {

enum class WaitKind { None, GameSeconds, RealSeconds, Frame, Condition };

// Shared by a top-level routine and every routine it awaits (its chain).
struct RoutineState {
    std::coroutine_handle<> leaf;  // the innermost routine of the chain, the one to resume
    WaitKind wait = WaitKind::None;
    double wakeAt = 0;
    uint64_t frame = 0;
    std::function<bool()> condition;
    bool done = false;
};

}  // namespace detail

class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        std::coroutine_handle<> continuation;
        detail::RoutineState* state = nullptr;
        RoutineRunner* runner = nullptr;
        std::exception_ptr exception;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }

    // Awaiting a routine runs it as part of the caller's chain.
    bool await_ready() const noexcept { return done(); }
    std::coroutine_handle<> await_suspend(Handle caller);
    void await_resume();

private:
    friend class RoutineRunner;
    Handle handle_;
};

struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

struct WaitRealSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// Resumes on the first frame on which the condition holds (checked once per frame, first on the next).
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition && condition(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// Runs the routines of every owner once per frame.
class RoutineRunner {
public:
    using Id = uint64_t;

    explicit RoutineRunner(const FrameClock& clock) : clock_(clock) {}
    ~RoutineRunner();

    // Runs the routine at once up to its first wait. Returns 0 when it finished without waiting.
    Id start(const void* owner, Routine routine);
    // Ends a routine; unknown or finished ids do nothing. Safe from inside the routine itself.
    void stop(Id id);
    void stopAll(const void* owner);
    bool isRunning(Id id) const;
    size_t runningCount() const;

    // Resumes every routine whose wait is over.
    void run();

    const FrameClock& clock() const { return clock_; }

private:
    struct Entry {
        Id id;
        const void* owner;
        Routine root;
        std::unique_ptr<detail::RoutineState> state;
        bool stopped = false;
    };

    bool ready(const detail::RoutineState& state) const;
    void resume(Entry& entry);
    void removeStopped();

    const FrameClock& clock_;
    std::vector<std::unique_ptr<Entry>> entries_;
    Id nextId_ = 1;
    int walking_ = 0;
};

}  // namespace eng
