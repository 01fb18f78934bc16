// Pictures that follow the arena theme.
#include "ui/display/ThemeSetter.h"

#include "platform/render/Sprite.h"
#include "platform/scene/Node.h"
#include "ui/display/ThemeManager.h"

std::string ThemeSetter::PicturePath(const std::string& arenaName, ThemeSetterTypes type) {
    return ArenaPicture(arenaName, type == ThemeSetterTypes::ArenaSymbol ? "ArenaSymbol" : "arenaBackground");
}

std::string ThemeSetter::ArenaPicture(const std::string& arenaName, const std::string& picture) {
    return "DotsAndBoxes/Themes/Arenas/" + arenaName + "/" + picture;
}

void ThemeSetter::Apply() {
    ThemeManager* themes = ThemeManager::instance;
    if (themes == nullptr || !themes->Current_Arena_Theme) {
        return;  // the picture keeps its default until the first change
    }
    if (auto* sprite = node().getComponent<eng::Sprite>()) {
        sprite->picture = PicturePath(themes->Current_Arena_Theme->arenaForTheme.arenaName, type);
    }
}

void ThemeSetter::onEnable() {
    Subscribe();
}

void ThemeSetter::Subscribe() {
    if (ThemeManager::instance != nullptr && subscribed_ == nullptr) {
        subscribed_ = ThemeManager::instance;
        listener_ = subscribed_->On_Arena_ThemeChanged.add([this] { Apply(); });
    }
}

void ThemeSetter::onDisable() {
    // The scene's manager may already be gone when the scene is torn down.
    if (subscribed_ != nullptr && subscribed_ == ThemeManager::instance) {
        subscribed_->On_Arena_ThemeChanged.remove(listener_);
    }
    subscribed_ = nullptr;
}

void ThemeSetter::start() {
    Subscribe();  // the scene's manager may have been made after this picture
    Apply();
}
