// Put on a picture that shows the current arena's symbol or background; it follows every theme change
// while its node is enabled.
#pragma once

#include <string>

#include "platform/core/Event.h"
#include "platform/scene/Component.h"

class ThemeManager;

enum class ThemeSetterTypes { ArenaSymbol = 0, arenaBackground = 1 };

class ThemeSetter : public eng::Cloneable<ThemeSetter> {
public:
    ThemeSetter() = default;
    // A copy keeps the setting, not the subscription.
    ThemeSetter(const ThemeSetter& other) : Cloneable<ThemeSetter>(other), type(other.type) {}

    ThemeSetterTypes type = ThemeSetterTypes::ArenaSymbol;

    // "DotsAndBoxes/Themes/Arenas/Arena3/arenaBackground".
    static std::string PicturePath(const std::string& arenaName, ThemeSetterTypes type);
    // Another picture of the arena's folder: "DotsAndBoxes/Themes/Arenas/Arena3/boardTile".
    static std::string ArenaPicture(const std::string& arenaName, const std::string& picture);

    // Sets the node's picture from the current theme; nothing while the scene has none.
    void Apply();

    void onEnable() override;
    void onDisable() override;
    void start() override;

private:
    void Subscribe();
    ThemeManager* subscribed_ = nullptr;
    eng::ListenerId listener_ = 0;
};
