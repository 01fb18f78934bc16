// The match scene's free-play parts: the banner naming whose turn it is (two players on one device), the
// demo's hint and its way out on any tap or key, the demo's computer for the left side, and the result
// panel naming the winner.
#pragma once

#include <string>

#include "platform/core/Connection.h"
#include "platform/scene/Component.h"

class AIManager;
namespace eng {
class Label;
class Node;
}  // namespace eng

class FreePlayHud : public eng::Component {
public:
    static constexpr double kDemoNextMatchDelay = 4;  // seconds the demo's result stays up

    // Set by the scene.
    eng::Label* banner = nullptr;        // "<name> to play"; empty outside pass and play and a friend's match
    eng::Label* reconnecting = nullptr;  // a friend's match while the server's answers are lost
    eng::Node* resultPanel = nullptr;    // hidden until the result
    eng::Label* resultText = nullptr;
    AIManager* demoPlayerOne = nullptr;  // the demo's left computer, lent to the match while it lives

    void start() override;
    void update() override;

    // Shows the words and, in the demo, plays the next match after a pause.
    void ShowResult(const std::string& text);
    // Back to the main menu (the result's button, or any tap or key in the demo).
    void LeaveToMenu();

private:
    bool IsDemo() const;
    eng::Connection computerLink_;
    bool leaving_ = false;
};
