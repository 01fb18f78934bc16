// Assembling the main menu's army page: the carousel of army cards, its bullets, the centred army's
// title and price, and the Purchase and Select buttons.
#include "scenes/ArmyPage.h"

#include <memory>

#include "economy/ArmySymbol.h"
#include "economy/generateArmySymbols.h"
#include "economy/pagination.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/TapArea.h"
#include "platform/render/Label.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/CenterOnTap.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ScrollView.h"
#include "scenes/MenuDialogs.h"
#include "scenes/UiKit.h"
#include "shell/tabManager.h"
#include "ui/SetLanguageText.h"

using namespace ui_kit;

namespace {

constexpr eng::Vec2 kCardSize{160, 218};
constexpr float kCardSpacing = 250;
constexpr float kCarouselY = -52;
constexpr eng::Vec2 kCarouselWindow{1040, 280};
constexpr float kBulletsY = 100;
constexpr float kTitleY = 145;
constexpr float kButtonsY = 205;
constexpr float kBulletTime = 0.3f;  // seconds of a bullet's grow or shrink
constexpr const char* kCentredClip = "sounds/carousel_center.ogg";

// One army card: the army's picture, and over it the frost of an army not bought and the shade and
// lock (with the level it needs) of an army not unlocked yet. Kept outside the scene as a template.
std::unique_ptr<eng::Node> CardTemplate() {
    auto card = std::make_unique<eng::Node>("ArmyCard");
    auto& area = card->addComponent<eng::TapArea>();
    area.size = kCardSize;
    area.focusable = true;
    card->addComponent<eng::CenterOnTap>();
    auto& symbol = card->addComponent<ArmySymbol>();
    // These strings repeat the names of nodes created below. Lock is the parent of the icon, badge
    // and level, so its one name covers all three.
    symbol.freezeGONames = {"Freeze"};
    symbol.lockGONames = {"LockShade", "Lock"};
    symbol.requiredLevelName = "Lock/RequiredLevel";
    // The shadow's centre lies at 218 / 2 + 6 = 115, just past the card's edge, and its order of 1
    // puts it behind the picture.
    PictureChild(*card, "Shadow", "Board/pin_shadow", {150, 30}, {0, kCardSize.y / 2 + 6}, 1);
    PictureChild(*card, "Picture", "", kCardSize, {0, 0}, 2);
    PictureChild(*card, "Freeze", "UI/cardFreeze", kCardSize, {0, 0}, 3);
    PictureChild(*card, "LockShade", "UI/cardLockShade", kCardSize, {0, 0}, 4);
    eng::Node& lock = card->createChild("Lock");
    PictureChild(lock, "Icon", "UI/ic_lock", {64, 64}, {0, -20}, 5);
    eng::Node& badge = PictureChild(lock, "Badge", "UI/valueBoard", {120, 40}, {0, 40}, 5);
    eng::Label& caption =
        KeyText(badge, "Caption", TextType::Economy_RequiredLevel, {-16, -2}, eng::Color::white(), 6, 0.75f);
    caption.outlineColor = kOutline;
    caption.outlineWidth = 2;
    // A child of Lock, not of the badge, as the path Lock/RequiredLevel demands. The caption sits
    // at (0, 40) + (-16, -2) = (-16, 38) in the same space, so both share a line.
    eng::Label& level = Text(lock, "RequiredLevel", "", 26, {36, 38}, eng::Color::white(), 6);
    level.font = "Bold";
    level.outlineColor = kOutline;
    level.outlineWidth = 2;
    return card;
}

std::unique_ptr<eng::Node> BulletTemplate() {
    auto bullet = std::make_unique<eng::Node>("Bullet");
    Picture(*bullet, "UI/pageBullet", {18, 18}, 3);
    return bullet;
}

eng::Node& Carousel(eng::Node& page) {
    eng::Node& carousel = page.createChild("Carousel");
    carousel.setLocalPosition({0, kCarouselY, 0});
    auto& panel = carousel.addComponent<eng::Panel>();
    panel.clip = true;
    // With cards 250 apart, the centred card and its two neighbours fit whole; the next ones span
    // 420 to 580 from the centre and are cut at 520.
    panel.clipSize = kCarouselWindow;
    panel.depth = 1;
    eng::Node& content = carousel.createChild("Content");
    auto& grid = content.addComponent<eng::Grid>();
    grid.cellWidth = kCardSpacing;
    grid.cellHeight = kCarouselWindow.y;
    // Cards start at the content's origin, so the first card's centre is the content's origin.
    grid.centred = false;
    auto& scroll = carousel.addComponent<eng::ScrollView>();
    // windowSize and childSize stay zero, so the view's centre is limited to the span of the cards
    // and even the first and last can reach the middle. With no tap area here, the scroll view's
    // start() adds one over the panel's window.
    scroll.movement = eng::ScrollView::Movement::Horizontal;
    scroll.centerOnChild = true;
    return carousel;
}

}  // namespace

namespace ArmyPage {

void Build(eng::Node& page, MenuContext& menu) {
    PictureChild(page, "Background", "Dialogs/panel_large", {1100, 500}, {0, -5}, 1);
    PictureChild(page, "Ribbon", "Dialogs/titleRibbon", {420, 80}, {0, -235}, 2);
    eng::Label& title =
        KeyText(page, "Title", TextType::ArmyUpgradePageDialog, {0, -242}, eng::Color::white(), 3);
    title.outlineColor = kOutline;
    title.outlineWidth = 2;

    eng::Node& carousel = Carousel(page);
    eng::Node& bullets = page.createChild("Pagination");
    bullets.setLocalPosition({0, kBulletsY, 0});
    auto& bulletGrid = bullets.addComponent<eng::Grid>();
    // Bullets are 18 wide, so cells of 30 leave gaps of 12.
    bulletGrid.cellWidth = 30;
    bulletGrid.cellHeight = 30;
    auto& dots = bullets.addComponent<pagination>();
    // Keep() takes over the template and the component stores its bare address, so menu.templates
    // must hold it for as long as bullets are made from it.
    dots.pageBulletInstance = &menu.templates->Keep(BulletTemplate());
    dots.changePageAnimationTime = kBulletTime;

    eng::Label& armyName = Text(page, "ArmyTitle", "", 34, {0, kTitleY}, kPanelText, 3);
    armyName.font = "Bold";
    // The army page writes the name; the language gives its font and size.
    auto& armyNameFont = armyName.node().addComponent<SetLanguageText>();
    armyNameFont.textType = TextType::FromDB_ArmyTitle_Type1;
    armyNameFont.setTextAutomaticlly = false;
    armyNameFont.sizeScale = 0.85f;

    eng::Node& priceBlock =
        PictureChild(page, "PriceBlock", "UI/valueBoard", {200, 62}, {-140, kButtonsY}, 2);
    PictureChild(priceBlock, "Coin", "UI/ic_coin", {40, 40}, {-62, -2}, 3);
    eng::Label& price = Text(priceBlock, "Price", "", 30, {20, -4}, kPanelText, 3);
    price.font = "Bold";
    eng::Node& purchase =
        KeyButton(page, "PurchaseButton", "gold", TextType::Button_Purchase, {130, kButtonsY}, {220, 76});
    // This button spans x -120 to 120, over parts of the price block (-240 to -40) and the
    // Purchase button (20 to 240), so it must not show together with them.
    eng::Node& done =
        KeyButton(page, "DoneButton", "green", TextType::Button_Select, {0, kButtonsY}, {240, 76});

    auto& army = page.addComponent<generateArmySymbols>();
    // Copied to a local so that the callback captures the pointer itself and does not depend on
    // menu after Build() returns.
    tabManager* tabs = menu.tabs;
    army.goToMainTab = [tabs] { tabs->goToMainTab(); };
    army.cardTemplate = &menu.templates->Keep(CardTemplate());
    army.scrollView = carousel.getComponent<eng::ScrollView>();
    // Finds the node that Carousel() named Content, which is also the scroll view's default
    // contentName; both must agree for the cards to move.
    army.gridParentGO = carousel.find("Content");
    army.priceTitleGO = &priceBlock;
    army.priceTitleLabel = &price;
    army.armyTitleLabel = &armyName;
    army.doneButtonGO = &done;
    army.purchaseButtonGO = &purchase;
    army.paginationGO = &bullets;
    auto& sound = page.addComponent<eng::AudioSource>();
    sound.clip = kCentredClip;
    sound.mixerParameter = "SFXVolume";
    army.objectCenteredAudioSource = &sound;
    // Capturing army by reference binds to the component, not to a local of Build(), so the
    // callbacks stay valid while the page keeps that component.
    purchase.getComponent<eng::Button>()->onClick.add([&army] { army.PurchasedButtonClicked(); });
    done.getComponent<eng::Button>()->onClick.add([&army] { army.DoneButtonClicked(); });
}

}  // namespace ArmyPage
