// The arena themes of a scene and the current one; pictures that follow the theme listen to
// On_Arena_ThemeChanged.
#pragma once

#include <optional>
#include <vector>

#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/SingleInstance.h"
#include "ui/display/Arena_Theme.h"

// One per scene (the scene's manager claims ThemeManager::instance until it is destroyed).
class ThemeManager : public eng::Component, public eng::SingleInstance<ThemeManager> {
public:
    static constexpr int kThemeCount = 10;

    ThemeManager();

    // Setting: when the scene starts, show PlayerOne's arena (a menu; a match sets its theme itself).
    bool showPlayerOneArenaOnStart = false;

    std::vector<Arena_Theme> arena_Themes;  // "Arena0".."Arena9", key and arena id = position
    std::optional<Arena_Theme> Current_Arena_Theme;
    eng::Event<> On_Arena_ThemeChanged;

    // Makes the theme at that position current and tells every picture. Arena indices past the last
    // theme keep the last one (the list ends at the tenth arena); a negative one takes the first.
    void change_Arena_Theme(int themeID);
    // Applies the current theme again everywhere (nothing while there is none).
    void refresh_Arena_Theme();
    const std::optional<Arena_Theme>& getCurrent_Arena_Theme() const { return Current_Arena_Theme; }

    void awake() override;
    void start() override;
    void onDestroy() override;
};
