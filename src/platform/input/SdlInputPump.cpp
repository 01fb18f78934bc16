// SDL events to engine input.
#include "platform/input/SdlInputPump.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "platform/render/SdlRenderer.h"

namespace eng {

// Each frame operator() first matches SDL's text input to what the game wants, then drains the
// event queue through handle(), and last repeats a direction still held on a controller. handle()
// sorts events by type and passes keys, controller buttons and stick motion to their own handlers,
// which turn them into calls on Input. The text-input state decides whether Enter, Space and the
// side arrows navigate or go to the focused text. The D-pad and the stick share one held direction
// and one repeat timer, while each finger keeps a slot from touch to lift.
SdlInputPump::SdlInputPump(SdlRenderer* renderer) : renderer_(renderer) {
    // Android's back button comes as a key (SDL_SCANCODE_AC_BACK) instead of closing the activity.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // Desktop SDL starts with text input on; it stays off until a text input is focused.
    SDL_StopTextInput();
    // Controllers already plugged in arrive as "added" events too.
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

// Gives a finger the same small pointer id for as long as it is down. The table is searched for
// the finger before a free slot is taken, so a known finger cannot claim a second one. With A in
// slot 0 and B in slot 1, lifting A leaves B as pointer 2, and the next finger takes slot 0 as
// pointer 1.
int SdlInputPump::fingerPointer(long long fingerId) {
    for (int i = 0; i < 10; ++i) {
        if (fingerUsed_[i] && fingers_[i] == fingerId) {
            return kFirstFingerPointer + i;
        }
    }
    for (int i = 0; i < 10; ++i) {
        if (!fingerUsed_[i]) {
            fingerUsed_[i] = true;
            fingers_[i] = fingerId;
            return kFirstFingerPointer + i;
        }
    }
    return -1;  // more than ten fingers: the rest are ignored
}

// Tells SDL where the text area lies, so the input method can put its window or keyboard clear of
// it. It runs every frame while text input is on, so an unchanged area returns early. placedAt_
// starts at -1, -1, so a first area at 0, 0 still counts as new.
void SdlInputPump::placeTextInput(const Input& input) {
    const Vec2 at = input.textInputAreaTopLeft(), size = input.textInputAreaSize();
    if (at == placedAt_ && size == placedSize_) {
        return;
    }
    placedAt_ = at;
    placedSize_ = size;
    int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
    int right = static_cast<int>(at.x + size.x), bottom = static_cast<int>(at.y + size.y);
    // Both corners are converted, not the size, because the mapping includes an offset as well as
    // a scale. In a window twice the logical size without bars, x from 100 to 300 becomes 200 to
    // 600, a width of 400. Without a renderer the logical numbers are used as they are.
    if (renderer_) {
        SDL_RenderLogicalToWindow(renderer_->sdl(), at.x, at.y, &x, &y);
        SDL_RenderLogicalToWindow(renderer_->sdl(), at.x + size.x, at.y + size.y, &right, &bottom);
    }
    SDL_Rect rect{x, y, right - x, bottom - y};
    SDL_SetTextInputRect(&rect);
}

void SdlInputPump::operator()(Input& input) {
    // This comes before the events, so handleKey() sees the current text-input state for the keys
    // of this frame. The rectangle is set before text input starts, so the input method has its
    // place when it opens.
    if (input.textInputWanted() != textInputOn_) {
        textInputOn_ = input.textInputWanted();
        if (textInputOn_) {
            placeTextInput(input);
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
    } else if (textInputOn_) {
        placeTextInput(input);
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        handle(event, input);
    }
    // Runs after the queue is empty, so a release that arrived this frame stops the repeat before
    // another step is made.
    repeatHeld(input, SDL_GetTicks64());
}

// Steps once at once and makes this the held direction, replacing any other. It has no clock, so
// the zero leaves repeatHeld() to start the delay.
void SdlInputPump::hold(Nav step, Input& input) {
    input.navigate(step);
    holding_ = true;
    held_ = step;
    nextRepeatMs_ = 0;
}

// Only the direction now held can end the hold: with Left down, then Right, letting go of Left
// leaves Right repeating.
void SdlInputPump::release(Nav step) {
    if (holding_ && held_ == step) {
        holding_ = false;
    }
}

// The first check after hold() only sets the timer. If that is at 1000 ms, the next step is due at
// 1400 and the one after at 1530. The interval counts from the check that stepped, so a slow frame
// yields one late step and no burst to catch up.
void SdlInputPump::repeatHeld(Input& input, uint64_t nowMs) {
    if (!holding_) {
        return;
    }
    if (nextRepeatMs_ == 0) {
        nextRepeatMs_ = nowMs + kRepeatDelayMs;
    } else if (nowMs >= nextRepeatMs_) {
        input.navigate(held_);
        nextRepeatMs_ = nowMs + kRepeatIntervalMs;
    }
}

// The checks run from global keys to local ones: back and full screen come first whether or not
// text is being typed, then up and down, and then the text-input state splits the rest.
void SdlInputPump::handleKey(const SDL_Event& event, Input& input) {
    const SDL_Keycode key = event.key.keysym.sym;
    const bool repeat = event.key.repeat != 0;
    if ((key == SDLK_ESCAPE || key == SDLK_AC_BACK) && !repeat) {
        input.pressBackKey();
        return;
    }
    const bool altEnter =
        (key == SDLK_RETURN || key == SDLK_KP_ENTER) && (event.key.keysym.mod & KMOD_ALT) != 0;
    if ((key == SDLK_F11 || altEnter) && !repeat) {
        if (renderer_) {
            renderer_->toggleFullscreen();
        }
        return;
    }
    // Up and down leave a focused text field; the other editing keys stay its own.
    if (key == SDLK_UP || key == SDLK_DOWN) {
        input.navigate(key == SDLK_UP ? Nav::Up : Nav::Down);
        return;
    }
    // With no text input on, the side arrows move the focus and follow the system's key repeat.
    // Enter and Space confirm only on the first press, so holding one doesn't confirm again and
    // again.
    if (!textInputOn_) {
        switch (key) {
            case SDLK_LEFT:
                input.navigate(Nav::Left);
                break;
            case SDLK_RIGHT:
                input.navigate(Nav::Right);
                break;
            case SDLK_RETURN:
            case SDLK_KP_ENTER:
            case SDLK_SPACE:
                if (!repeat) {
                    input.navigate(Nav::Confirm);
                }
                break;
            default:
                break;
        }
        return;
    }
    // Only editing keys are passed on here; typed characters arrive separately as SDL_TEXTINPUT.
    // Repeats are let through, so holding Backspace keeps deleting.
    switch (key) {
        case SDLK_BACKSPACE:
            input.keyDown(Key::Backspace);
            break;
        case SDLK_DELETE:
            input.keyDown(Key::Delete);
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            input.keyDown(Key::Enter);
            break;
        case SDLK_LEFT:
            input.keyDown(Key::Left);
            break;
        case SDLK_RIGHT:
            input.keyDown(Key::Right);
            break;
        case SDLK_HOME:
            input.keyDown(Key::Home);
            break;
        case SDLK_END:
            input.keyDown(Key::End);
            break;
        case SDLK_TAB:
            input.keyDown(Key::Tab);
            break;
        default:
            break;
    }
}

void SdlInputPump::handleController(const SDL_Event& event, Input& input) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // In an "added" event `which` is a device index, but in a "removed" event it is an
            // instance id. The instance id is therefore read from the opened controller and stored
            // for later matching.
            if (SDL_GameController* c = SDL_GameControllerOpen(event.cdevice.which)) {
                const int instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
                for (const Controller& known : controllers_) {
                    if (known.instance == instance) {
                        SDL_GameControllerClose(c);  // opened twice: SDL counts references
                        return;
                    }
                }
                controllers_.push_back({instance, c});
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // The predicate also closes the handle, which is sound because std::erase_if applies
            // it exactly once to each element.
            std::erase_if(controllers_, [&event](const Controller& c) {
                if (c.instance != event.cdevice.which) {
                    return false;
                }
                SDL_GameControllerClose(c.handle);
                return true;
            });
            // The held direction is not tied to a controller, and an unplugged one may send no
            // button-up or centring event. Without this reset its direction could go on repeating.
            holding_ = false;
            stickHeld_ = false;
            stickX_ = stickY_ = 0;
            break;
        // D-pad buttons go through hold() and so repeat; A and the back buttons act once per
        // press.
        case SDL_CONTROLLERBUTTONDOWN:
            switch (event.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_DPAD_UP:
                    hold(Nav::Up, input);
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
                    hold(Nav::Down, input);
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
                    hold(Nav::Left, input);
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
                    hold(Nav::Right, input);
                    break;
                case SDL_CONTROLLER_BUTTON_A:
                    input.navigate(Nav::Confirm);
                    break;
                case SDL_CONTROLLER_BUTTON_B:
                case SDL_CONTROLLER_BUTTON_BACK:
                case SDL_CONTROLLER_BUTTON_START:
                    input.pressBackKey();
                    break;
                default:
                    break;
            }
            break;
        case SDL_CONTROLLERBUTTONUP:
            switch (event.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_DPAD_UP:
                    release(Nav::Up);
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
                    release(Nav::Down);
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
                    release(Nav::Left);
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
                    release(Nav::Right);
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

// The stick steps in its stronger direction once it leans far enough, and again only after it has come
// back near the middle (or leans another way).
void SdlInputPump::handleStick(const SDL_Event& event, Input& input) {
    // Each event carries one axis, so the last value of both is kept to compare them. Other axes
    // are ignored.
    if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
        stickX_ = event.caxis.value;
    } else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        stickY_ = event.caxis.value;
    } else {
        return;
    }
    const int ax = std::abs(stickX_), ay = std::abs(stickY_);
    const int lean = std::max(ax, ay);
    if (lean < kStickRelease) {
        if (stickHeld_) {
            stickHeld_ = false;
            release(held_);
        }
        return;
    }
    // Between the two thresholds nothing changes: a lean of 12000 neither starts a step nor ends
    // one under way, so jitter around one limit can't cause a run of steps.
    if (lean < kStickPress) {
        return;
    }
    // The larger axis wins and a tie goes to the horizontal; negative y is up. For example, x
    // -20000 with y 9000 gives Left.
    const Nav step = ax >= ay ? (stickX_ < 0 ? Nav::Left : Nav::Right) : (stickY_ < 0 ? Nav::Up : Nav::Down);
    // More motion in the direction already held is ignored, since calling hold() again would step
    // at once and restart the repeat delay.
    if (!stickHeld_ || !holding_ || held_ != step) {
        stickHeld_ = true;
        hold(step, input);
    }
}

// Each event is handled on its own, with no clock needed, and types not listed are dropped.
void SdlInputPump::handle(const SDL_Event& event, Input& input) {
    const Vec2 logical{1280, 720};
    switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            input.requestQuit();
            break;
        case SDL_RENDER_DEVICE_RESET:
        case SDL_RENDER_TARGETS_RESET:
            if (renderer_) {
                renderer_->onDeviceReset();
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            input.setPaused(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            input.setPaused(false);
            break;
        case SDL_WINDOWEVENT:
            // The window system may have lost the shown picture (uncovered, resized, shown again), and
            // the window may stand elsewhere now.
            if (renderer_) {
                renderer_->windowChanged();
            }
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    input.setFocus(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    input.setFocus(false);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    // Remembers the minimizing, so that maximizing a window that was not minimized
                    // doesn't lift a pause.
                    minimized_ = true;
                    input.setPaused(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    if (minimized_) {
                        minimized_ = false;
                        input.setPaused(false);
                    }
                    break;
                default:
                    break;
            }
            break;
        case SDL_DISPLAYEVENT:
            if (renderer_) {
                renderer_->displayChanged();
            }
            break;
        case SDL_KEYDOWN:
            handleKey(event, input);
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            handleController(event, input);
            break;
        case SDL_CONTROLLERAXISMOTION:
            handleStick(event, input);
            break;
        case SDL_TEXTINPUT:
            input.textInput(event.text.text);
            break;
        case SDL_TEXTEDITING:
            // Text still being composed by the input method; the finished text comes as
            // SDL_TEXTINPUT.
            input.textEditing(event.edit.text);
            break;
        // Mouse events that SDL made up from fingers are skipped: the fingers come on their own.
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
                // The mouse is pointer 0 and fingers are 1 to 10, so their ids never clash.
                input.pointerDown(kMousePointer,
                                  {static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
                input.pointerUp(kMousePointer,
                                {static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
            }
            break;
        case SDL_MOUSEWHEEL:
            if (event.wheel.which != SDL_TOUCH_MOUSEID) {
                // A flipped wheel reports opposite signs, so -1 undoes that: a flipped preciseY of
                // -1 is passed on as 1. The horizontal turn is negated in addition.
                const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                input.wheel({-event.wheel.preciseX * flip, event.wheel.preciseY * flip});
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                input.pointerMove(kMousePointer,
                                  {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
            }
            break;
        // With a logical size set, SDL hands finger positions over as 0..1 of the logical screen.
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const int id = fingerPointer(event.tfinger.fingerId);
            if (id < 0) {
                break;
            }
            // Scaling by size minus one keeps the far edge on the last pixel: 1.0 gives 1279 and
            // 719, and 0.5 gives 639.5 across.
            const Vec2 at{event.tfinger.x * (logical.x - 1), event.tfinger.y * (logical.y - 1)};
            if (event.type == SDL_FINGERDOWN) {
                input.pointerDown(id, at);
            } else if (event.type == SDL_FINGERMOTION) {
                input.pointerMove(id, at);
            } else {
                input.pointerUp(id, at);
                // The slot is freed only once the release has been sent under its id; pointer 3
                // frees slot 2.
                fingerUsed_[id - kFirstFingerPointer] = false;
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace eng
