// The adverts' overlays and settings.
#include "scenes/AdvertOverlay.h"

#include <string>

#include "platform/device/Advert.h"
#include "platform/input/TapArea.h"
#include "platform/render/Canvas.h"
#include "platform/render/Label.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Node.h"
#include "platform/ui/FocusScope.h"
#include "scenes/UiKit.h"
#include "shell/ADManager.h"

using namespace ui_kit;

namespace {

constexpr int kOverlayOrder = 100;  // over every dialog of every scene
const eng::Color kParchment = eng::Color::fromBytes(0xF3, 0xE3, 0xC3);
const eng::Color kBrown = eng::Color::fromBytes(0x5A, 0x3A, 0x1E);

// One advert's overlay: a dimmed screen that takes every tap, our own poster in a frame, the count-down
// and the close button; a rewarded advert also shows what it pays.
eng::Node& Overlay(eng::Node& parent, const std::string& name, const std::string& poster, bool rewarded,
                   eng::Advert& advert) {
    eng::Node& overlay = parent.createChild(name);
    overlay.addComponent<eng::Canvas>().sortingOrder = kOverlayOrder;
    // The picture is centred on the middle of the 1280 x 720 layout and so reaches every edge. Its
    // tap area has no click handler: it is there to keep taps from what lies underneath.
    eng::Node& dim = PictureChild(overlay, "Blocker", "", {1280, 720}, {640, 360}, 0);
    dim.getComponent<eng::Sprite>()->color = eng::Color(0.04f, 0.03f, 0.02f, 0.94f);
    dim.addComponent<eng::TapArea>().size = {1280, 720};

    // Frame, mat and poster share one centre, and their sizes make the borders: (1048 - 1036) / 2
    // leaves 6 of brown, (1036 - 1020) / 2 leaves 8 of parchment. The heights give the same, so
    // change the three together.
    PictureChild(overlay, "PosterFrame", "", {1048, 592}, {640, 372}, 1).getComponent<eng::Sprite>()->color =
        kBrown;
    PictureChild(overlay, "PosterMat", "", {1036, 580}, {640, 372}, 2).getComponent<eng::Sprite>()->color =
        kParchment;
    PictureChild(overlay, "Poster", poster, {1020, 564}, {640, 372}, 3);
    PictureChild(overlay, "Logo", "UI/gameLogo", {210, 210}, {250, 210}, 4);
    PictureChild(overlay, "AdvertBadge", "UI/ic_advert", {56, 56}, {150, 40}, 4);

    eng::Node& countDown =
        PictureChild(overlay, "CountDown", "Dialogs/button_round_normal", {76, 76}, {1096, 40}, 4);
    PictureChild(countDown, "Timer", "UI/ic_timer", {30, 30}, {-22, -22}, 5);
    eng::Label& seconds = Text(countDown, "Seconds", "", 34, {2, -2}, eng::Color::white(), 6);
    seconds.font = "Bold";
    seconds.outlineColor = kOutline;
    seconds.outlineWidth = 2;
    // The label starts empty and the advert keeps a plain pointer to it, as it does to the close
    // button and the overlay, so these nodes must not be destroyed while the advert uses them.
    advert.countDownLabel = &seconds;

    advert.closeButton = &ButtonChild(overlay, "CloseButton", "Dialogs/closeButton", {72, 72}, {1190, 40}, 4);
    // Over everything while it shows: the keys' focus stays on its close button, which the back key presses.
    auto& keys = overlay.addComponent<eng::FocusScope>();
    // Both entries name the button by its node name, so renaming the button means changing them
    // too.
    keys.defaultFocus = "CloseButton";
    keys.backButton = "CloseButton";

    if (rewarded) {
        eng::Node& prize = PictureChild(overlay, "Reward", "UI/valueBoard", {240, 64}, {640, 690}, 4);
        PictureChild(prize, "Coin", "UI/ic_coin", {48, 48}, {-70, 0}, 5);
        // Built from the manager's constant, so the promised amount follows it: a value of 50
        // would read "+50".
        eng::Label& amount = Text(prize, "Amount", "+" + std::to_string(ADManager::kRewardedADCoins), 34,
                                  {22, -2}, eng::Color::white(), 6);
        amount.font = "Bold";
        amount.outlineColor = kOutline;
        amount.outlineWidth = 2;
    } else {
        PictureChild(overlay, "Play", "UI/ic_play", {64, 64}, {640, 690}, 4);
    }
    advert.overlay = &overlay;
    // Built complete but switched off; the advert holds the pointer needed to show it.
    overlay.setActive(false);
    return overlay;
}

}  // namespace

namespace AdvertOverlay {

// A second call returns before creating a node, so its parent is left untouched and the running
// manager stays where it was first put.
ADManager& Create(eng::Node& parent) {
    if (ADManager::instance != nullptr) {
        return *ADManager::instance;
    }
    eng::Node& node = parent.createChild("ADManager");
    auto& manager = node.addComponent<ADManager>();
    manager.advertAccountId = "dots-and-castles";
    manager.rewardedUnitId = "dots-and-castles/coin-store/rewarded";

    // The advert sits on the manager's node and its overlay on a child, so switching the overlay
    // off does not switch off the advert itself.
    auto& rewarded = node.addComponent<eng::Advert>();
    rewarded.loadSeconds = 1.5;
    rewarded.countDownSeconds = 15;
    Overlay(node, "RewardedAdvert", "UI/splash_2", true, rewarded);
    // Handed over last, when the advert already has its timings, overlay, label and close button.
    manager.rewardedAd = &rewarded;
    return manager;
}

}  // namespace AdvertOverlay
