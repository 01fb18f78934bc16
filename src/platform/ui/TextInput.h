// A one-line text input on the platform's text input: a tap focuses it, committed UTF-8 text is
// appended, an input method's composition is shown but not committed until the method commits it,
// Backspace removes one whole character, Enter submits. The node's Label shows the text.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Color.h"
#include "platform/core/Event.h"
#include "platform/scene/Component.h"

namespace eng {

class Label;

class TextInput : public Cloneable<TextInput> {
public:
    TextInput() = default;
    TextInput(const TextInput& other);  // copies the settings and text, not the listeners

    std::string text;
    std::string placeholder;
    Color placeholderColor{0.45f, 0.4f, 0.35f, 0.8f};
    int characterLimit = 0;  // code points; 0 for no limit
    bool submitBlurs = true;
    // Turns the typed text (logical order) into what the label shows, e.g. the Persian shaper.
    std::function<std::string(const std::string&)> displayFilter;
    // True when the typed text (logical order) is shown right to left: the caret then stands at the left
    // end, where the next letter appears. None: the caret follows the text on the right.
    std::function<bool(const std::string&)> readsRightToLeft;

    Event<const std::string&> onChange;
    Event<const std::string&> onSubmit;

    bool focused() const { return focused_; }
    void focus();
    void blur();
    // The input method's text still being composed (not part of text).
    const std::string& composition() const { return composition_; }
    // What the label shows: the text, the composition and, while focused, the caret.
    std::string displayText() const;
    void setText(const std::string& value);
    // The hint shown while the field is empty and not being edited.
    void setPlaceholder(const std::string& value);

    void start() override;
    void update() override;
    void onDisable() override { blur(); }
    void onDestroy() override { blur(); }

    static size_t codePointCount(const std::string& utf8);
    // Removes the last whole UTF-8 character.
    static void popCodePoint(std::string& utf8);

private:
    // Adds committed text to the field; whether anything was added.
    bool append(const std::string& utf8);
    void refreshLabel();
    Label* label() const;

    static inline TextInput* editing_ = nullptr;  // the focused field, if any
    bool focused_ = false;
    bool pressedInside_ = false;
    uint64_t focusFrame_ = 0;  // the frame that focused it: its own press opened the field
    std::string composition_;
    Color textColor_ = Color::black();
    bool colorKnown_ = false;
    float caretTime_ = 0;
};

}  // namespace eng
