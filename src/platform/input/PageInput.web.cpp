// What the page (web/page.js) feeds the game besides SDL's own events: text typed into its hidden text
// field (a phone's keyboard, composed text such as Persian included), the field's deletions, and the
// back gesture.
#include <SDL.h>
#include <emscripten.h>

#include <cstring>
#include <initializer_list>

namespace {

void pushKey(SDL_Keycode key, SDL_Scancode scancode) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event event{};
        event.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = key;
        event.key.keysym.scancode = scancode;
        event.key.windowID = 1;
        SDL_PushEvent(&event);
    }
}

}  // namespace

extern "C" {

// Whether the game wants text now (the page then keeps its text field focused).
EMSCRIPTEN_KEEPALIVE int dc_web_text_wanted() {
    return SDL_IsTextInputActive() ? 1 : 0;
}

// UTF-8 text, sent on as text-input events of whole characters.
EMSCRIPTEN_KEEPALIVE void dc_web_type_text(const char* text) {
    constexpr size_t kMaxBytes = sizeof(SDL_TextInputEvent::text) - 1;
    size_t length = std::strlen(text);
    while (length > 0) {
        size_t chunk = length < kMaxBytes ? length : kMaxBytes;
        while (chunk < length && (static_cast<unsigned char>(text[chunk]) & 0xC0) == 0x80) {
            --chunk;  // never split a character
        }
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = 1;
        std::memcpy(event.text.text, text, chunk);
        SDL_PushEvent(&event);
        text += chunk;
        length -= chunk;
    }
}

EMSCRIPTEN_KEEPALIVE void dc_web_backspace() {
    pushKey(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE);
}

// The browser's back gesture or button: the game's back key.
EMSCRIPTEN_KEEPALIVE void dc_web_back() {
    pushKey(SDLK_AC_BACK, SDL_SCANCODE_AC_BACK);
}
}
