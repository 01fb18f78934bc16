// The first-run introduction: Tolmek greets the player, who types a nickname; Next appears once the name
// has more than two letters, and pressing it keeps the name on this device (nothing is sent to the
// account server) and moves on to the next scene.
#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace eng {
class Label;
class Node;
class SkeletonAnimation;
class TextInput;
}  // namespace eng
class changeScene;

enum class LoginState { EnteringUserName = 2, Done = 3 };

class LoginManager : public eng::Component {
public:
    static constexpr float kTalkFade = 0.5f;    // seconds
    static constexpr float kBackToIdle = 3.0f;  // seconds after the last step change

    // Scene settings.
    eng::Label* enterUserNameLabel = nullptr;
    eng::Label* userNumberLabel = nullptr;
    eng::TextInput* userNameInput = nullptr;  // the nickname input on userNumberLabel's node
    eng::Node* userNameInputParent = nullptr;
    eng::SkeletonAnimation* tolmekArmature = nullptr;
    eng::Node* nextBtn = nullptr;
    eng::Label* nextBtn_EnteringUserNameState_Label = nullptr;
    ::changeScene* changeScene = nullptr;  // the move to the next scene
    LoginState loginState = LoginState::EnteringUserName;

    void start() override;

    void TextChanged();
    void CheckNextBtn();
    void NextBtnClicked();
    void AdaptState();
    void SaveNickName();
    void GoToNextScene();
    void TolmekTalks();
    void TolmekWaits();
    void FadeInAnimation(const std::string& animName);

private:
    std::string TypedName() const;
    bool NextShown() const;
};
