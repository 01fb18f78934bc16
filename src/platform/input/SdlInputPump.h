// The SDL event pump: mouse and fingers become pointers in logical pixels, Escape and the Android back
// key the back key, window and application events focus, pause and quit, F11 and Alt+Enter toggle full
// screen, and keyboard or input-method text reaches the focused text input.
#pragma once

#include "platform/input/Input.h"

union SDL_Event;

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

    static constexpr int kMousePointer = 0;
    static constexpr int kFirstFingerPointer = 1;

private:
    int fingerPointer(long long fingerId);
    void placeTextInput(const Input& input);

    SdlRenderer* renderer_;
    bool textInputOn_ = false;
    bool minimized_ = false;
    Vec2 placedAt_{-1, -1}, placedSize_;
    long long fingers_[10] = {};
    bool fingerUsed_[10] = {};
};

}  // namespace eng
