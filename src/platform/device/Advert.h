// Our own adverts layer: one advert unit that "loads" after a short delay and, when shown, puts a
// full-screen overlay over everything with a count-down; the reward is reported only when the count-down
// ran to its end, never when the viewer closes the advert early.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/scene/Component.h"

namespace eng {

class Label;
class Node;

// The options of a load request (built once by the caller and reused).
struct AdRequest {
    std::vector<std::string> keywords;
};

// What a rewarded advert reports once it was watched to its end.
struct AdReward {
    std::string type;
    double amount = 0;
};

class Advert : public Component {
public:
    enum class State { NotLoaded, Loading, Loaded, Showing };

    // Once per run, before any load: the application's advert account. Loads fail until it is set.
    static void initialize(const std::string& accountId);
    static const std::string& accountId();

    // Settings.
    std::string unitId;         // loads fail while it is empty
    double loadSeconds = 1.5;   // real seconds from load() to loaded
    int countDownSeconds = 15;  // real seconds the advert runs
    bool rewarded = true;       // false: no reward is ever reported (an advert between screens)
    AdReward reward{"coins", 0};
    // The presentation, set by the scene: the overlay shown while showing, the count-down's label
    // (whole seconds left) and the close button's node (its Button's clicks close the advert).
    Node* overlay = nullptr;
    Label* countDownLabel = nullptr;
    Node* closeButton = nullptr;

    Event<> onAdLoaded;
    Event<const std::string&> onAdFailedToLoad;  // the reason
    Event<> onAdOpening;
    Event<const AdReward&> onUserEarnedReward;
    Event<> onAdClosed;

    State state() const { return state_; }
    bool isLoaded() const { return state_ == State::Loaded; }
    // Starts loading; ignored while loading, loaded or showing. Fails (reported after the delay as a real
    // service would) without an account, a unit identifier or a network.
    void load(const AdRequest& request);
    // Shows a loaded advert; false (and nothing happens) when it is not loaded.
    bool show();
    // The viewer's close (the close button, or the back key while it shows): ends the advert now; the
    // reward was reported only if the count-down had ended. The advert's node should update before the
    // scene (a node kept across scenes does), so that the back key reaches nothing behind it.
    void close();
    // Whole seconds left of the count-down while showing (rounded up), else 0.
    int secondsLeft() const;

    void start() override;
    void update() override;

private:
    void finishLoading();
    void showCountDown();
    void hideOverlay();

    State state_ = State::NotLoaded;
    double left_ = 0;
    int shownSeconds_ = -1;
    bool buttonWired_ = false;
};

}  // namespace eng
