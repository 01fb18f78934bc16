// Templates and records of the economy dialogs.
#include "scenes/EconomyDialogs.h"

#include <string>

#include "economy/DailyRewardDialog.h"
#include "economy/Store.h"
#include "economy/StoreItem.h"
#include "economy/WriteFailureNotice.h"
#include "platform/input/TapArea.h"
#include "platform/render/Label.h"
#include "platform/render/SkeletonAnimation.h"
#include "platform/scene/Node.h"
#include "scenes/MenuDialogs.h"
#include "scenes/UiKit.h"
#include "ui/Dialog.h"
#include "ui/DialogManager.h"
#include "ui/PlayerUIItems.h"
#include "ui/ReadingOrder.h"
#include "ui/SetLanguageText.h"

using namespace ui_kit;

namespace {

// What energy costs: lives for coins, cheaper by the bundle.
struct EnergyOffer {
    int neededCoin;
    int gainAmount;
};
constexpr EnergyOffer kEnergyOffers[] = {{50, 1}, {130, 3}, {200, 5}};
constexpr int kAdvertCoins = 25;  // what the advert manager grants; shown on the item
const eng::Color kNotReadyText =
    eng::Color::fromBytes(0x9E, 0x29, 0x14);  // red-brown: a notice, not an error

eng::Label& RibbonTitle(eng::Node& panel, TextType key, float y) {
    PictureChild(panel, "Ribbon", "Dialogs/titleRibbon", {560, 92}, {0, y}, 1);
    eng::Label& title = KeyText(panel, "TitleLabel", key, {0, y - 6}, eng::Color::white(), 2, 0.85f);
    title.outlineColor = kOutline;
    title.outlineWidth = 2;
    title.fitWidth = 560 * 0.8f - 40;  // on the ribbon's band
    return title;
}

// Text has no parameter for the font here, so the bold face is set on the finished label; callers
// add outlines to the returned reference in the same way.
eng::Label& Bold(eng::Node& parent, const std::string& name, const std::string& text, float size,
                 eng::Vec2 at, eng::Color color = kPanelText, int order = 3) {
    eng::Label& label = Text(parent, name, text, size, at, color, order);
    label.font = "Bold";
    return label;
}

// What the player has to spend, counting along with every purchase.
void CoinBoard(eng::Node& panel, eng::Vec2 at) {
    eng::Node& board = PictureChild(panel, "Coins", "UI/valueBoard", {160, 54}, at, 2);
    PictureChild(board, "Icon", "UI/ic_coin", {38, 38}, {-56, -2}, 3);
    eng::Label& coins = Bold(board, "Value", "0", 26, {14, -3}, eng::Color::white());
    coins.outlineColor = kOutline;
    coins.outlineWidth = 2;
    // The "0" above is only a starting text; this ties the label to the player's coins.
    ShowPlayerValue(coins.node(), PlayerUIItems::coins);
}

// A dialog that its background closes: a tap on the panel itself (or on an item that is off) must not
// fall through to the background.
std::unique_ptr<eng::Node> ClosableFrame(const std::string& name, const std::string& picture,
                                         eng::Vec2 size) {
    auto t = Frame(name, picture, size);
    // The tap area has the same size as the frame picture, so the whole panel catches taps, edges
    // included. It relies on Frame naming that child "Frame", since the result of find is used at
    // once.
    Panel(*t).find("Frame")->addComponent<eng::TapArea>().size = size;
    return t;
}

// The node's name is the link to the dialog record: Build writes the same string into
// CloseButtonGOName, so the two must change together.
void CloseButton(eng::Node& panel, eng::Vec2 at) {
    ButtonChild(panel, "CloseButton", "Dialogs/closeButton", {64, 64}, at, 4);
}

// An energy item: the lives it gives on a slot, and a gold price button that buys it.
void EnergyItem(eng::Node& panel, int index, EnergyOffer offer) {
    const float x = (index - 1) * 200.0f;
    eng::Node& slot =
        PictureChild(panel, "Offer" + std::to_string(index), "UI/slotFrame", {150, 150}, {x, 40}, 1);
    PictureChild(slot, "Icon", "UI/ic_energy_full", {64, 64}, {0, -24}, 2);
    eng::Label& gain = Bold(slot, "Gain", "+" + std::to_string(offer.gainAmount), 32, {0, 36});
    gain.outlineColor = eng::Color::white();
    gain.outlineWidth = 2;
    eng::Node& buy = ButtonChild(panel, "Item" + std::to_string(index), "Dialogs/button_gold_normal",
                                 {160, 64}, {x, BottomRowY({760, 500}, 64)}, 2);
    PictureChild(buy, "Coin", "UI/ic_coin", {34, 34}, {-40, -3}, 3);
    eng::Label& price =
        Bold(buy, "Price", std::to_string(offer.neededCoin), 28, {18, -4}, eng::Color::white());
    price.outlineColor = kOutline;
    price.outlineWidth = 2;
    auto& item = buy.addComponent<StoreItem>();
    item.type = StoreType::Life;
    item.neededCoin = offer.neededCoin;
    item.gainAmount = offer.gainAmount;
}

// The energy store: the five lives, the time to the next one while tired, and three offers.
std::unique_ptr<eng::Node> HealthStoreTemplate() {
    // The closable frame goes with the background closing that Build switches on for this dialog;
    // with a plain frame, taps on the panel could reach the background and close it.
    auto t = ClosableFrame("HealthStore", "Dialogs/panel_large", {760, 500});
    eng::Node& p = Panel(*t);
    p.addComponent<Store>().storeType = StoreType::Life;
    RibbonTitle(p, TextType::Store_EnergyTitle, -245);
    eng::Node& lives = p.createChild("LifeBar");
    lives.setLocalPosition({40, -172, 0});
    // Five pictures 62 units apart around the bar's middle: x runs from -124 over 0 to 124.
    for (int i = 0; i < 5; ++i) {
        PictureChild(lives, "Life" + std::to_string(i), "ic_energy_full", {52, 52}, {(i - 2) * 62.0f, 0}, 2);
    }
    // The whole bar is tied to the player's lives, not a single picture, so the five children stay
    // under one node.
    ShowPlayerValue(lives, PlayerUIItems::LifeBar);
    CoinBoard(p, {-270, -172});
    eng::Node& tired = p.createChild("GeneralText");
    tired.setLocalPosition({0, -100, 0});
    KeyText(tired, "Tired", TextType::Dialog_LifeStore_ArmyIsTired, {0, -6}, kPanelText, 2, 0.7f).maxWidth =
        640;
    eng::Node& timer = tired.createChild("Timer");
    timer.setLocalPosition({0, 50, 0});
    timer.addComponent<ReadingOrder>();
    PictureChild(timer, "Icon", "UI/ic_timer", {30, 30}, {-120, 0}, 2);
    KeyText(timer, "Text", TextType::Dialog_LifeStore_LeftTimeText, {-10, 0}, kPanelText, 2, 0.8f);
    ShowPlayerValue(Bold(timer, "RemainedTime", "00:00", 26, {110, 0}).node(),
                    PlayerUIItems::RemainedTimeToNextLife);
    // This text lies at y -90, over the tired text at -100, so the two read well only one at a
    // time. They are separate nodes, which lets each be switched without touching the other.
    eng::Node& full = p.createChild("FullText");
    full.setLocalPosition({0, -90, 0});
    KeyText(full, "Text", TextType::Store_EnergyFull, {0, 0}, kPanelText, 2);
    // The index goes into the names "Offer0" to "Offer2", which Build's tweens look up.
    for (int i = 0; i < 3; ++i) {
        EnergyItem(p, i, kEnergyOffers[i]);
    }
    CloseButton(p, {345, -215});
    return t;
}

// The coin store: a rewarded advert for coins.
std::unique_ptr<eng::Node> CoinStoreTemplate(const EconomyDialogs::Adverts& adverts) {
    constexpr eng::Vec2 kSize{600, 460};
    auto t = ClosableFrame("CoinStore", "Dialogs/panel_medium", kSize);
    eng::Node& p = Panel(*t);
    p.addComponent<Store>().storeType = StoreType::Coin;
    RibbonTitle(p, TextType::Dialog_Shop, -220);
    eng::Node& offer = PictureChild(p, "Offer", "UI/slotFrame", {180, 180}, {0, -62}, 1);
    PictureChild(offer, "Pile", "UI/ic_coins_pile", {100, 100}, {0, -25}, 2);
    eng::Label& amount = Bold(offer, "Amount", "+" + std::to_string(kAdvertCoins), 36, {0, 50});
    amount.outlineColor = eng::Color::white();
    amount.outlineWidth = 2;
    CoinBoard(p, {-200, -62});
    KeyText(p, "Caption", TextType::Store_CoinsTitle, {0, 52}, kPanelText, 2, 0.9f);
    // In the caption's place after a tap that found no video, until one is ready.
    KeyText(p, "NotReady", TextType::Store_VideoNotReady, {0, 52}, kNotReadyText, 2, 0.9f)
        .node()
        .setActive(false);
    eng::Node& watch =
        KeyButton(p, "AdvertItem", "green", TextType::Store_WatchAdvert, {0, BottomRowY(kSize)}, {300, 80});
    watch.find("Label")->setLocalPosition({24, -4, 0});
    PictureChild(watch, "Icon", "UI/ic_advert", {44, 44}, {-110, -4}, 3);
    auto& item = watch.addComponent<StoreItem>();
    item.type = StoreType::RewardAD;
    item.showRewardAD = adverts.showRewardAD;
    item.loadRewardAD = adverts.loadRewardAD;
    item.rewardADReady = adverts.rewardADReady;
    CloseButton(p, {265, -195});
    return t;
}

// The daily reward: the box, its "open" button, and the reward that pops out (scale 0 until claimed).
std::unique_ptr<eng::Node> DailyRewardTemplate() {
    auto t = Frame("DailyReward", "Dialogs/panel_large", {700, 500});
    eng::Node& p = Panel(*t);
    p.addComponent<DailyRewardDialog>();
    RibbonTitle(p, TextType::Dialog_DailyReward_Text, -245);
    eng::Node& box = p.createChild("RewardBox");
    box.setLocalPosition({0, 70, 0});
    box.setLocalScale({1.25f, 1.25f, 1});
    auto& skeleton = box.addComponent<eng::SkeletonAnimation>();
    skeleton.skeleton = "rewardBox";
    skeleton.unitsPerPixel = 1;
    skeleton.screenSpace = true;
    skeleton.sortingOrder = 2;
    skeleton.startAnimation = "idle";
    // It wiggles to draw the eye, then waits still: a loop would redraw the box on every frame (11 % of
    // a core with the software renderer) while the player reads.
    skeleton.startRounds = 3;
    const float claimRow = BottomRowY({700, 500}, 84);
    KeyButton(p, "ClaimButton", "gold", TextType::Dialog_DailyReward_OpenIt, {0, claimRow}, {260, 84});
    eng::Node& rewards = p.createChild("Rewards");
    rewards.setLocalPosition({0, claimRow - 10, 0});
    rewards.setLocalScale({0, 0, 0});
    PictureChild(rewards, "Board", "UI/valueBoard", {420, 76}, {0, 0}, 4);
    PictureChild(rewards, "CoinIcon", "UI/ic_coin", {46, 46}, {-165, -2}, 5);
    Bold(rewards, "CoinText", "0", 32, {-90, -4}, kPanelText, 5);
    PictureChild(rewards, "XPIcon", "UI/ic_xp", {46, 46}, {40, -2}, 5);
    Bold(rewards, "XPText", "0", 32, {110, -4}, kPanelText, 5);
    return t;
}

// A notice with one OK button: not enough coins, or a purchase that could not be stored.
std::unique_ptr<eng::Node> NoticeTemplate(const std::string& name, const std::string& icon, TextType text) {
    auto t = Frame(name, "Dialogs/panel_medium", {560, 360});
    eng::Node& p = Panel(*t);
    PictureChild(p, "Icon", icon, {96, 96}, {0, -100}, 2);
    KeyText(p, "TitleLabel", text, {0, 10}, kPanelText, 2).maxWidth = 480;
    KeyButton(p, "ConfirmButton", "gold", TextType::Button_Okay, {0, BottomRowY({560, 360})}, {220, 80});
    return t;
}

// A purchase, upgrade or claim that was not stored: the words for its cause are chosen when it opens.
std::unique_ptr<eng::Node> NotStoredTemplate() {
    auto t = Frame("NotStored", "Dialogs/panel_medium", {560, 360});
    eng::Node& p = Panel(*t);
    PictureChild(p, "Icon", "UI/ic_info", {96, 96}, {0, -100}, 2);
    const std::pair<const char*, TextType> causes[] = {{"DiskFull", TextType::Dialog_NotStored_DiskFull},
                                                       {"ReadOnly", TextType::Dialog_NotStored_ReadOnly},
                                                       {"Other", TextType::Dialog_NotStored}};
    for (const auto& [name, key] : causes) {
        KeyText(p, name, key, {0, 10}, kPanelText, 2).maxWidth = 480;
    }
    KeyButton(p, "ConfirmButton", "gold", TextType::Button_Okay, {0, BottomRowY({560, 360})}, {220, 80});
    return t;
}

// The army purchase question: the army page sets the title.
std::unique_ptr<eng::Node> ConfirmTemplate() {
    auto t = Frame("ConfirmDialog", "Dialogs/panel_medium", {620, 400});
    eng::Node& p = Panel(*t);
    PictureChild(p, "Icon", "UI/ic_army", {64, 64}, {0, -150}, 2);
    eng::Label& question =
        KeyText(p, "TitleLabel", TextType::Dialog_Confirm_Title, {0, -15}, kPanelText, 2, 0.72f);
    question.maxWidth = 520;
    // The army page writes the question; the language gives only its font and size.
    question.node().getComponent<SetLanguageText>()->setTextAutomaticlly = false;
    const float row = BottomRowY({620, 400});
    KeyButton(p, "ConfirmButton", "green", TextType::Dialog_Confirm_Confirm, {-135, row}, {220, 80});
    KeyButton(p, "CancelButton", "red", TextType::Dialog_Confirm_Cancel, {135, row}, {220, 80});
    return t;
}

}  // namespace

namespace EconomyDialogs {

void Build(MenuDialogs& self, DialogManager& manager, Adverts adverts) {
    const auto popIn = [](const char* element, float delay) {
        return DialogElementTween{.elementName = element,
                                  .start = {0, 0, 0},
                                  .end = {1, 1, 1},
                                  .tweenType = TweenType::Scale,
                                  .duration = 0.45f,
                                  .delay = delay,
                                  .easeType = eng::Ease::OutBack};
    };

    {
        Dialog& d = manager.AddDialog(Record(DialogTypes::HealthStore, self.Keep(HealthStoreTemplate()), 30));
        d.WithBackground = true;
        d.addCloseDialogToBackgroundAction = true;
        d.CloseButtonGOName = "CloseButton";
        for (const char* offer : {"Offer0", "Offer1", "Offer2"}) {
            d.dialogElementTweens.push_back(popIn(offer, 0.2f));
        }
    }
    {
        Dialog& d =
            manager.AddDialog(Record(DialogTypes::CoinStore, self.Keep(CoinStoreTemplate(adverts)), 30));
        d.WithBackground = true;
        d.addCloseDialogToBackgroundAction = true;
        d.CloseButtonGOName = "CloseButton";
        d.dialogElementTweens.push_back(popIn("Offer", 0.2f));
    }
    {
        Dialog& d = manager.AddDialog(Record(DialogTypes::dailyReward, self.Keep(DailyRewardTemplate()), 35));
        d.WithBackground = true;
        d.BackgroundTransparency = 70;
        // The claim brings the reward in; until then the box waits closed.
        d.dialogElementTweens.push_back(popIn("Rewards", 0.6f));
    }
    {
        Dialog& d = manager.AddDialog(Record(DialogTypes::ConfirmDialog, self.Keep(ConfirmTemplate()), 50));
        d.WithBackground = true;
        d.ConfirmButtonGOName = "ConfirmButton";
        d.CancelButtonGOName = "CancelButton";
    }
    {
        Dialog& d = manager.AddDialog(Record(
            DialogTypes::notEnoughCoins,
            self.Keep(NoticeTemplate("NotEnoughCoins", "UI/ic_coins_pile", TextType::Dialog_NotEnoughCoin)),
            55));
        d.WithBackground = true;
        d.ConfirmButtonGOName = "ConfirmButton";
        d.OpenSFX = "sounds/not_enough_coins.ogg";
    }
    {
        Dialog& d = manager.AddDialog(Record(DialogTypes::errorDialog, self.Keep(NotStoredTemplate()), 60));
        d.WithBackground = true;
        d.ConfirmButtonGOName = "ConfirmButton";
        Dialog* record = &d;
        d.OnDialogOpened.add([record] {
            const std::string shown = WriteFailureNotice::TextFor(WriteFailureNotice::LastProblem());
            eng::Node& panel = *record->_instantiatedGO->find("Panel");
            for (const char* name : {"DiskFull", "ReadOnly", "Other"}) {
                panel.find(name)->setActive(name == shown);
            }
        });
    }
}

}  // namespace EconomyDialogs
