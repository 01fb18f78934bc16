// The tutorial's states, its scripted board play and the hand-over to a normal match.
#include "match/TutorialManager.h"

#include <stdexcept>
#include <string>

#include "battle/CastleObject.h"
#include "board/AIManager.h"
#include "board/BoardManager.h"
#include "board/BoardView.h"
#include "board/LineView.h"
#include "board/TouchManager.h"
#include "data/Player.h"
#include "match/GameplayManager.h"
#include "platform/core/Log.h"
#include "platform/input/TapArea.h"
#include "platform/render/Animator.h"
#include "platform/render/Label.h"
#include "platform/render/SkeletonAnimation.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Node.h"

namespace {

constexpr const char* kDisableAllTexts = "DisableAllTexts";
constexpr const char* kNextTutorial = "NextTutorial";
constexpr const char* kEnableGetClick = "EnableGetClick";
constexpr const char* kSetTextState = "SetTextState";
constexpr const char* kTutorialObjects = "TutorialObjects";
constexpr const char* kTutorialObjectsSecondPhase = "TutorialObjectsSecondPhase";
constexpr const char* kStaticTutorialStarted = "StaticTutorialStarted";
constexpr const char* kEnableFirstSoldier = "EnableFirstSoldier";
// The one delayed call that is also cancelled by its name, so invoke and cancelInvoke must use
// this same constant.
constexpr const char* kChangeTolmekAnimToWaiting = "ChangeTolmekAnimToWaiting";

// The box and lines the explanations point at.
const XY kFirstGround{1, 1};
// One side of one box. A line inside the board has two such names, one from each box it separates.
struct HintLine {
    XY coord;
    LineSide side;
};
const HintLine kFirstSoldierLines[] = {{{1, 1}, LineSide::Top}, {{2, 1}, LineSide::Left}};
const HintLine kThirdSoldierLines[] = {
    {{0, 0}, LineSide::Left}, {{0, 0}, LineSide::Top}, {{0, 1}, LineSide::Top}, {{1, 0}, LineSide::Left}};

// The state's number does three jobs: it is stepped by one to reach the next state, it indexes
// texts, and it is sent to the camera and background animators. Reordering the states therefore
// means reordering the texts and the animator conditions with them.
int Value(TutorialState state) {
    return static_cast<int>(state);
}

// The same line of the board, named from either of the two boxes that share it.
bool SameLine(XY a, LineSide sideA, XY b, LineSide sideB) {
    if (a == b && sideA == sideB) {
        return true;
    }
    // From here the names differ, and only the board can tell whether they meet. With no board,
    // nothing but an exact match counts.
    BoardManager* board = BoardManager::instance;
    if (board == nullptr) {
        return false;
    }
    // Steps across sideA to the box beyond it. The names agree when that box is b and sideB is the
    // side facing back: the Left line of one box is the opposite side of the box to its left. A
    // line on the board's rim has no neighbour, so only its exact name matches.
    std::optional<XY> neighbour = BoardManager::GetSpecificSideOfABox(board->GetBoardMatrix(), a, sideA);
    return neighbour && *neighbour == b && BoardManager::GetOppositeSideLineSide(sideA) == sideB;
}

}  // namespace

void TutorialManager::awake() {
    claimInstance(this, false);
}

void TutorialManager::onDestroy() {
    releaseInstance(this);
}

// Opens the tutorial, or puts its objects away when the match is a normal one. The animators are
// looked up before the first UpdateTutorial, which drives them, and the players are created before
// the overrides, which write into them.
void TutorialManager::StartTutorial() {
    GameplayManager* gameplay = GameplayManager::instance;
    if (gameplay == nullptr || !gameplay->IsInTutorialMode()) {
        Show(tutorialParent, false);
        Show(tutorialUIParent, false);
        // A tap area left enabled would go on taking taps in a normal match that has no
        // explanation to advance.
        if (managerCollider != nullptr) {
            managerCollider->setEnabled(false);
        }
        return;
    }
    // A script of the wrong length is only logged. IsUserTurn and FillNextLine check both
    // kScriptLength and the real size, so a short script stops at its last line instead of reading
    // past the end.
    if (static_cast<int>(staticBoardFillings.size()) != kScriptLength) {
        eng::Log::error("Tutorial: the script has ", staticBoardFillings.size(), " lines instead of ",
                        kScriptLength);
    }
    if (managerCollider != nullptr) {
        managerCollider->setEnabled(true);
    }
    Show(tutorialParent, true);
    Show(tutorialUIParent, true);
    ShowAll(tutorialCastles, true);
    ShowAll(realCastles, false);
    ShowAll(disableTheseOnStart, false);
    cameraAnimator = cameraObject != nullptr ? cameraObject->getComponent<eng::Animator>() : nullptr;
    backgroundAnimator =
        backgroundTexture != nullptr ? backgroundTexture->getComponent<eng::Animator>() : nullptr;
    tutorialState = TutorialState::Welcome;
    gameplay->InitializePlayers();
    UpdateTutorial();
    // False leaves the castle objects' current health alone for now; the Enemy state repeats both
    // overrides with true.
    OverWritePlayerOne(false);
    OverWritePlayerTwo(false);
    OverWriteLastActionColor();
}

// --- players ------------------------------------------------------------------------------------------

void TutorialManager::OverWritePlayerOne(bool alsoCastleObject) {
    OverWritePlayer(PlayersSide::PlayerOne, 100, alsoCastleObject);
}

void TutorialManager::OverWritePlayerTwo(bool alsoCastleObject) {
    // 40 health against the local player's 100. The computer opponent is switched to its tutorial
    // mode here too, so that happens at the start and again in the Enemy state.
    OverWritePlayer(PlayersSide::PlayerTwo, 40, alsoCastleObject);
    if (AIManager::instance != nullptr) {
        AIManager::instance->GoToTutorialMode();
    }
}

// Writes the tutorial's castle health and army over the side's profile in memory. Only PlayerTwo
// is renamed; the local player keeps their own nickname. Without a controller or a player for the
// side nothing changes.
void TutorialManager::OverWritePlayer(PlayersSide side, int castleHealth, bool alsoCastleObject) {
    Player* player =
        GameplayManager::instance != nullptr ? GameplayManager::instance->GetPlayer(side) : nullptr;
    if (player == nullptr) {
        return;
    }
    UserProfile& profile = player->userProfile;
    profile.castle.health = castleHealth;
    // The profile and the castle in the scene hold separate health values. Both are written before
    // CastleHealthChanged, so whatever reacts to it reads matching numbers.
    if (alsoCastleObject && profile.castleObject != nullptr) {
        profile.castleObject->currentHealth = static_cast<float>(castleHealth);
    }
    player->CastleHealthChanged();
    if (side == PlayersSide::PlayerOne) {
        profile.armyType = ArmyType::ParsArmy;
    } else {
        profile.armyType = ArmyType::Vikings;
        profile.nickname = "Bad Guy";
        player->onNickNameChanged.raise();
    }
}

void TutorialManager::OverWriteLastActionColor() {
    BoardManager* board = BoardManager::instance;
    GameplayManager* gameplay = GameplayManager::instance;
    if (board == nullptr || gameplay == nullptr) {
        return;
    }
    board->lastLineColorPlayerOne = gameplay->GetPlayerColor(PlayersSide::PlayerOne);
    board->lastLineColorPlayerTwo = gameplay->GetPlayerColor(PlayersSide::PlayerTwo);
}

// --- states ---------------------------------------------------------------------------------------------

void TutorialManager::NextTutorial() {
    // The last explanation stays for the rest of the match.
    if (tutorialState == TutorialState::ThirdSoldier) {
        return;
    }
    // Moves on by number, so the states must be numbered without gaps in the order they are
    // played. Taps and the timers in StateActions both come through here.
    tutorialState = static_cast<TutorialState>(Value(tutorialState) + 1);
    UpdateTutorial();
}

void TutorialManager::ScreenTapped() {
    // getClick is the shared gate for player input: this tap and LineClicked both obey it. States
    // that advance by a timer close it, since a tap as well as the timer would skip an
    // explanation.
    if (getClick) {
        NextTutorial();
    }
}

// Applies the current state: animators, text, mascot, then the state's own actions. Every change
// of tutorialState has to be followed by this call, or the picture stays at the old state.
void TutorialManager::UpdateTutorial() {
    if (cameraAnimator != nullptr) {
        cameraAnimator->setInteger("CameraState", Value(tutorialState));
    }
    if (backgroundAnimator != nullptr) {
        backgroundAnimator->setInteger("BackgroundState", Value(tutorialState));
    }
    // Learning starts with a blank screen; StateActions brings its text in one second later.
    if (tutorialState != TutorialState::Learning) {
        SetTextState();
    }
    ChangeTolmekAnimation(TolmekAnimation::Talking);
    StateActions();
}

// What each state shows, hides and schedules. Objects shown by one state are usually hidden by a
// later one, so a state cannot be removed without moving its clean-up.
void TutorialManager::StateActions() {
    switch (tutorialState) {
        case TutorialState::ThisIsYourArmy:
            Show(dimScreenThisIsYourArmy, true);
            break;
        case TutorialState::Duty:
            Show(dimScreenThisIsYourArmy, false);
            break;
        case TutorialState::Enemy:
            // The text goes after 2 s and the next state follows at 4 s, leaving 2 s without
            // words. Taps are closed for the whole time.
            invoke(kDisableAllTexts, 2, [this] { DisableAllTexts(); });
            getClick = false;
            Show(nextTutorialBtn, false);
            invoke(kNextTutorial, 4, [this] { NextTutorial(); });
            OverWritePlayerOne(true);
            OverWritePlayerTwo(true);
            break;
        case TutorialState::EnemyComeBack:
            Show(nextTutorialBtn, false);
            getClick = false;
            // The state changes at 1 s and taps open at 1.1 s, so getClick becomes true in the
            // state that follows, after that state's own actions have run.
            invoke(kEnableGetClick, 1.1, [this] { EnableGetClick(); });
            invoke(kNextTutorial, 1, [this] { NextTutorial(); });
            break;
        case TutorialState::Learning:
            Show(nextTutorialBtn, false);
            getClick = false;
            DisableAllTexts();
            // Times from entering the state: text and first swap of objects at 1 s, second swap at
            // 1.5 s, next state at 5 s. SetTextState reads the state when it fires, so it has to
            // fire before the next change.
            invoke(kSetTextState, 1, [this] { SetTextState(); });
            invoke(kTutorialObjects, 1, [this] {
                ShowAll(disableTheseOnToturialEnemyEnd, false);
                ShowAll(enableTheseOnTuturialEnemyEnd, true);
            });
            invoke(kTutorialObjectsSecondPhase, 1.5, [this] {
                ShowAll(disableTheseOnTuturialEnemyEndSecondPhase, false);
                ShowAll(enableTheseOnTuturialEnemyEndSecondPhase, true);
            });
            // Nothing in the later states turns the tap area on again.
            if (managerCollider != nullptr) {
                managerCollider->setEnabled(false);
            }
            invoke(kNextTutorial, 5, [this] { NextTutorial(); });
            break;
        case TutorialState::NeedGround:
            HighLightTheBox(kFirstGround);
            Show(firstGroundAndSoldierDim, true);
            invoke(kNextTutorial, 5, [this] { NextTutorial(); });
            break;
        case TutorialState::FirstLine:
            Show(firstGroundAndSoldierDim, false);
            StopHighLightingTheBox(kFirstGround);
            // Scripted play begins 1.5 s after the text appears. getClick opens at once, but
            // LineClicked still refuses lines until the script has a current step.
            invoke(kStaticTutorialStarted, 1.5, [this] { StaticTutorialStarted(); });
            getClick = true;
            Show(nextTutorialBtn, false);
            break;
        case TutorialState::NowAIPlays: {
            // The text stays for the opponent's minimum tutorial delay, or 1 s when there is no
            // AIManager.
            float delay = AIManager::instance != nullptr
                              ? AIManager::instance->AIReactiinMinimumDelay_TutorialMode
                              : 1.0f;
            invoke(kDisableAllTexts, delay, [this] { DisableAllTexts(); });
            break;
        }
        case TutorialState::FirstSoldier:
            // Hides the next line to play while the soldier is explained; Prize shows it again.
            // Both calls use currentStaticStep, so the step must stay the same between them, and
            // closing getClick keeps the player from playing that line meanwhile.
            SetCurrentLineMeshShown(false);
            getClick = false;
            Show(nextTutorialBtn, false);
            // The dim comes in at 2 s and the state ends at 8 s, which leaves the soldier in view
            // for 6 s.
            invoke(kNextTutorial, 8, [this] { NextTutorial(); });
            invoke(kEnableFirstSoldier, 2, [this] { EnableFirstSoldier(); });
            break;
        case TutorialState::Prize:
            Show(firstGroundAndSoldierDim, false);
            SetCurrentLineMeshShown(true);
            getClick = true;
            break;
        case TutorialState::SecondSoldier:
            Show(secondSoldierDim, true);
            break;
        case TutorialState::ThirdSoldier:
            Show(thirdSoldierDim, true);
            break;
        default:
            break;
    }
}

// Shows only the label whose index is the state's number. A state with no label, or a null one,
// leaves the screen without text.
void TutorialManager::SetTextState() {
    DisableAllTexts();
    const size_t index = static_cast<size_t>(Value(tutorialState));
    if (index < texts.size() && texts[index] != nullptr) {
        texts[index]->node().setActive(true);
    }
}

void TutorialManager::DisableAllTexts() {
    // Clears the battle's texts as well, so one delayed call serves both the explanations and
    // BattleIsStarting.
    for (const auto* list : {&texts, &battleStartedTexts}) {
        for (eng::Label* label : *list) {
            if (label != nullptr) {
                label->node().setActive(false);
            }
        }
    }
}

void TutorialManager::EnableGetClick() {
    getClick = true;
    // The next button belongs to the explanations before scripted play; once a step is current,
    // the player advances by drawing lines.
    if (currentStaticStep < 0) {
        Show(nextTutorialBtn, true);
    }
}

void TutorialManager::EnableFirstSoldier() {
    Show(firstGroundAndSoldierDim, true);
    for (const HintLine& line : kFirstSoldierLines) {
        StopHighLightingLine(line.coord, line.side);
    }
}

void TutorialManager::ChangeTolmekAnimation(TolmekAnimation animation) {
    if (animation != TolmekAnimation::idle_PlayerOne && animation != TolmekAnimation::Talking) {
        throw std::out_of_range("animation: a TolmekAnimation is idle_PlayerOne (0) or Talking (1), got " +
                                std::to_string(static_cast<int>(animation)));
    }
    // Drops the return to idle still waiting from an earlier talk, which would otherwise cut the
    // new one short. Talking schedules a fresh return after mascotTalkDuration; idle schedules
    // nothing, so the chain ends there.
    cancelInvoke(kChangeTolmekAnimToWaiting);
    if (animation == TolmekAnimation::Talking) {
        invoke(kChangeTolmekAnimToWaiting, mascotTalkDuration,
               [this] { ChangeTolmekAnimation(TolmekAnimation::idle_PlayerOne); });
    }
    if (tolmekArmature != nullptr) {
        tolmekArmature->fadeIn(animation == TolmekAnimation::Talking ? "talking" : "idle_PlayerOne",
                               mascotFadeDuration, 1);
    }
}

// --- scripted play --------------------------------------------------------------------------------------

bool TutorialManager::IsUserTurn() const {
    // Goes by the script's owner for the current step, not by the controller's turn. It is false
    // before the script starts and after its last line.
    return currentStaticStep >= 0 && currentStaticStep < kScriptLength &&
           currentStaticStep < static_cast<int>(staticBoardFillings.size()) &&
           staticBoardFillings[static_cast<size_t>(currentStaticStep)].owner == PlayersSide::PlayerOne;
}

PlayersSide TutorialManager::GetPlayerTurn() const {
    return GameplayManager::instance != nullptr ? GameplayManager::instance->GetCurrentPlayerSide()
                                                : PlayersSide::PlayerOne;
}

void TutorialManager::StaticTutorialStarted() {
    currentStaticStep = 0;
    HighLightCurrentLine();
    if (TouchManager::instance != nullptr) {
        TouchManager::instance->latestHoveredGO = nullptr;
    }
}

// Accepts only the line the script expects next, under either of its two names; any other tap is
// ignored without a message. FillNextLine then plays the line under the script's own name.
void TutorialManager::LineClicked(XY coords, LineSide lineSide) {
    if (!IsUserTurn() || !getClick) {
        return;
    }
    const StaticBoardFilling& step = staticBoardFillings[static_cast<size_t>(currentStaticStep)];
    if (!SameLine(coords, lineSide, step.coord, step.lineSide)) {
        return;
    }
    // A tap while the turn is still passing to the player (or with a dialog over the board) would be
    // refused by the board; it waits for the player's real turn instead.
    GameplayManager* gameplay = GameplayManager::instance;
    if (gameplay == nullptr || gameplay->gameState != GameState::BoardPlay ||
        gameplay->GetCurrentPlayerSide() != PlayersSide::PlayerOne ||
        gameplay->scene().ActiveDialogCount() > 0) {
        return;
    }
    FillNextLine();
}

// Plays the current scripted line for whichever side owns it, then advances the step and the
// explanations tied to it. It checks neither getClick nor the owner; LineClicked does that for the
// player's taps.
void TutorialManager::FillNextLine() {
    BoardManager* board = BoardManager::instance;
    if (board == nullptr || currentStaticStep < 0 || currentStaticStep >= kScriptLength ||
        currentStaticStep >= static_cast<int>(staticBoardFillings.size())) {
        return;
    }
    // A copy, so the check after the board call looks at the very line that was sent, whatever
    // that call changes.
    const StaticBoardFilling step = staticBoardFillings[static_cast<size_t>(currentStaticStep)];
    StopHighLightingCurrentLine();
    board->LineClicked(step.coord, step.lineSide, GetPlayerTurn(), true);
    // The script moves on only with the board: a refused line stays the step to play.
    Box* box = board->GetBox(step.coord);
    if (box == nullptr || !box->IsSideFilledPhysically(step.lineSide)) {
        eng::Log::warning("Tutorial: the board did not take scripted line ", currentStaticStep, " (",
                          step.coord.x, ", ", step.coord.y, ") side ", static_cast<int>(step.lineSide));
        // The highlight was removed before the board was asked, so a refused line gets it back and
        // the player can try again.
        if (IsUserTurn()) {
            HighLightCurrentLine();
        }
        return;
    }
    // From here currentStaticStep is both the number of lines played and the index of the next
    // one.
    currentStaticStep += 1;
    // Only the player's lines are highlighted; the opponent's are played without a hint.
    if (IsUserTurn()) {
        HighLightCurrentLine();
    }
    switch (currentStaticStep) {
        case 1:
        case 2:
        case 4:
        case 5:
        case 15:
        case 17:
            // Steps the state directly, without NextTutorial's stop at ThirdSoldier, so these six
            // cases together with the timers must not run past the last state. Changing the
            // script's length or order means changing these numbers too.
            tutorialState = static_cast<TutorialState>(Value(tutorialState) + 1);
            UpdateTutorial();
            break;
        case 3:
        case 6:
        case 16:
        case 18:
            DisableAllTexts();
            break;
        default:
            break;
    }
    // Removes the hints of the soldier just completed, at the same counts that clear its text.
    if (currentStaticStep == 6) {
        for (const HintLine& line : kFirstSoldierLines) {
            StopHighLightingLine(line.coord, line.side);
        }
    } else if (currentStaticStep == 16) {
        Show(secondSoldierDim, false);
    } else if (currentStaticStep == 18) {
        for (const HintLine& line : kThirdSoldierLines) {
            StopHighLightingLine(line.coord, line.side);
        }
        Show(thirdSoldierDim, false);
    }
}

// Shows the first battle text and lets the mascot talk; the text is cleared after 4 s. With no
// battle text set, the mascot still talks.
void TutorialManager::BattleIsStarting() {
    if (!battleStartedTexts.empty() && battleStartedTexts[0] != nullptr) {
        battleStartedTexts[0]->node().setActive(true);
    }
    ChangeTolmekAnimation(TolmekAnimation::Talking);
    invoke(kDisableAllTexts, 4, [this] { DisableAllTexts(); });
}

// --- hints ----------------------------------------------------------------------------------------------

void TutorialManager::HighLightCurrentLine() {
    // Before the script starts the step is negative, and after the last line it equals the size;
    // neither has a line to highlight.
    if (currentStaticStep < 0 || currentStaticStep >= static_cast<int>(staticBoardFillings.size())) {
        return;
    }
    const StaticBoardFilling& step = staticBoardFillings[static_cast<size_t>(currentStaticStep)];
    if (BoardView::instance != nullptr) {
        BoardView::instance->HighLightLine(step.coord, step.lineSide);
    }
}

void TutorialManager::StopHighLightingCurrentLine() {
    if (currentStaticStep < 0 || currentStaticStep >= static_cast<int>(staticBoardFillings.size())) {
        return;
    }
    const StaticBoardFilling& step = staticBoardFillings[static_cast<size_t>(currentStaticStep)];
    StopHighLightingLine(step.coord, step.lineSide);
}

void TutorialManager::StopHighLightingLine(XY coord, LineSide side) {
    if (BoardView::instance != nullptr) {
        BoardView::instance->StopHighLightLine(coord, side);
    }
}

void TutorialManager::HighLightTheBox(XY coord) {
    if (BoardView::instance != nullptr) {
        BoardView::instance->HighLightBox(coord);
    }
}

void TutorialManager::StopHighLightingTheBox(XY coord) {
    if (BoardView::instance != nullptr) {
        BoardView::instance->StopHighLightBox(coord);
    }
}

// Shows or hides the current step's line together with its shadow, leaving the board's own state
// untouched. A line with no view, or a missing sprite, is passed over.
void TutorialManager::SetCurrentLineMeshShown(bool shown) {
    if (BoardView::instance == nullptr || currentStaticStep < 0 ||
        currentStaticStep >= static_cast<int>(staticBoardFillings.size())) {
        return;
    }
    const StaticBoardFilling& step = staticBoardFillings[static_cast<size_t>(currentStaticStep)];
    if (LineView* view = BoardView::instance->DisplayedLineView(step.coord, step.lineSide)) {
        for (eng::Sprite* sprite : {view->meshRenderer, view->shadowMeshRenderer}) {
            if (sprite != nullptr) {
                sprite->node().setActive(shown);
            }
        }
    }
}

// --- objects --------------------------------------------------------------------------------------------

void TutorialManager::Show(eng::Node* node, bool shown) {
    // Nodes the scene has not linked are skipped, so callers need no null checks of their own.
    if (node != nullptr) {
        node->setActive(shown);
    }
}

void TutorialManager::ShowAll(const std::vector<eng::Node*>& nodes, bool shown) {
    for (eng::Node* node : nodes) {
        Show(node, shown);
    }
}
