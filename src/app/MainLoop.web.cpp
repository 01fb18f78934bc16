// The browser's loop: one frame per animation frame, and 25 a second from a timer on a still screen
// (or one where only ambient motion moves); the saved data goes to IndexedDB after any frame that
// changed it.
#include <emscripten.h>
#include <emscripten/html5.h>

#include "app/MainLoop.h"
#include "platform/core/StorageSync.h"

namespace {

// A screen that has shown nothing new for half a second is looked at 25 times a second, from a timer:
// animation frames asked for and skipped would still wake the browser's whole frame work 60 times a
// second. Each frame drawn costs the page about 1.8 ms (half the game's frame, half the browser's),
// so the breathing menu's 25 frames stay under 5 % of a core; input waits at most 40 ms for a frame.
constexpr int kFramesBeforeStill = 30;
constexpr int kStillFrameMs = 40;

// How long the last frames took inside the game, read by the page's budget check (tools/web).
constexpr int kTimedFrames = 256;
double g_frameMs[kTimedFrames] = {};
int g_framesTimed = 0;

struct LoopState {
    MainLoop::Frame frame;
    double last = 0;
    int stillFrames = 0;
    bool slow = false;
};

void step(void* arg) {
    auto* state = static_cast<LoopState*>(arg);
    const double now = emscripten_get_now();
    const FrameOutcome outcome = state->frame((now - state->last) / 1000.0);
    state->last = now;
    g_frameMs[g_framesTimed++ % kTimedFrames] = emscripten_get_now() - now;
    eng::StorageSync::flushIfChanged();
    if (outcome.quit) {
        emscripten_cancel_main_loop();
        return;
    }
    state->stillFrames = outcome.presented ? 0 : state->stillFrames + 1;
    const bool slow = state->stillFrames >= kFramesBeforeStill;
    if (slow != state->slow) {
        state->slow = slow;
        if (slow) {
            emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, kStillFrameMs);
        } else {
            emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
        }
    }
}

}  // namespace

// The longest of the frames timed since the last call (0 when none was), in milliseconds.
extern "C" EMSCRIPTEN_KEEPALIVE double dc_web_longest_frame_ms() {
    double longest = 0;
    for (int i = 0; i < kTimedFrames && i < g_framesTimed; ++i) {
        longest = g_frameMs[i] > longest ? g_frameMs[i] : longest;
    }
    g_framesTimed = 0;
    return longest;
}

void MainLoop::run(Frame frame) {
    // Lives as long as the page: the loop never ends while it is open.
    auto* state = new LoopState{std::move(frame), emscripten_get_now()};
    emscripten_set_main_loop_arg(step, state, 0, 1);
}
