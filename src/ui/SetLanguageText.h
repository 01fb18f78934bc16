// Gives the label on its node the text, font and size of one key in the current language, and keeps them in
// step: at start, whenever the label is shown again (a dialog opened a second time shows its text even if
// other code wrote into the label meanwhile) and when the language changes.
#pragma once

#include "platform/core/Event.h"
#include "platform/render/Label.h"
#include "platform/scene/Component.h"
#include "ui/TextType.h"

class LanguageManager;

class SetLanguageText : public eng::Cloneable<SetLanguageText> {
public:
    TextType textType = TextType::IntroWelcome;
    // False leaves the text to other code (a count, a name) and sets only the language's font and size.
    bool setTextAutomaticlly = true;
    // Times the language's own size, for a smaller or larger use of the same text (a tab's caption).
    float sizeScale = 1;
    // The engine's label on the same node, found at start; none leaves the component idle.
    eng::Label* plainText = nullptr;

    SetLanguageText() = default;
    SetLanguageText(const SetLanguageText& other);

    void start() override;
    void onEnable() override;
    void onDestroy() override;
    void UpdateText();

private:
    LanguageManager* manager_ = nullptr;  // whose onLanguageChange we listen to
    eng::ListenerId listener_ = 0;
};
