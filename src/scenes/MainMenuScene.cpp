// Assembling the main menu scene.
#include "scenes/MainMenuScene.h"

#include <array>
#include <string>

#include "platform/render/Canvas.h"
#include "platform/render/Label.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ScrollView.h"
#include "scenes/ArmyPage.h"
#include "scenes/CastlePage.h"
#include "scenes/EconomyDialogs.h"
#include "scenes/FlagPickerDialog.h"
#include "scenes/MainPage.h"
#include "scenes/MenuContext.h"
#include "scenes/MenuDialogs.h"
#include "scenes/MenuTopBar.h"
#include "scenes/NameDialogs.h"
#include "scenes/RunManagers.h"
#include "scenes/UiKit.h"
#include "shell/ADManager.h"
#include "shell/ExitFromApp.h"
#include "shell/tabManager.h"
#include "ui/ArmyForSaleBadge.h"
#include "ui/DialogManager.h"
#include "ui/LevelUpNotice.h"
#include "ui/SetLanguageText.h"
#include "ui/display/ThemeManager.h"
#include "ui/display/ThemeSetter.h"

using namespace ui_kit;

namespace {

constexpr float kPageWidth = 1280;
constexpr float kTabBarY = 668;
constexpr eng::Vec2 kTabSize{200, 96};
constexpr float kTabGap = 210;  // centre to centre
const eng::Color kBadgeRed = eng::Color::fromBytes(0xD9, 0x26, 0x26);
const eng::Color kLevelUpGreen = eng::Color::fromBytes(0x2E, 0x7D, 0x32);

struct TabButton {
    const char* name;
    const char* icon;
    TextType key;
    int tab;
};
// Left to right: castle, home, army (the home tab in the middle, under the thumb).
constexpr std::array kTabButtons{
    TabButton{"CastleTabButton", "UI/ic_castle", TextType::CastleUpgradePageDialog, tabManager::kCastleTab},
    TabButton{"HomeTabButton", "UI/ic_home", TextType::MainMenu_Home, tabManager::kMainTab},
    TabButton{"ArmyTabButton", "UI/ic_army", TextType::ArmyUpgradePageDialog, tabManager::kArmyTab},
};

// The pager fills the screen; its pages sit side by side, one screen apart.
tabManager& BuildPager(eng::Node& canvas) {
    eng::Node& pager = canvas.createChild("Pager");
    pager.setLocalPosition({640, 360, 0});
    auto& panel = pager.addComponent<eng::Panel>();
    panel.clip = true;
    panel.clipSize = {1280, 720};
    auto& view = pager.addComponent<eng::ScrollView>();
    view.movement = eng::ScrollView::Movement::Horizontal;
    view.springStrength = 14;  // the tab manager turns the page at the end of a swipe
    eng::Node& content = pager.createChild("Content");
    // The tab manager sits on the pager's node, so the pager's events never outlive it.
    auto& tabs = pager.addComponent<tabManager>();
    tabs.pager = &view;
    for (const char* name : {"MainPage", "CastlePage", "ArmyPage"}) {
        eng::Node& page = content.createChild(name);
        page.setLocalPosition({kPageWidth * static_cast<float>(tabs.tabList.size()), 0, 0});
        tabs.tabList.push_back(&page);
    }
    return tabs;
}

// A red mark with "!" at the army tab's corner while an army can be bought.
void ArmyBadge(eng::Node& tabButton) {
    eng::Node& holder = tabButton.createChild("ArmyForSale");
    holder.setLocalPosition({kTabSize.x / 2 - 18, -kTabSize.y / 2 + 14, 0});
    eng::Node& mark = PictureChild(holder, "Badge", "Dialogs/button_round_normal", {40, 42}, {0, 0}, 4);
    mark.getComponent<eng::Sprite>()->color = kBadgeRed;
    eng::Label& sign = Text(mark, "Sign", "!", 26, {0, -2}, eng::Color::white(), 5);
    sign.font = "Bold";
    OutlineForField(sign, 2);
    mark.setActive(false);
    holder.addComponent<ArmyForSaleBadge>();
}

// The news of a level reached in the last match, over the main page as the menu opens; a tap sends it away.
void LevelUpBanner(eng::Node& canvas) {
    eng::Node& notice = canvas.createChild("LevelUpNotice");
    notice.setLocalPosition({640, 300, 0});
    notice.addComponent<eng::Panel>().depth = 6;
    eng::Node& content = notice.createChild("Content");
    eng::Node& panel = ButtonChild(content, "Panel", "Dialogs/panel_wide", {560, 170}, {0, 0}, 1);
    PictureChild(content, "Star", "UI/ic_xp", {84, 84}, {-215, -6}, 3);
    eng::Label& level =
        KeyText(content, "Level", TextType::MainMenu_LevelReached, {30, -26}, kLevelUpGreen, 3);
    level.node().getComponent<SetLanguageText>()->setTextAutomaticlly = false;
    level.text = "";
    level.fitWidth = 400;
    eng::Label& arena = KeyText(content, "Arena", TextType::Result_NewArena, {30, 24}, kPanelText, 3);
    arena.node().getComponent<SetLanguageText>()->setTextAutomaticlly = false;
    arena.text = "";
    auto& news = notice.addComponent<LevelUpNotice>();
    news.moment = LevelUpNotice::Moment::OnMenuOpen;
    news.levelText = TextType::MainMenu_LevelReached;
    panel.getComponent<eng::Button>()->onClick.add([&news] { news.Hide(); });
}

void BuildTabBar(eng::Node& canvas, tabManager& tabs) {
    eng::Node& bar = canvas.createChild("TabBar");
    bar.setLocalPosition({640, kTabBarY, 0});
    bar.addComponent<eng::Panel>().depth = 5;
    tabs.selectedTabPicture = "UI/tab_selected";
    tabs.normalTabPicture = "UI/tab_normal";
    tabs.tabButtons.resize(kTabButtons.size());
    for (size_t i = 0; i < kTabButtons.size(); ++i) {
        const TabButton& t = kTabButtons[i];
        const float x = (static_cast<float>(i) - 1) * kTabGap;
        eng::Node& button = ButtonChild(bar, t.name, tabs.normalTabPicture, kTabSize, {x, 0}, 1);
        PictureChild(button, "Icon", t.icon, {44, 44}, {0, -18}, 2);
        eng::Label& label = KeyText(button, "Label", t.key, {0, 22}, eng::Color::white(), 3, 0.6f);
        label.outlineColor = kOutline;
        label.outlineWidth = 2;
        tabs.tabButtons[static_cast<size_t>(t.tab)] = button.getComponent<eng::Button>();
        if (t.tab == tabManager::kArmyTab) {
            ArmyBadge(button);
        }
        const int tab = t.tab;
        button.getComponent<eng::Button>()->onClick.add([&tabs, tab] { tabs.goToTab(tab); });
    }
}

// The coin store's advert item reaches the run's advert manager, whichever scene created it.
EconomyDialogs::Adverts AdvertHooks() {
    return {
        .showRewardAD = [] { return ADManager::instance == nullptr || ADManager::instance->ShowRewardAD(); },
        .loadRewardAD =
            [] {
                if (ADManager::instance != nullptr) {
                    ADManager::instance->LoadRewardAD();
                }
            },
        .rewardADReady =
            [] { return ADManager::instance != nullptr && ADManager::instance->IsRewardADReady(); }};
}

}  // namespace

namespace MainMenuScene {

void build(eng::Scene& scene) {
    eng::Node& root = scene.root();
    // The managers that live for the whole run claim their instance; later copies remove themselves.
    RunManagers::Create(root);

    eng::Node& menuRoot = root.createChild("Menu");
    menuRoot.addComponent<eng::Canvas>().sortingOrder = 0;
    // The menu wears the player's arena: its background here, its symbol on the main page.
    root.createChild("ThemeManager").addComponent<ThemeManager>().showPlayerOneArenaOnStart = true;
    PictureChild(menuRoot, "Backdrop", "DotsAndBoxes/Themes/Arenas/Arena0/arenaBackground", {1280, 720},
                 {640, 360}, -10)
        .addComponent<ThemeSetter>()
        .type = ThemeSetterTypes::arenaBackground;

    // Dialogs open over everything else.
    eng::Node& uiRoot = root.createChild("UI Root");
    uiRoot.addComponent<eng::Canvas>().sortingOrder = 10;
    auto& dialogManager = uiRoot.createChild("DialogManager").addComponent<DialogManager>();

    MenuContext menu;
    menu.sceneRoot = &root;
    menu.uiRoot = &menuRoot;
    menu.dialogRoot = &uiRoot;
    menu.dialogs = &dialogManager;
    menu.templates = &MenuDialogs::Build(uiRoot, dialogManager);
    EconomyDialogs::Build(*menu.templates, dialogManager, AdvertHooks());
    FlagPickerDialog::Build(uiRoot, dialogManager);
    NameDialogs::Build(menu);
    menu.tabs = &BuildPager(menuRoot);
    MainPage::Build(*menu.tabs->tabList[tabManager::kMainTab], menu);
    CastlePage::Build(*menu.tabs->tabList[tabManager::kCastleTab], menu);
    ArmyPage::Build(*menu.tabs->tabList[tabManager::kArmyTab], menu);
    BuildTabBar(menuRoot, *menu.tabs);
    MenuTopBar::Build(menu);
    LevelUpBanner(menuRoot);

    root.createChild("ExitFromApp").addComponent<ExitFromApp>();
    // The daily reward is offered each time the menu opens: the play button's changeScene asks the start-up
    // controller when it starts.
}

}  // namespace MainMenuScene
