// Choosing the language.
#include "ui/LanguageChoice.h"

#include "platform/render/Sprite.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "ui/LanguageManager.h"

// Shows the current language on two buttons and switches it when one is tapped. start ties the
// buttons to Choose and Show to the manager's change event, so the pictures also follow a change
// made elsewhere. The selection is not stored here: Show reads it from the manager each time. A
// copy takes only the pictures and registers its own listener in its own start.
LanguageChoice::LanguageChoice(const LanguageChoice& other)
    : eng::Cloneable<LanguageChoice>(other),
      selectedPicture(other.selectedPicture),
      normalPicture(other.normalPicture) {}

eng::Button* LanguageChoice::ButtonOf(Languages language) const {
    eng::Node* n = node().find(language == Languages::Persian ? kPersianButton : kEnglishButton);
    return n != nullptr ? n->getComponent<eng::Button>() : nullptr;
}

void LanguageChoice::start() {
    manager_ = &LanguageManager::Get();
    listener_ = manager_->onLanguageChange.add([this] { Show(); });
    for (Languages language : {Languages::Persian, Languages::English}) {
        if (eng::Button* button = ButtonOf(language)) {
            button->onClick.add([this, language] { Choose(language); });
        }
    }
    Show();
}

void LanguageChoice::onDestroy() {
    // The manager may be gone or replaced by now, so the remembered pointer is used only while it
    // is still the registered instance.
    if (manager_ != nullptr && LanguageManager::instance == manager_) {
        manager_->onLanguageChange.remove(listener_);
    }
    manager_ = nullptr;
}

void LanguageChoice::Choose(Languages language) {
    LanguageManager::Get().SetCurrentLanguage(language);
    // Tapping the current language raises no event, so the pictures are refreshed here too.
    Show();
}

void LanguageChoice::Show() {
    const Languages current = LanguageManager::Get().GetCurrentLanguage();
    for (Languages language : {Languages::Persian, Languages::English}) {
        eng::Button* button = ButtonOf(language);
        if (button == nullptr) {
            continue;
        }
        button->normal.picture = language == current ? selectedPicture : normalPicture;
        if (auto* sprite = button->node().getComponent<eng::Sprite>()) {
            sprite->picture = button->normal.picture;
        }
    }
}
