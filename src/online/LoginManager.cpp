// The introduction's steps and Tolmek's animations.
#include "online/LoginManager.h"

#include "data/NicknameRule.h"
#include "data/ORMLayer.h"
#include "data/Player.h"
#include "match/GameplayManager.h"
#include "platform/render/Label.h"
#include "platform/render/SkeletonAnimation.h"
#include "platform/scene/Node.h"
#include "platform/ui/TextInput.h"
#include "shell/changeScene.h"

namespace {
// The name of the delayed call back to idle. Scheduling and cancelling must use the same one, or
// an earlier call would survive a new talk.
constexpr const char* kTolmekWaits = "TolmekWaits";
}  // namespace

void LoginManager::start() {
    if (userNameInput)
        userNameInput->onChange.add([this](const std::string&) { TextChanged(); });
    loginState = LoginState::EnteringUserName;
    AdaptState();
    TolmekTalks();
}

std::string LoginManager::TypedName() const {
    return userNameInput ? userNameInput->text : std::string();
}

// The button's own active state is the record of whether Next is allowed, so CheckNextBtn must run
// before this is asked. Without a button the answer is no.
bool LoginManager::NextShown() const {
    return nextBtn && nextBtn->activeSelf();
}

void LoginManager::TextChanged() {
    CheckNextBtn();
}

void LoginManager::CheckNextBtn() {
    // Counts code points, not bytes: a Persian letter takes two bytes in UTF-8 but counts as one.
    const bool show = loginState == LoginState::EnteringUserName &&
                      eng::TextInput::codePointCount(TypedName()) >= NicknameRule::kShortest;
    if (nextBtn_EnteringUserNameState_Label)
        nextBtn_EnteringUserNameState_Label->node().setActive(show);
    if (nextBtn)
        nextBtn->setActive(show);
}

void LoginManager::NextBtnClicked() {
    // Checked afresh against the current text, so a press that comes while the name is too short
    // does nothing.
    CheckNextBtn();
    if (!NextShown())
        return;
    if (loginState == LoginState::EnteringUserName)
        loginState = LoginState::Done;
    AdaptState();
    TolmekTalks();
}

void LoginManager::AdaptState() {
    if (loginState == LoginState::EnteringUserName) {
        if (enterUserNameLabel)
            enterUserNameLabel->node().setActive(true);
        if (userNameInputParent)
            userNameInputParent->setActive(true);
    } else {
        // The name is saved before the scene change starts, while the input that holds it is still
        // there.
        SaveNickName();
        GoToNextScene();
    }
    // Once the state is Done this hides Next, so a second press stops in NextBtnClicked and does
    // not save or change the scene again.
    CheckNextBtn();
}

void LoginManager::SaveNickName() {
    // As typed: the player may well want spaces in a name.
    const std::string name = TypedName();
    // The name goes to two places, the stored data and the live player, and either may be absent.
    if (ORMLayer::instance)
        ORMLayer::instance->SetNickName(name);
    if (GameplayManager::instance) {
        if (Player* player = GameplayManager::instance->GetPlayer(PlayersSide::PlayerOne)) {
            player->userProfile.nickname = name;
            // Raised after the assignment, so listeners that read the profile find the new name.
            player->onNickNameChanged.raise();
        }
    }
}

void LoginManager::GoToNextScene() {
    if (changeScene)
        changeScene->OnClick();
}

void LoginManager::TolmekTalks() {
    // Drops the pending return to idle, so the three seconds count from the latest talk and an
    // older timer cannot cut it short.
    cancelInvoke(kTolmekWaits);
    FadeInAnimation("talking");
    invoke(kTolmekWaits, kBackToIdle, [this] { TolmekWaits(); });
}

void LoginManager::TolmekWaits() {
    // Also covers a direct call, after which the timer would otherwise start the idle animation
    // again.
    cancelInvoke(kTolmekWaits);
    FadeInAnimation("idle_PlayerOne");
}

void LoginManager::FadeInAnimation(const std::string& animName) {
    if (tolmekArmature)
        tolmekArmature->fadeIn(animName, kTalkFade);
}
