// Input queueing and per-frame application.
#include "platform/input/Input.h"

#include <algorithm>

namespace eng {

// Turns input calls into per-frame state in two stages: the calls only append to one queue, and
// dispatch() later clears the one-frame state and replays that queue in order. Listeners are
// raised in the middle of the replay, so they see the effects of earlier events but not of later
// ones. Focus, pause, quit and composition carry over between frames.
void Input::pointerDown(int id, Vec2 position) {
    queue_.push_back({Kind::Down, id, position, false});
}
void Input::pointerMove(int id, Vec2 position) {
    queue_.push_back({Kind::Move, id, position, false});
}
void Input::pointerUp(int id, Vec2 position) {
    queue_.push_back({Kind::Up, id, position, false});
}
void Input::pressBackKey() {
    queue_.push_back({Kind::Back, 0, {}, false});
}
void Input::setFocus(bool focused) {
    queue_.push_back({Kind::Focus, 0, {}, focused});
}
void Input::setPaused(bool paused) {
    queue_.push_back({Kind::Pause, 0, {}, paused});
}
void Input::requestQuit() {
    queue_.push_back({Kind::Quit, 0, {}, false});
}

void Input::textInput(const std::string& utf8) {
    queue_.push_back({Kind::Text, 0, {}, false, utf8});
}
void Input::textEditing(const std::string& composition) {
    queue_.push_back({Kind::Editing, 0, {}, false, composition});
}
// The id slot carries the enum value, which dispatch() casts back.
void Input::keyDown(Key key) {
    queue_.push_back({Kind::Key, static_cast<int>(key), {}, false, {}});
}
void Input::navigate(Nav step) {
    queue_.push_back({Kind::Nav, static_cast<int>(step), {}, false, {}});
}
void Input::wheel(Vec2 notches) {
    queue_.push_back({Kind::Wheel, 0, notches, false, {}});
}

// The result points into pointers_, so adding or erasing a pointer can invalidate it; null means
// the id is not listed.
Pointer* Input::find(int id) {
    for (auto& p : pointers_) {
        if (p.id == id) {
            return &p;
        }
    }
    return nullptr;
}

// A released pointer stays listed until the next dispatch, so a tap whose down and up share one
// frame shows both flags.
void Input::dispatch() {
    // Pointers released last frame are gone now; the rest lose their one-frame flags.
    std::erase_if(pointers_, [](const Pointer& p) { return !p.down; });
    // releasedThisFrame needs no reset: it is set only as down turns false, and those pointers
    // were just erased.
    for (auto& p : pointers_) {
        p.pressedThisFrame = false;
    }
    backThisFrame_ = false;
    keys_.clear();
    edits_.clear();
    nav_.clear();
    pointerUsed_ = false;
    wheel_ = {};

    // Must be read before the swap empties the queue; a held pointer counts even without events.
    active_ = !queue_.empty() || !pointers_.empty();
    std::vector<Queued> events;
    // Input queued by a listener lands in the emptied queue_ and waits for the next dispatch,
    // leaving this loop's vector untouched.
    events.swap(queue_);
    for (const Queued& e : events) {
        switch (e.kind) {
            case Kind::Down: {
                // A repeated down restarts the listed pointer in place, keeping ids unique.
                Pointer* p = find(e.id);
                if (!p) {
                    pointers_.push_back({e.id, e.position, true, true, false});
                } else {
                    *p = {e.id, e.position, true, true, false};
                }
                hover_ = e.position;
                hasHover_ = true;
                pointerUsed_ = true;
                break;
            }
            case Kind::Move:
                // With no pointer of that id down, a move changes only the hover state.
                if (Pointer* p = find(e.id)) {
                    p->position = e.position;
                }
                hover_ = e.position;
                hasHover_ = true;
                pointerUsed_ = true;
                break;
            case Kind::Up:
                if (Pointer* p = find(e.id)) {
                    p->position = e.position;
                    p->down = false;
                    p->releasedThisFrame = true;
                }
                hover_ = e.position;
                break;
            case Kind::Back:
                backThisFrame_ = true;
                onBackKey.raise();
                break;
            case Kind::Focus:
                // Repeated notices of the same value raise nothing.
                if (focused_ != e.flag) {
                    focused_ = e.flag;
                    onFocusChanged.raise(e.flag);
                }
                break;
            case Kind::Pause:
                if (paused_ != e.flag) {
                    paused_ = e.flag;
                    onPauseChanged.raise(e.flag);
                }
                break;
            case Kind::Quit:
                quit_ = true;
                onQuit.raise();
                break;
            case Kind::Text:
                // An empty text would read as a Backspace key, since isKey() tests for emptiness.
                if (!e.text.empty()) {
                    edits_.push_back({e.text});
                }
                composition_.clear();  // committed text ends the composition
                break;
            case Kind::Editing:
                composition_ = e.text;
                break;
            case Kind::Key:
                keys_.push_back(static_cast<Key>(e.id));
                // Composing reflects the events before this key: after editing "ka" it is true,
                // after a commit false.
                edits_.push_back({{}, static_cast<Key>(e.id), !composition_.empty()});
                break;
            case Kind::Nav:
                nav_.push_back(static_cast<Nav>(e.id));
                break;
            case Kind::Wheel:
                wheel_ = wheel_ + e.position;
                pointerUsed_ = true;
                break;
        }
    }
}

}  // namespace eng
