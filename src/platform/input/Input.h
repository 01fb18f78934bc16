// Raw input of one frame: pointers (mouse or fingers) in logical screen pixels, the back key, the
// keyboard's and gamepad's navigation steps, and the application's focus, pause and quit notices. Backends
// and tests queue events; the engine applies them at the start of each frame, where the listeners are called.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Vec.h"

namespace eng {

struct Pointer {
    int id = 0;
    Vec2 position;      // logical screen pixels, origin top-left, y down
    bool down = false;  // pressed now
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
};

// Editing keys that text inputs listen to.
enum class Key { Backspace, Delete, Enter, Left, Right, Home, End, Tab };

// One step of typing, in the order it came: committed text (UTF-8), or an editing key.
struct TextEdit {
    std::string text;  // empty for a key
    Key key = Key::Backspace;
    bool composing = false;  // the key came while an input method was composing: it is the method's own
    bool isKey() const { return text.empty(); }
    bool operator==(const TextEdit&) const = default;
};

// Steps of play without a pointer: arrows or the D-pad / left stick, and Enter or the A button.
enum class Nav { Up, Down, Left, Right, Confirm };

class Input {
public:
    // --- fed by the platform backend or a test ---------------------------------------------------------
    void pointerDown(int id, Vec2 position);
    void pointerMove(int id, Vec2 position);
    void pointerUp(int id, Vec2 position);
    void pressBackKey();
    void setFocus(bool focused);
    void setPaused(bool paused);
    void requestQuit();
    // Committed text from the keyboard or an input method (UTF-8), and the input method's composition
    // that is still being edited (shown, not yet part of the text).
    void textInput(const std::string& utf8);
    void textEditing(const std::string& composition);
    void keyDown(Key key);
    void navigate(Nav step);
    // A turn of the mouse wheel (or a touchpad's scroll) over the hover position, in notches: positive
    // towards the start of a list (y: up, away from the user; x: to the left).
    void wheel(Vec2 notches);

    // --- read by the game -------------------------------------------------------------------------------
    // Pointers that are down, or were released this frame.
    const std::vector<Pointer>& pointers() const { return pointers_; }
    // The mouse position even when no button is down (for hovering); empty on touch devices.
    bool hasHover() const { return hasHover_; }
    Vec2 hoverPosition() const { return hover_; }
    bool backKeyPressed() const { return backThisFrame_; }
    // Takes this frame's back key for the caller: later readers of backKeyPressed() see none (an overlay
    // over every scene, updated before the scene, closes on it).
    void consumeBackKey() { backThisFrame_ = false; }
    bool focused() const { return focused_; }
    bool paused() const { return paused_; }
    bool quitRequested() const { return quit_; }
    const std::string& composition() const { return composition_; }
    const std::vector<Key>& keysThisFrame() const { return keys_; }
    // This frame's committed text and editing keys interleaved as they came, so that a deletion between
    // two pieces of text removes what came before it.
    const std::vector<TextEdit>& editsThisFrame() const { return edits_; }
    // Navigation steps of this frame, in order; the reader that acts on them takes them (consumeNav), so
    // a dialog's focus and the board's cursor never both follow one arrow.
    const std::vector<Nav>& navThisFrame() const { return nav_; }
    void consumeNav() { nav_.clear(); }
    // A pointer went down or moved this frame (the mouse or a finger took over from the keys).
    bool pointerUsedThisFrame() const { return pointerUsed_; }
    // The wheel's notches of this frame (see wheel()), summed; zero when it did not turn.
    Vec2 wheelThisFrame() const { return wheel_; }
    // Something came in this frame or a pointer is down: the screen answers the player at full rate.
    bool activeThisFrame() const { return active_; }

    // A focused text input asks for the on-screen keyboard / input method; the platform pump follows.
    void setTextInputWanted(bool wanted) { textInputWanted_ = wanted; }
    bool textInputWanted() const { return textInputWanted_; }
    // Where the focused field is (logical pixels), so an input method puts its candidates beside it.
    void setTextInputArea(Vec2 topLeft, Vec2 size) {
        textAreaTopLeft_ = topLeft;
        textAreaSize_ = size;
    }
    Vec2 textInputAreaTopLeft() const { return textAreaTopLeft_; }
    Vec2 textInputAreaSize() const { return textAreaSize_; }

    Event<> onBackKey;
    Event<bool> onFocusChanged;  // true when focus came back
    Event<bool> onPauseChanged;  // true when the application was paused
    Event<> onQuit;

    // Called by the engine at the start of a frame: applies the queued events in order.
    void dispatch();

private:
    enum class Kind { Down, Move, Up, Back, Focus, Pause, Quit, Text, Editing, Key, Nav, Wheel };
    struct Queued {
        Kind kind;
        int id;
        Vec2 position;
        bool flag;
        std::string text;
    };
    Pointer* find(int id);

    std::vector<Queued> queue_;
    std::vector<Pointer> pointers_;
    Vec2 hover_;
    bool hasHover_ = false;
    bool backThisFrame_ = false;
    bool focused_ = true;
    bool paused_ = false;
    bool quit_ = false;
    std::string composition_;
    std::vector<Key> keys_;
    std::vector<TextEdit> edits_;
    std::vector<Nav> nav_;
    bool pointerUsed_ = false;
    Vec2 wheel_;
    bool active_ = false;
    bool textInputWanted_ = false;
    Vec2 textAreaTopLeft_, textAreaSize_;
};

}  // namespace eng
