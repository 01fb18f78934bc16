// The main menu's tab pager.
#include "shell/tabManager.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"

void tabManager::start() {
    if (pager != nullptr) {
        pager->onCentered.add([this](eng::Node& page) { PagerCentered(page); });
        pager->onDragEnded.add([this] { PagerReleased(); });
    }
    activeTab = -1;  // so that the first tab's change is announced
    if (pager != nullptr && !tabList.empty() && tabList[kMainTab] != nullptr) {
        pager->centerOn(*tabList[kMainTab], /*instant=*/true);
    }
    setActiveTab(kMainTab);
}

void tabManager::goToTab(int tab) {
    if (tab < 0 || tab >= static_cast<int>(tabList.size()) || tabList[static_cast<size_t>(tab)] == nullptr) {
        eng::Log::warning("tabManager: no tab ", tab);
        return;
    }
    setActiveTab(tab);
    if (pager != nullptr) {
        pager->centerOn(*tabList[static_cast<size_t>(tab)]);
    }
}

void tabManager::setActiveTab(int tab) {
    if (tab == activeTab) {
        return;
    }
    activeTab = tab;
    ShowActiveTabButton();
    onActiveTabChanged.raise(tab);
}

eng::Node* tabManager::GetArmyTab() const {
    return tabList.size() > static_cast<size_t>(kArmyTab) ? tabList[kArmyTab] : nullptr;
}

// A swipe that settles on a page makes its tab the active one.
void tabManager::PagerCentered(eng::Node& page) {
    for (size_t i = 0; i < tabList.size(); ++i) {
        if (tabList[i] == &page) {
            setActiveTab(static_cast<int>(i));
            return;
        }
    }
}

// A swipe goes one page on or springs back; never further, however fast.
void tabManager::PagerReleased() {
    eng::Node* content = pager->content();
    if (content == nullptr || activeTab < 0 || activeTab >= static_cast<int>(tabList.size())) {
        return;
    }
    // How far the active page was dragged from the centre (positive: to the right).
    const float offset =
        content->localPosition().x + tabList[static_cast<size_t>(activeTab)]->localPosition().x;
    const float speed = pager->velocity().x;
    int step = 0;
    if (speed <= -pageTurnSpeed || (speed < pageTurnSpeed && offset <= -pageTurnDistance)) {
        step = 1;
    } else if (speed >= pageTurnSpeed || offset >= pageTurnDistance) {
        step = -1;
    }
    const int last = static_cast<int>(tabList.size()) - 1;
    goToTab(std::clamp(activeTab + step, 0, last));
}

void tabManager::ShowActiveTabButton() {
    for (size_t i = 0; i < tabButtons.size(); ++i) {
        eng::Button* button = tabButtons[i];
        if (button == nullptr) {
            continue;
        }
        // The button's normal look is what it shows whenever it is not pressed.
        button->normal.picture = static_cast<int>(i) == activeTab ? selectedTabPicture : normalTabPicture;
        if (auto* sprite = button->node().getComponent<eng::Sprite>()) {
            sprite->picture = button->normal.picture;
        }
    }
}
