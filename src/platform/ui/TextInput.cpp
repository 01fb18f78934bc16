// Text entry.
#include "platform/ui/TextInput.h"

#include <cmath>

#include "platform/input/TapArea.h"
#include "platform/render/Label.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"

namespace eng {

// Editing state is left at its defaults: a copy of a focused field is not focused, editing_ still
// points at the source, and the label's colour is learned afresh.
TextInput::TextInput(const TextInput& other)
    : Cloneable<TextInput>(other),
      text(other.text),
      placeholder(other.placeholder),
      placeholderColor(other.placeholderColor),
      characterLimit(other.characterLimit),
      submitBlurs(other.submitBlurs),
      displayFilter(other.displayFilter),
      readsRightToLeft(other.readsRightToLeft) {}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), since a character has one
// lead byte: "é" is C3 A9, and C3 alone counts, which gives 1.
size_t TextInput::codePointCount(const std::string& utf8) {
    size_t n = 0;
    for (unsigned char c : utf8) {
        n += (c & 0xC0) != 0x80 ? 1 : 0;
    }
    return n;
}

// Pops bytes from the back up to and including a lead byte: of "a€" (61 E2 82 AC) it takes AC, 82
// and E2 and leaves "a". An empty string stays as it is.
void TextInput::popCodePoint(std::string& utf8) {
    while (!utf8.empty()) {
        const auto c = static_cast<unsigned char>(utf8.back());
        utf8.pop_back();
        if ((c & 0xC0) != 0x80) {
            break;
        }
    }
}

// A label on the node itself wins over one further down. Null when there is neither, which
// refreshLabel() checks for.
Label* TextInput::label() const {
    if (Label* own = node().getComponent<Label>()) {
        return own;
    }
    return node().getComponentInChildren<Label>();
}

void TextInput::start() {
    TapArea* area = node().getComponent<TapArea>();
    if (!area) {
        area = &node().addComponent<TapArea>();
        // An area made here copies the sprite's size and pivot so that taps land where the picture
        // is drawn; an area that already exists keeps its own.
        if (Sprite* sprite = node().getComponent<Sprite>()) {
            area->size = sprite->size;
            area->pivot = sprite->pivot;
        }
    }
    area->focusable = true;
    area->onClick.add([this](const Touch&) { focus(); });
    // The press is noted apart from the click so that update() can tell a press on this field from
    // one elsewhere.
    area->onPress.add([this](const Touch&) { pressedInside_ = true; });
    refreshLabel();
}

void TextInput::focus() {
    if (focused_ || !isActiveAndEnabled()) {
        return;
    }
    // One field edits at a time; the one left must not switch the keyboard off after this one wanted it.
    if (editing_ != nullptr) {
        editing_->blur();
    }
    editing_ = this;
    focused_ = true;
    focusFrame_ = engine().clock().frameCount();
    // Zero falls in the visible half of the blink, so the caret shows at once.
    caretTime_ = 0;
    engine().input().setTextInputWanted(true);
    if (TapArea* area = node().getComponent<TapArea>()) {
        // Steps back from the pivot to the area's minimum corner: at x 640 with pivot 0.5 and
        // width 200 it starts at 540.
        const Vec3 p = node().worldPosition();
        engine().input().setTextInputArea(
            {p.x - area->pivot.x * area->size.x, p.y - area->pivot.y * area->size.y}, area->size);
    }
    refreshLabel();
}

// May be called repeatedly, as disabling and destroying both end here; a second call does nothing.
// An unfinished composition is dropped and never reaches text.
void TextInput::blur() {
    if (!focused_) {
        return;
    }
    focused_ = false;
    composition_.clear();
    if (editing_ == this) {
        editing_ = nullptr;
        // A field may be torn down after the engine, so the keyboard is switched off only while
        // there is one.
        if (Engine::exists()) {
            engine().input().setTextInputWanted(false);
        }
    }
    refreshLabel();
}

// An equal value raises nothing, so a listener that writes the same text back does not loop. The
// character limit is applied in append(), not here.
void TextInput::setText(const std::string& value) {
    if (value == text) {
        return;
    }
    text = value;
    onChange.raise(text);
    refreshLabel();
}

void TextInput::setPlaceholder(const std::string& value) {
    placeholder = value;
    refreshLabel();
}

std::string TextInput::displayText() const {
    const std::string typed = text + composition_;
    std::string shown = displayFilter ? displayFilter(typed) : typed;
    // The caret shows for the first half of each second: at 2.3 s the remainder 0.3 shows it, at
    // 2.7 s 0.7 hides it.
    if (focused_ && std::fmod(caretTime_, 1.0f) < 0.5f) {
        // The direction is asked of the typed text, because the filter may have reordered what is
        // shown.
        shown = readsRightToLeft && readsRightToLeft(typed) ? "|" + shown : shown + "|";
    }
    return shown;
}

void TextInput::update() {
    Input& input = engine().input();
    // A press anywhere else ends the editing, but not the press of the tap that opened it (a button
    // that shows the field's dialog, pressed and released within one frame).
    if (focused_ && focusFrame_ != engine().clock().frameCount()) {
        for (const Pointer& p : input.pointers()) {
            if (p.pressedThisFrame && !pressedInside_) {
                blur();
                return;
            }
        }
    }
    // Cleared while unfocused too, or the press that opened the field would excuse a later press
    // outside it.
    pressedInside_ = false;
    // The keyboard's focus moved on to another area: the field is left too.
    if (focused_ && engine().focus().movedThisFrame() &&
        engine().focus().focused() != node().getComponent<TapArea>()) {
        blur();
        return;
    }
    if (!focused_) {
        return;
    }
    // Unscaled time keeps the caret blinking while the game's time is slowed or stopped.
    caretTime_ += static_cast<float>(engine().clock().unscaledDeltaTime());
    composition_ = input.composition();
    bool changed = false;
    for (const TextEdit& edit : input.editsThisFrame()) {
        if (!edit.isKey()) {
            // append() stands first: after "changed ||" it would be skipped once something had
            // changed, and its text lost.
            changed = append(edit.text) || changed;
            continue;
        }
        // Keys pressed during a composition belong to the input method; Backspace must not eat
        // committed text then.
        if (edit.composing) {
            continue;
        }
        if (edit.key == Key::Backspace && !text.empty()) {
            popCodePoint(text);
            changed = true;
        } else if (edit.key == Key::Enter) {
            // Listeners hear of this frame's change before the submit: "hi" and Enter in one frame
            // raise onChange, then onSubmit. Clearing the flag prevents a second onChange below.
            if (changed) {
                onChange.raise(text);
                changed = false;
            }
            onSubmit.raise(text);
            if (submitBlurs) {
                blur();
                return;
            }
        }
    }
    if (changed) {
        onChange.raise(text);
    }
    refreshLabel();
}

bool TextInput::append(const std::string& utf8) {
    bool changed = false;
    for (size_t i = 0; i < utf8.size();) {
        // Whole characters only, and never past the limit; line breaks do not belong in one line.
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte's high bits give the length: E2 >> 4 is 14, so 3 bytes. A stray
        // continuation byte counts as 1 and is skipped below.
        const size_t len = lead < 0x80         ? 1
                           : (lead >> 5) == 6  ? 2
                           : (lead >> 4) == 14 ? 3
                           : (lead >> 3) == 30 ? 4
                                               : 1;
        const std::string ch = utf8.substr(i, len);
        i += len;
        if (ch == "\n" || ch == "\r" || ch == "\t" || (lead >= 0x80 && lead < 0xC0)) {
            continue;
        }
        // Counted again for each character, so a long paste is cut at the limit: with a limit of 5
        // and 4 characters present, "abc" adds just "a".
        if (characterLimit > 0 && static_cast<int>(codePointCount(text)) >= characterLimit) {
            break;
        }
        text += ch;
        changed = true;
    }
    return changed;
}

void TextInput::refreshLabel() {
    Label* l = label();
    if (!l) {
        return;
    }
    // Learned once, before the first write to the label's colour; read later, it could be the
    // placeholder's colour. Colours set on the label from outside afterwards are overwritten here.
    if (!colorKnown_) {
        textColor_ = l->color;
        colorKnown_ = true;
    }
    const bool showPlaceholder = text.empty() && composition_.empty() && !focused_;
    l->text = showPlaceholder ? placeholder : displayText();
    l->color = showPlaceholder ? placeholderColor : textColor_;
}

}  // namespace eng
