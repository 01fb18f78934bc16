// The adverts layer: loading, showing, the count-down and the reward.
#include "platform/device/Advert.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/net/Reachability.h"
#include "platform/render/Label.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"

namespace eng {

namespace {
// Drives an advert through NotLoaded, Loading, Loaded and Showing, then back to NotLoaded. load()
// schedules finishLoading(), which settles the outcome; show() raises the overlay, and update()
// counts down until the time ends or the viewer closes it. Both endings go through hideOverlay().
// The account is one string shared by all adverts.
std::string& account() {
    static std::string id;
    return id;
}
}  // namespace

void Advert::initialize(const std::string& accountId) {
    account() = accountId;
}

const std::string& Advert::accountId() {
    return account();
}

void Advert::start() {
    // An advert shown before start() runs keeps its overlay.
    if (overlay != nullptr && state_ != State::Showing) {
        overlay->setActive(false);
    }
    // The flag keeps a repeated start() from adding a second click handler.
    if (closeButton != nullptr && !buttonWired_) {
        if (auto* button = closeButton->getComponent<Button>()) {
            button->onClick.add([this] { close(); });
            buttonWired_ = true;
        }
    }
}

void Advert::load(const AdRequest&) {
    if (state_ != State::NotLoaded) {
        return;
    }
    state_ = State::Loading;
    invokeRealTime("FinishLoading", loadSeconds, [this] { finishLoading(); });
}

void Advert::finishLoading() {
    std::string failure;
    // Conditions are tested when the delay ends, not in load(), so an account set meanwhile still
    // counts. The first one that fails gives the reason.
    if (account().empty()) {
        failure = "the adverts layer was not initialised with an account";
    } else if (unitId.empty()) {
        failure = "no advert unit identifier";
    } else if (!Reachability::networkAvailable()) {
        failure = "no network";
    }
    if (!failure.empty()) {
        // Set before the event, so a handler can call load() again at once.
        state_ = State::NotLoaded;
        onAdFailedToLoad.raise(failure);
        return;
    }
    state_ = State::Loaded;
    onAdLoaded.raise();
}

bool Advert::show() {
    if (state_ != State::Loaded) {
        return false;
    }
    state_ = State::Showing;
    left_ = countDownSeconds;
    // No count-down value from 0 up equals -1, so the label is written on the first showing even
    // if the number matches the last one.
    shownSeconds_ = -1;
    if (overlay != nullptr) {
        overlay->setActive(true);
    }
    showCountDown();
    onAdOpening.raise();
    return true;
}

void Advert::close() {
    if (state_ != State::Showing) {
        return;
    }
    hideOverlay();
}

int Advert::secondsLeft() const {
    // Rounds up, so 14.2 shows 15; the tiny subtraction stops a rounding error just above 15 from
    // showing 16.
    return state_ == State::Showing ? static_cast<int>(std::ceil(left_ - 1e-9)) : 0;
}

void Advert::update() {
    if (state_ != State::Showing) {
        return;
    }
    // The back key closes the advert (early: no reward) and goes no further than it.
    Input& input = Engine::current().input();
    if (input.backKeyPressed()) {
        input.consumeBackKey();
        close();
        return;
    }
    // Real time: a slowed or paused game does not stretch the advert.
    left_ -= Engine::current().clock().unscaledDeltaTime();
    if (left_ > 0) {
        showCountDown();
        return;
    }
    left_ = 0;
    if (rewarded) {
        // Raised before hideOverlay(), so listeners hear of the reward before onAdClosed.
        onUserEarnedReward.raise(reward);
    }
    hideOverlay();
}

void Advert::showCountDown() {
    const int seconds = secondsLeft();
    // The text is set only when the whole second changes, not every frame.
    if (countDownLabel != nullptr && seconds != shownSeconds_) {
        countDownLabel->text = std::to_string(seconds);
    }
    shownSeconds_ = seconds;
}

void Advert::hideOverlay() {
    // A shown advert is spent: the next showing needs a new load.
    state_ = State::NotLoaded;
    if (overlay != nullptr) {
        overlay->setActive(false);
    }
    onAdClosed.raise();
}

}  // namespace eng
