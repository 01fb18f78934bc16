// A scene builder that builds in steps: between steps it awaits eng::BuildStep{share done}, and an
// asynchronous load resumes it once per frame, so a loading screen shows how far the building is.
//
//   eng::SceneBuild BuildMatch(eng::Scene& scene) {
//       ... managers and cameras ...
//       co_await eng::BuildStep{0.3f};
//       ... the battlefield ...
//   }
//
// A direct load runs it to the end at once.
#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace eng {

class [[nodiscard]] SceneBuild {
public:
    struct promise_type {
        float progress = 0;  // the share of the building done at the last step, 0..1
        std::exception_ptr exception;

        SceneBuild get_return_object() { return SceneBuild(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() { progress = 1; }
        void unhandled_exception() { exception = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    SceneBuild() = default;
    explicit SceneBuild(Handle h) : handle_(h) {}
    SceneBuild(SceneBuild&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    SceneBuild& operator=(SceneBuild&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    SceneBuild(const SceneBuild&) = delete;
    SceneBuild& operator=(const SceneBuild&) = delete;
    ~SceneBuild() { reset(); }

    bool done() const { return !handle_ || handle_.done(); }
    float progress() const { return handle_ ? handle_.promise().progress : 1.0f; }

    // Builds up to the next step (or the end); an exception of the builder comes out here.
    void step() {
        if (done()) {
            return;
        }
        handle_.resume();
        if (std::exception_ptr e = std::exchange(handle_.promise().exception, nullptr)) {
            std::rethrow_exception(e);
        }
    }
    void finish() {
        while (!done()) {
            step();
        }
    }

private:
    void reset() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }
    Handle handle_;
};

// Ends one step of a scene's building; `done` is the share of the whole building finished so far.
struct BuildStep {
    float done = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(SceneBuild::Handle h) const noexcept { h.promise().progress = done; }
    void await_resume() const noexcept {}
};

}  // namespace eng
