// The language buttons of the settings: a tap switches every text on screen to that language at once and
// keeps the choice; the current language's button shows selected.
#pragma once

#include <string>

#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "ui/Languages.h"

namespace eng {
class Button;
}
class LanguageManager;

class LanguageChoice : public eng::Cloneable<LanguageChoice> {
public:
    static constexpr const char* kPersianButton = "Persian";  // children of the node, found at start
    static constexpr const char* kEnglishButton = "English";
    // Scene settings: the buttons' pictures.
    std::string selectedPicture;
    std::string normalPicture;

    LanguageChoice() = default;
    LanguageChoice(const LanguageChoice& other);  // the settings only

    void start() override;
    void onDestroy() override;
    void Choose(Languages language);
    void Show();

private:
    eng::Button* ButtonOf(Languages language) const;

    LanguageManager* manager_ = nullptr;  // whose onLanguageChange we listen to
    eng::ListenerId listener_ = 0;
};
