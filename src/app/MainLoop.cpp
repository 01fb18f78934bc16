// The desktop's loop: frames no faster than the display's, fewer on a still screen.
#include "app/MainLoop.h"

#include <SDL.h>

namespace {

// Frames never come faster than the display's 60 a second, so a renderer without vsync (the software
// one) does not spin the processor.
constexpr double kMinFrameSeconds = 1.0 / 60.0;
// A screen that has shown nothing new for half a second is looked at 30 times a second: a still result
// or menu then costs half as much, and input still wakes the loop at once.
constexpr double kStillFrameSeconds = 1.0 / 30.0;
constexpr int kFramesBeforeStill = 30;

double secondsSince(Uint64 start) {
    return static_cast<double>(SDL_GetPerformanceCounter() - start) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// Sleeps until the next frame is due, `spent` seconds after the frame began at `start`.
void waitForNextFrame(Uint64 start, double spent, bool still) {
    const double wait = (still ? kStillFrameSeconds : kMinFrameSeconds) - spent;
    if (wait <= 0.001) {
        return;
    }
    if (!still) {
        SDL_Delay(static_cast<Uint32>(wait * 1000));
        return;
    }
    SDL_WaitEventTimeout(nullptr, static_cast<int>(wait * 1000));
    // Woken by input: the next frame still comes no sooner than a usual one would.
    const double since = secondsSince(start);
    if (kMinFrameSeconds - since > 0.001) {
        SDL_Delay(static_cast<Uint32>((kMinFrameSeconds - since) * 1000));
    }
}

}  // namespace

void MainLoop::run(Frame frame) {
    Uint64 last = SDL_GetPerformanceCounter();
    int stillFrames = 0;
    for (;;) {
        const Uint64 now = SDL_GetPerformanceCounter();
        const FrameOutcome outcome =
            frame(static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency()));
        last = now;
        if (outcome.quit) {
            return;
        }
        stillFrames = outcome.presented ? 0 : stillFrames + 1;
        if (outcome.paused) {
            SDL_Delay(50);  // minimised or in the background: wake up rarely until the window comes back
            continue;
        }
        waitForNextFrame(now, secondsSince(now), stillFrames >= kFramesBeforeStill);
    }
}
