// Assembling the main menu's castle page: the castle the player owns and the next one side by side,
// with their pictures, titles, levels and health against the mightiest castle, and the upgrade.
#include "scenes/CastlePage.h"

#include "economy/CastleUpgrade.h"
#include "platform/render/FillSprite.h"
#include "platform/render/Label.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "scenes/UiKit.h"
#include "ui/PlayerUIItems.h"
#include "ui/ReadingOrder.h"

using namespace ui_kit;

namespace {

constexpr float kCardX = 300;  // the current castle left, the next one right
constexpr eng::Vec2 kCastleSize{165, 220};
constexpr float kCastleY = -70;
const eng::Color kAffordable = eng::Color::fromBytes(0x2E, 0x7D, 0x32);
const eng::Color kTooDear = eng::Color::fromBytes(0xC6, 0x28, 0x28);

// A health bar: the castle's health against the last castle's, with the figure beside it.
eng::Node& HealthBar(eng::Node& card, float y) {
    eng::Node& bar = card.createChild("Health");
    bar.setLocalPosition({0, y, 0});
    PictureChild(bar, "Icon", "UI/ic_health", {34, 34}, {-150, 0}, 4);
    PictureChild(bar, "Back", "HUD/progressBar_back", {220, 28}, {-10, 0}, 3);
    eng::Node& fill = bar.createChild("Fill");
    fill.setLocalPosition({-10, 0, 0});
    auto& sprite = fill.addComponent<eng::FillSprite>();
    sprite.picture = "HUD/progressBar_fill";
    sprite.size = {206, 14};
    sprite.sortingOrder = 4;
    sprite.color = eng::Color::fromBytes(0x6D, 0xB3, 0x3F);
    sprite.fillAmount = 0;
    eng::Label& figure = Text(bar, "Figure", "0", 24, {135, -2}, kPanelText, 4);
    figure.font = "Bold";
    return bar;
}

// One castle's card: caption, picture on its ground shadow, title, level and health.
// The values one card shows: the current castle's or the next one's.
struct CastleValues {
    PlayerUIItems image, title, level, health, healthBar;
};
constexpr CastleValues kCurrent{PlayerUIItems::CurrentCastleImage, PlayerUIItems::CastleTitle,
                                PlayerUIItems::CurrentCastleLevel, PlayerUIItems::CastleTotalHealth,
                                PlayerUIItems::LastCastleTotalHealthProgressBasedOnCurrentCastle};
constexpr CastleValues kNext{PlayerUIItems::NextCastleImage, PlayerUIItems::NextCastleTitle,
                             PlayerUIItems::NextCastleLevel, PlayerUIItems::NextCastleTotalHealth,
                             PlayerUIItems::LastCastleTotalHealthProgressBasedOnNextCastle};

eng::Node& CastleCard(eng::Node& page, const char* name, TextType caption, float x,
                      const CastleValues& values) {
    eng::Node& card = page.createChild(name);
    card.setLocalPosition({x, 0, 0});
    PictureChild(card, "Plate", "Dialogs/panel_small", {400, 430}, {0, -20}, 2);
    eng::Label& head = KeyText(card, "Caption", caption, {0, -190}, kPanelText, 4, 0.9f);
    head.font = "Bold";
    PictureChild(card, "Shadow", "Board/pin_shadow", {170, 34}, {0, kCastleY + kCastleSize.y / 2 - 6}, 3);
    ShowPlayerValue(PictureChild(card, "Picture", "UI/castle_00", kCastleSize, {0, kCastleY}, 4),
                    values.image);
    eng::Label& title = Text(card, "CastleTitle", "", 30, {0, 70}, kPanelText, 4);
    title.font = "Bold";
    ShowPlayerValue(title.node(), values.title);
    eng::Node& level = card.createChild("Level");
    level.setLocalPosition({0, 108, 0});
    level.addComponent<ReadingOrder>();
    KeyText(level, "Caption", TextType::Dialog_CastleUpgradeScreen_Degree, {-20, 0}, kPanelText, 4, 0.8f);
    eng::Label& levelValue = Text(level, "Value", "1", 26, {35, -2}, kPanelText, 4);
    levelValue.font = "Bold";
    ShowPlayerValue(levelValue.node(), values.level);
    eng::Node& health = HealthBar(card, 150);
    ShowPlayerValue(*health.find("Fill"), values.healthBar);
    ShowPlayerValue(*health.find("Figure"), values.health);
    return card;
}

}  // namespace

namespace CastlePage {

void Build(eng::Node& page, MenuContext&) {
    PictureChild(page, "Background", "Dialogs/panel_large", {1100, 500}, {0, -5}, 1);
    PictureChild(page, "Ribbon", "Dialogs/titleRibbon", {420, 80}, {0, -235}, 2);
    eng::Label& title =
        KeyText(page, "Title", TextType::CastleUpgradePageDialog, {0, -242}, eng::Color::white(), 3);
    title.outlineColor = kOutline;
    title.outlineWidth = 2;

    eng::Node& current =
        CastleCard(page, "CurrentCastle", TextType::Economy_CurrentCastle, -kCardX, kCurrent);
    // The emblem of the castle the player owns, as its banner flies in the match.
    ShowPlayerValue(PictureChild(current, "Symbol", "UI/castleSymbol_00", {58, 63}, {-150, -150}, 5),
                    PlayerUIItems::CurrentCastleSymbol);
    eng::Node& next = CastleCard(page, "NextCastle", TextType::Economy_NextCastle, kCardX, kNext);

    // Between the two: the way up, its price and the button; the crown once nothing is left to buy.
    eng::Node& arrow = PictureChild(page, "Arrow", "UI/ic_back", {72, 72}, {0, kCastleY}, 3);
    arrow.getComponent<eng::Sprite>()->flipX = true;
    eng::Node& priceBoard = PictureChild(page, "PriceBoard", "UI/valueBoard", {170, 58}, {0, 40}, 3);
    PictureChild(priceBoard, "Coin", "UI/ic_coin", {36, 36}, {-55, -2}, 4);
    eng::Label& price = Text(priceBoard, "Price", "", 28, {18, -4}, kTooDear, 4);
    price.font = "Bold";
    eng::Node& upgrade =
        KeyButton(page, "UpgradeButton", "gold", TextType::Economy_Upgrade, {0, 120}, {180, 72});

    eng::Node& lastCastle = page.createChild("LastCastle");
    lastCastle.setLocalPosition({kCardX, -20, 0});
    PictureChild(lastCastle, "Trophy", "UI/ic_leaderboard", {110, 110}, {0, -70}, 4);
    KeyText(lastCastle, "Text", TextType::Economy_LastCastle, {0, 50}, kPanelText, 4);

    // The health every bar is measured against: the mightiest castle's.
    eng::Node& strongest = page.createChild("StrongestCastle");
    strongest.setLocalPosition({0, 205, 0});
    strongest.addComponent<ReadingOrder>();
    KeyText(strongest, "Caption", TextType::Economy_StrongestCastle, {-30, 0}, kPanelText, 4);
    PictureChild(strongest, "Icon", "UI/ic_health", {28, 28}, {70, 0}, 4);
    eng::Label& strongestHealth = Text(strongest, "Value", "0", 24, {115, -2}, kPanelText, 4);
    strongestHealth.font = "Bold";
    ShowPlayerValue(strongestHealth.node(), PlayerUIItems::LastCastleTotalHealth);

    auto& castle = page.addComponent<CastleUpgrade>();
    castle.priceTitleLabel = &price;
    castle.upgradeButton = upgrade.getComponent<eng::Button>();
    castle.upgradeButtonBack = &priceBoard;
    castle.lockGO = &lastCastle;
    castle.priceLabelUnlockModeColor = kAffordable;
    castle.priceLabelLockModeColor = kTooDear;
    castle.disableTheseOnLastCastleMode = {&next, &arrow};
}

}  // namespace CastlePage
