// The SDL event pump: mouse and fingers become pointers in logical pixels, Escape and the Android back
// key the back key, window and application events focus, pause and quit, F11 and Alt+Enter toggle full
// screen, and keyboard or input-method text reaches the focused text input. Arrows, Enter and Space,
// and game controllers (opened as they are plugged in: the D-pad or left stick steps, A confirms, B,
// Back and Start are the back key) become navigation steps; a held direction repeats.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/input/Input.h"

union SDL_Event;
struct _SDL_GameController;

namespace eng {

class SdlRenderer;

class SdlInputPump {
public:
    // The renderer (may be null) receives F11 / Alt+Enter and converts finger positions.
    explicit SdlInputPump(SdlRenderer* renderer);
    // Drains SDL's queue into the input; the engine calls it at the start of each frame.
    void operator()(Input& input);
    // One event (tests feed synthetic ones).
    void handle(const SDL_Event& event, Input& input);
    // Repeats the direction held on a controller (keyboard repeats come from the system); called with
    // the time in milliseconds after the events of each frame.
    void repeatHeld(Input& input, uint64_t nowMs);

    // Game controllers open now.
    size_t controllerCount() const { return controllers_.size(); }

    static constexpr int kRepeatDelayMs = 400;
    static constexpr int kRepeatIntervalMs = 130;
    // The left stick steps past this much of its travel and lets go below the lower value.
    static constexpr int kStickPress = 16000;
    static constexpr int kStickRelease = 11000;

    static constexpr int kMousePointer = 0;
    static constexpr int kFirstFingerPointer = 1;

private:
    int fingerPointer(long long fingerId);
    void placeTextInput(const Input& input);
    void handleKey(const SDL_Event& event, Input& input);
    void handleController(const SDL_Event& event, Input& input);
    void handleStick(const SDL_Event& event, Input& input);
    void hold(Nav step, Input& input);
    void release(Nav step);

    SdlRenderer* renderer_;
    bool textInputOn_ = false;
    bool minimized_ = false;
    Vec2 placedAt_{-1, -1}, placedSize_;
    long long fingers_[10] = {};
    bool fingerUsed_[10] = {};
    struct Controller {
        int instance;
        _SDL_GameController* handle;
    };
    std::vector<Controller> controllers_;
    bool holding_ = false;
    Nav held_ = Nav::Up;
    uint64_t nextRepeatMs_ = 0;  // 0: set at the next repeat check
    int stickX_ = 0, stickY_ = 0;
    bool stickHeld_ = false;
};

}  // namespace eng
