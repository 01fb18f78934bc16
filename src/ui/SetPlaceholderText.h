// Gives the text input on its node the hint of one key in the current language, and keeps it in step when
// the language changes.
#pragma once

#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "ui/TextType.h"

class LanguageManager;

class SetPlaceholderText : public eng::Cloneable<SetPlaceholderText> {
public:
    TextType textType = TextType::Intro_NicknamePlaceholder;

    SetPlaceholderText() = default;
    SetPlaceholderText(const SetPlaceholderText& other)
        : eng::Cloneable<SetPlaceholderText>(other), textType(other.textType) {}

    void start() override;
    void onDestroy() override;
    void UpdateText();

private:
    LanguageManager* manager_ = nullptr;  // whose onLanguageChange we listen to
    eng::ListenerId listener_ = 0;
};
