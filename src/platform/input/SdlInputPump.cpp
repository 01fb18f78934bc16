// SDL events to engine input.
#include "platform/input/SdlInputPump.h"

#include <SDL.h>

#include "platform/render/SdlRenderer.h"

namespace eng {

SdlInputPump::SdlInputPump(SdlRenderer* renderer) : renderer_(renderer) {
    // Android's back button comes as a key (SDL_SCANCODE_AC_BACK) instead of closing the activity.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // Desktop SDL starts with text input on; it stays off until a text input is focused.
    SDL_StopTextInput();
}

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

void SdlInputPump::placeTextInput(const Input& input) {
    const Vec2 at = input.textInputAreaTopLeft(), size = input.textInputAreaSize();
    if (at == placedAt_ && size == placedSize_) {
        return;
    }
    placedAt_ = at;
    placedSize_ = size;
    int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
    int right = static_cast<int>(at.x + size.x), bottom = static_cast<int>(at.y + size.y);
    if (renderer_) {
        SDL_RenderLogicalToWindow(renderer_->sdl(), at.x, at.y, &x, &y);
        SDL_RenderLogicalToWindow(renderer_->sdl(), at.x + size.x, at.y + size.y, &right, &bottom);
    }
    SDL_Rect rect{x, y, right - x, bottom - y};
    SDL_SetTextInputRect(&rect);
}

void SdlInputPump::operator()(Input& input) {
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
}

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
        case SDL_KEYDOWN: {
            const SDL_Keycode key = event.key.keysym.sym;
            if ((key == SDLK_ESCAPE || key == SDLK_AC_BACK) && !event.key.repeat) {
                input.pressBackKey();
            } else if ((key == SDLK_F11 || (key == SDLK_RETURN && (event.key.keysym.mod & KMOD_ALT) != 0)) &&
                       !event.key.repeat) {
                if (renderer_) {
                    renderer_->toggleFullscreen();
                }
            } else if (textInputOn_) {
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
            break;
        }
        case SDL_TEXTINPUT:
            input.textInput(event.text.text);
            break;
        case SDL_TEXTEDITING:
            input.textEditing(event.edit.text);
            break;
        // Mouse events that SDL made up from fingers are skipped: the fingers come on their own.
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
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
            const Vec2 at{event.tfinger.x * (logical.x - 1), event.tfinger.y * (logical.y - 1)};
            if (event.type == SDL_FINGERDOWN) {
                input.pointerDown(id, at);
            } else if (event.type == SDL_FINGERMOTION) {
                input.pointerMove(id, at);
            } else {
                input.pointerUp(id, at);
                fingerUsed_[id - kFirstFingerPointer] = false;
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace eng
