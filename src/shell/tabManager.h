// The main menu's tab pager: three pages (main, castle, army) side by side in a horizontally paged
// scroll view, the tab last gone to, and the tab buttons' selected look.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/scene/Component.h"

namespace eng {
class Button;
class ScrollView;
}  // namespace eng

class tabManager : public eng::Component {
public:
    static constexpr int kMainTab = 0;
    static constexpr int kCastleTab = 1;
    static constexpr int kArmyTab = 2;

    // Scene settings: the pages (children of the pager's content, index 0 main, 1 castle, 2 army), the
    // pager, and one button per page whose picture shows which tab is active.
    std::vector<eng::Node*> tabList;
    eng::ScrollView* pager = nullptr;
    std::vector<eng::Button*> tabButtons;
    std::string selectedTabPicture;
    std::string normalTabPicture;
    // A swipe turns the page when it dragged the page this far (logical pixels) or was released this
    // fast (pixels per second); otherwise the page springs back.
    float pageTurnDistance = 120;
    float pageTurnSpeed = 500;

    // Raised with the new tab whenever the active tab changes (a button, code or a swipe of the pager).
    eng::Event<int> onActiveTabChanged;

    // Goes to the main tab, at once, when the menu starts. The pager's listener is left attached: the
    // scene keeps the tab manager on the pager's own node, so both end together.
    void start() override;

    // Makes `tab` active and springs the pager to its page (as a tap on the page would). An index that
    // names no page is ignored.
    void goToTab(int tab);
    void goToMainTab() { goToTab(kMainTab); }
    void goToCastleTab() { goToTab(kCastleTab); }
    void goToArmyTab() { goToTab(kArmyTab); }
    // The store and the leaderboard are no pages of the pager: these leave it where it is.
    void goToStoreTab() {}
    void goToleaderboardTab() {}

    void setActiveTab(int tab);
    int getActiveTab() const { return activeTab; }
    // The army page (tabList entry 2), or none when the scene has no such page.
    eng::Node* GetArmyTab() const;

private:
    void PagerCentered(eng::Node& page);
    void PagerReleased();
    void ShowActiveTabButton();

    int activeTab = kMainTab;
};
