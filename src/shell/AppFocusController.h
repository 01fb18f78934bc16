// The match scene's watch on the player leaving: back after more than 10 s away, or quitting the game
// during a match, loses the match as a resignation. The tutorial is never lost this way.
#pragma once

#include <cstdint>

#include "platform/core/Event.h"
#include "platform/scene/Component.h"

class AppFocusController : public eng::Component {
public:
    static constexpr int64_t kAllowedAwayTicks = 10LL * 10'000'000;  // 10 s in 100 ns ticks

    int64_t timeOfFocusLost = 0;  // local time when the focus went, 0 while it has not

    void awake() override;
    void onDestroy() override;

    void OnApplicationFocus(bool hasFocus);
    void OnApplicationQuit();

private:
    bool InTutorial() const;
    void LoseMatch();

    eng::ListenerId focusListener_ = 0;
    eng::ListenerId quitListener_ = 0;
};
