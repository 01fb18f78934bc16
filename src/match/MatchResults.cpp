// The results and rewards of a finished match.
#include "match/MatchResults.h"

#include <algorithm>
#include <cmath>

#include "battle/CastleObject.h"
#include "data/DataOutOfRange.h"
#include "data/FreePlayStore.h"
#include "data/ORMLayer.h"
#include "data/SqlError.h"
#include "economy/EnergyManager.h"
#include "match/GameplayManager.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "shell/ADManager.h"
#include "shell/musicManager.h"
#include "ui/LanguageManager.h"
#include "ui/PersianShaper.h"
#include "ui/TextWithNumbers.h"

namespace {

// Settles a finished match: how it was decided, what it pays, what is stored and which result is
// shown. BattleFinished records the decision, then hands over to one of two routines, one for free
// play and one for the main game. The main-game routine first changes the profile in memory, then
// writes it once and waits for the player's retry while that write fails, and after that opens the
// win or lose dialog. Confirming the dialog leads on to the main menu, sometimes by way of an
// advert. The match itself is read through the GameplayManager behind gameplay_, while the
// pending-save fields let an unfinished write be tried again on quitting.
constexpr int kLevelZeroWin = 80;
constexpr float kCoinGrowth = 1.2f;  // the win grows by a fifth per level
constexpr const char* kMainMenu = "mainMenu";

}  // namespace

// Exact halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4, where std::round would
// give 3 and 4. The coin amounts depend on this at their ties.
float MatchResults::RoundHalfToEven(float value) {
    float lower = std::floor(value);
    float fraction = value - lower;
    if (fraction > 0.5f) {
        return lower + 1;
    }
    if (fraction < 0.5f) {
        return lower;
    }
    // Only an exact half gets here. An even lower neighbour is kept; an odd one moves up to the
    // even number above it.
    return std::fmod(lower, 2.0f) == 0 ? lower : lower + 1;
}

// Coins for a win, in multiples of ten. With a start value of 100, level 1 gives v = 12 and so 120
// coins, level 2 gives 14.4 and 140, level 3 gives 17.28 and 170. Level 0 and below skip the
// formula and the start value.
int MatchResults::WinCoinAmount(int level, int coinGiftStartValue) {
    if (level <= 0) {
        return kLevelZeroWin;
    }
    // The growth factor is a float widened to double for the power, then narrowed back.
    auto p = static_cast<float>(std::pow(static_cast<double>(kCoinGrowth), static_cast<double>(level - 1)));
    float v = ((p * kCoinGrowth) * static_cast<float>(coinGiftStartValue)) / 10.0f;  // single precision
    return 10 * static_cast<int>(RoundHalfToEven(v));
}

// About a quarter of the win, again in tens. The integer division drops the remainder before the
// rounding: 170 / 4 is 42, then 4.2, then 40 coins. A win of 140 gives 35, then the tie 3.5, which
// goes to the even 4 and also pays 40.
int MatchResults::LossCoinAmount(int winAmount) {
    float tenths = static_cast<float>(winAmount / 4) / 10.0f;
    return 10 * static_cast<int>(RoundHalfToEven(tenths));
}

Player* MatchResults::PlayerOne() const {
    return gameplay_.GetPlayer(PlayersSide::PlayerOne);
}

// A plain function that returns one of two routines, not a coroutine itself, so the decision is
// recorded during the call, before any waiting and before rewards change the profile.
eng::Routine MatchResults::BattleFinished(PlayersSide winnerSide, bool fromResignMode) {
    GameplayManager& g = gameplay_;
    RecordDecision(fromResignMode);
    if (g.freePlay) {
        return FreePlayFinished(winnerSide, fromResignMode);
    }
    return MainGameFinished(winnerSide, fromResignMode);
}

// Fills a name into a translated line. In Persian the whole line goes through Compose; in any
// other language the template is filled as it stands.
std::string MatchResults::WithName(TextType key, const std::string& name) {
    LanguageManager& language = LanguageManager::Get();
    if (language.GetCurrentLanguage() == Languages::Persian) {
        return TextWithNumbers::Compose(key, {name});
    }
    // An English line stays left to right; only a Persian name in it is shaped, as a run of its own.
    return TextWithNumbers::Fill(language.GetLanguageText(key).text, {PersianShaper::Shape(name)});
}

// A draw needs a free-play match without a battle, equal box counts and no resignation. The winner
// side passed around at the end of a match says nothing about a draw, so callers must ask here
// before they use it.
bool MatchResults::FreePlayDrawn(bool fromResignMode) const {
    const GameplayManager& g = gameplay_;
    return !fromResignMode && g.freePlay && !g.freePlay->battle &&
           g.stats.closedBoxes[0] == g.stats.closedBoxes[1];
}

// The friend check comes first because the server's result outranks the local box count. If
// building the text throws out_of_range, the bare name of the winner is shown, so the result
// screen still has something to say.
std::string MatchResults::FreePlayResultText(PlayersSide winnerSide, bool fromResignMode) const {
    try {
        if (gameplay_.IsFriendMatch()) {
            return FriendResultText(winnerSide);
        }
        if (FreePlayDrawn(fromResignMode)) {
            return TextWithNumbers::Compose(TextType::FreePlay_Draw, {});
        }
        return WithName(TextType::FreePlay_Wins, gameplay_.NameOf(winnerSide));
    } catch (const std::out_of_range& e) {
        eng::Log::error("free play: ", e.what());
        return gameplay_.NameOf(winnerSide);
    }
}

// The server's word on a friend match: who won, and how (the boxes, or the other one resigned or left);
// an abandoned match names no winner.
std::string MatchResults::FriendResultText(PlayersSide winnerSide) const {
    // Dereferenced without a check: call this only when IsFriendMatch() holds.
    const GameplayManager::FriendMatchInfo& info = *gameplay_.friendMatch;
    if (info.reason == "abandoned") {
        return TextWithNumbers::Compose(TextType::Friend_Abandoned, {});
    }
    std::string text = WithName(TextType::FreePlay_Wins, gameplay_.NameOf(winnerSide));
    const PlayersSide loser = OtherSide(winnerSide);
    if (info.reason == "resign") {
        text += "\n" + WithName(TextType::Friend_Resigned, gameplay_.NameOf(loser));
    } else if (info.reason == "away") {
        text += "\n" + WithName(TextType::Friend_WentAway, gameplay_.NameOf(loser));
    } else if (info.winner) {
        // The winner's boxes first, so that both players read the same line.
        const size_t first = static_cast<size_t>(ToIndex(winnerSide));
        // The counts are stored by side, so 1 - first picks the loser's. With boxes {7, 9} and
        // PlayerTwo as winner, first is 1 and the line gets 9, then 7.
        text += "\n" + TextWithNumbers::Compose(
                           TextType::Friend_Boxes,
                           {std::to_string(info.boxes[first]), std::to_string(info.boxes[1 - first])});
    }
    return text;
}

// Only the free-play statistics move; the demo counts nothing, the computer plays both sides, and a
// friend's match is counted by the account server.
void MatchResults::RecordFreePlay(PlayersSide winnerSide, bool fromResignMode) {
    const FreePlaySetup& setup = *gameplay_.freePlay;
    if (setup.opponent == FreePlayOpponent::Demo || setup.opponent == FreePlayOpponent::Friend ||
        ORMLayer::instance == nullptr) {
        return;
    }
    // The draw is tested first, since winnerSide still names a side when the boxes are equal. Won
    // and Lost are seen from PlayerOne.
    const FreePlayOutcome outcome = FreePlayDrawn(fromResignMode)          ? FreePlayOutcome::Drawn
                                    : winnerSide == PlayersSide::PlayerOne ? FreePlayOutcome::Won
                                                                           : FreePlayOutcome::Lost;
    try {
        // A failed write is logged and the match goes on to its result; unlike the main game's
        // rewards, this count is not tried again.
        FreePlayStore::RecordResult(ORMLayer::instance->connection(), setup.size, setup.opponent, outcome);
    } catch (const SqlError& error) {
        eng::Log::error("free play: the result was not counted: ", error.what());
    }
}

eng::Routine MatchResults::FreePlayFinished(PlayersSide winnerSide, bool fromResignMode) {
    GameplayManager& g = gameplay_;
    // Cleared so that GetGainedCoin and GetGainedXP don't still report the rewards of an earlier
    // main-game match.
    g.gainedCoin = 0;
    g.gainedXP = 0;
    RecordFreePlay(winnerSide, fromResignMode);
    if (fromResignMode) {
        co_await eng::WaitSeconds{kResignResultDelay};
    } else {
        // Without a resignation the result still waits for the next frame, so the dialog does not
        // open within the call that ended the match.
        co_await eng::NextFrame{};
    }
    g.scene().ShowFreePlayResult(FreePlayResultText(winnerSide, fromResignMode));
    g.PlaySound(g.winAudioClip);
}

eng::Routine MatchResults::MainGameFinished(PlayersSide winnerSide, bool fromResignMode) {
    GameplayManager& g = gameplay_;
    // Reset for each main-game match, while levelUpToAnnounce_ stays set until
    // TakeLevelUpToAnnounce collects it.
    levelReached_.reset();
    // Must come before UpdateXP: the coin amount depends on the level, and the match is paid at
    // the level it was played at, not at one its own XP has just reached.
    g.gainedCoin = CalculateGainedCoin(winnerSide, fromResignMode);
    g.gainedXP = CalculateGainedXP(winnerSide, fromResignMode);
    g.onGainedCoinChanged.raise();
    g.onGainedXPChanged.raise();

    const bool lost = winnerSide == PlayersSide::PlayerTwo;
    if (ORMLayer::instance != nullptr && PlayerOne() != nullptr) {
        UpdateCoin(g.gainedCoin, PlayersSide::PlayerOne);
        // Read before the XP is added, because a level-up shows only as a difference between the
        // two readings.
        const int levelBefore = PlayerOne()->GetLevel();
        UpdateXP(g.gainedXP, PlayersSide::PlayerOne);
        if (PlayerOne()->GetLevel() > levelBefore) {
            levelReached_ = PlayerOne()->GetLevel();
            levelUpToAnnounce_ = levelReached_;
        }
        AddTotalPlayedCount();
        AddMatchStatistics(winnerSide);
        // The sound switches may have been used in the pause menu since the profile was read for the
        // match: write the player's current choice, not the one from before the match.
        if (musicManager::instance != nullptr) {
            PlayerOne()->userProfile.musicVolume = musicManager::instance->MusicStatus;
            PlayerOne()->userProfile.sfxVolume = musicManager::instance->SFXStatus;
        }
        // The one write of the match's end. A failed write leaves the result in memory and asks the
        // player to retry; the match does not go on (or count as saved) until it is stored.
        bool asked = false;
        // The rewards were added to the in-memory profile before this loop, so a retry writes the
        // same values again and adds nothing twice.
        while (!SaveMatchEnd(lost)) {
            asked = true;
            // From here until a write succeeds, SavePendingBeforeQuit can store the result if the
            // game closes while the dialog waits. The life to take is kept beside it, since that
            // function has no winner to derive it from.
            pendingSave_ = true;
            pendingTakeLife_ = lost;
            // Cleared on each round; otherwise the confirmation of the previous attempt would end
            // the next wait at once.
            retryRequested_ = false;
            g.scene().ShowDialog(MatchDialog::SaveFailed);
            g.scene().ReplaceDialogConfirmedListeners(MatchDialog::SaveFailed,
                                                      [this](const std::string&) { retryRequested_ = true; });
            co_await eng::WaitUntil{[this] { return retryRequested_; }};
        }
        saveProblem_ = StorageProblem::None;
        pendingSave_ = false;
        if (asked) {
            g.scene().HideDialog(MatchDialog::SaveFailed);
        }
        // SaveMatchEnd was already given the lost life along with the profile, so EnergyManager is
        // told only after that write has succeeded. The branch without a database calls
        // ReduceOfflineEnergy instead.
        if (lost && EnergyManager::instance != nullptr) {
            EnergyManager::instance->LifeTakenOnDisk();
        }
    } else {
        eng::Log::info("Match results: no database, the rewards are not stored");
        if (lost && EnergyManager::instance != nullptr) {
            EnergyManager::instance->ReduceOfflineEnergy();
        }
    }

    if (fromResignMode) {
        co_await eng::WaitSeconds{kResignResultDelay};
    } else {
        co_await eng::NextFrame{};
    }

    MatchDialog dialog =
        winnerSide == PlayersSide::PlayerOne ? MatchDialog::WinDialog : MatchDialog::LooseDialog;
    // Shown first, because replacing the confirmed listeners works on the open dialog.
    g.scene().ShowDialog(dialog);
    // The record may be reused by a later match: one listener, never one per match.
    g.scene().ReplaceDialogConfirmedListeners(
        dialog, [this](const std::string& text) { WinLooseDialogConfirmed(text); });
    g.PlaySound(winnerSide == PlayersSide::PlayerTwo ? g.loseAudioClip : g.winAudioClip);
}

// Keeps how the match ended and both castles' health shares, with 0 for a side that has no player
// or castle. A resignation outranks the castles' state. Otherwise, health of 40 against 10 gives
// HealthShare, 40 against 0 gives CastleFell, and a missing castle gives None.
void MatchResults::RecordDecision(bool fromResignMode) {
    const CastleObject* castles[2] = {nullptr, nullptr};
    for (PlayersSide side : {PlayersSide::PlayerOne, PlayersSide::PlayerTwo}) {
        if (const Player* player = gameplay_.GetPlayer(side)) {
            castles[static_cast<size_t>(side)] = player->userProfile.castleObject;
        }
    }
    for (size_t i = 0; i < 2; ++i) {
        healthShares_[i] = castles[i] != nullptr ? castles[i]->healthShare() : 0;
    }
    if (fromResignMode) {
        decision_ = MatchDecision::Resigned;
    } else if (castles[0] == nullptr || castles[1] == nullptr) {
        decision_ = MatchDecision::None;
    } else if (castles[0]->currentHealth > 0 && castles[1]->currentHealth > 0) {
        decision_ = MatchDecision::HealthShare;
    } else {
        decision_ = MatchDecision::CastleFell;
    }
}

// Hands the level over once: a second call returns empty until another level-up is recorded.
std::optional<int> MatchResults::TakeLevelUpToAnnounce() {
    std::optional<int> level = levelUpToAnnounce_;
    levelUpToAnnounce_.reset();
    return level;
}

// Dereferences the database and PlayerOne unchecked, so both must exist. SqlError and
// DataOutOfRange become a false return with the cause in saveProblem_, which the caller clears
// after a success; other exceptions pass through.
bool MatchResults::SaveMatchEnd(bool takeLife) {
    try {
        ORMLayer::instance->SaveMatchEnd(PlayerOne()->userProfile, takeLife);
        return true;
    } catch (const SqlError& error) {
        saveProblem_ = StorageProblemOfSqlCode(error.code(), error.systemError());
        eng::Log::error("Match results could not be saved (", StorageProblemName(saveProblem_),
                        "): ", error.what(), "; kept in memory until a retry succeeds");
    } catch (const DataOutOfRange& error) {
        saveProblem_ = StorageProblem::Damaged;  // the profile row is gone
        eng::Log::error("Match results could not be saved: ", error.what());
    }
    return false;
}

void MatchResults::SavePendingBeforeQuit() {
    if (!pendingSave_ || ORMLayer::instance == nullptr || PlayerOne() == nullptr) {
        return;
    }
    // Cleared before the attempt, so a second call on the way out does nothing. There is a single
    // try here, as no dialog can ask for another.
    pendingSave_ = false;
    if (SaveMatchEnd(pendingTakeLife_)) {
        eng::Log::info("Match results: the result waiting for a retry was stored on the way out");
    } else {
        eng::Log::error("Match results: the result waiting for a retry is lost with the game");
    }
}

// Needs the level from before the match's XP is added. A resignation pays nothing to either side,
// and a missing player counts as level 0, so a win then pays 80 and a loss 20.
int MatchResults::CalculateGainedCoin(PlayersSide winnerSide, bool fromResignMode) const {
    if (fromResignMode) {
        return 0;
    }
    Player* player = PlayerOne();
    int level = player != nullptr ? player->GetLevel() : 0;
    int win = WinCoinAmount(level, gameplay_.CoinGiftStartValue);
    return winnerSide == PlayersSide::PlayerOne ? win : LossCoinAmount(win);
}

// More than a calculation: unless the match was resigned, it also sends the leaderboard score, so
// calling it twice for one match sends that score twice. XP is still given after a resignation.
int MatchResults::CalculateGainedXP(PlayersSide winnerSide, bool fromResignMode) {
    bool lost = winnerSide == PlayersSide::PlayerTwo;
    int amount = lost ? gameplay_.looserXPGiftAmount : gameplay_.winnerXPGiftAmount;
    int score = lost ? gameplay_.looserXPGiftAmountOnLeaderboard : gameplay_.winnerXPGiftAmountOnLeaderboard;
    if (!fromResignMode) {
        UpdateHighScoreOnServer(score, false);
    }
    return amount;
}

void MatchResults::UpdateCoin(int amount, PlayersSide side) {
    if (Player* player = gameplay_.GetPlayer(side)) {
        // The flag is false here and true in AddCoinToMainPlayer; the end of a match reaches the
        // database through SaveMatchEnd.
        player->UpdateCoin(amount, false);
    }
}

void MatchResults::UpdateXP(int amount, PlayersSide side) {
    if (Player* player = gameplay_.GetPlayer(side)) {
        player->UpdateXP(amount);
    }
}

void MatchResults::AddTotalPlayedCount() {
    if (Player* player = PlayerOne()) {
        player->AddTotalPlayedCount(false);
    }
}

// Changes the profile in memory only, so it must run before SaveMatchEnd for the match to be
// counted in the stored statistics.
void MatchResults::AddMatchStatistics(PlayersSide winnerSide) {
    Player* player = PlayerOne();
    if (player == nullptr) {
        return;
    }
    UserProfile& p = player->userProfile;
    const GameplayManager::MatchStats& stats = gameplay_.stats;
    (winnerSide == PlayersSide::PlayerOne ? p.totalWinedCount : p.totalLoosedCount) += 1;
    // A match's score is the number of boxes the player closed, as in the board game.
    const int score = stats.closedBoxes[static_cast<size_t>(ToIndex(PlayersSide::PlayerOne))];
    p.totalFilledBoxes += score;
    p.totalScore += score;
    p.maxScore = std::max(p.maxScore, score);
    // Measured from the start of board play to this call, so a battle in between counts as played
    // time.
    const double seconds = gameplay_.engine().clock().time() - stats.boardStartTime;
    // Rounds to the nearest second: 83.6 adds 84. A start time of 0 means board play never began,
    // and nothing is added.
    p.totalPlayedTime += stats.boardStartTime > 0 && seconds > 0 ? static_cast<int>(seconds + 0.5) : 0;
}

void MatchResults::UpdateHighScoreOnServer(int xp, bool alsoShowProggressDialog) {
    if (gameplay_.gameDownloadType == GameDownloadType::GooglePlay) {
        return;
    }
    // Fire and forget: no callbacks, nothing retried.
    CallUpdateUserProfile({{"fields", "dbox_score"}, {"values", std::to_string(xp)}}, {}, {},
                          alsoShowProggressDialog);
}

void MatchResults::CallUpdateUserProfile(std::vector<RequestFieldAndValue> requests, SuccessDelegate success,
                                         FailDelegate fail, bool alsoShowProggressDialog) {
    // When this hook is set it replaces the request through RegistrationManager. The return
    // matters, because the arguments have been moved away by then.
    if (callUpdateUserProfile) {
        callUpdateUserProfile(std::move(requests), std::move(success), std::move(fail),
                              alsoShowProggressDialog);
        return;
    }
    gameplay_.startRoutine(RegistrationManager::Get().CallUpdateUserProfile(
        std::move(requests), std::move(success), std::move(fail), alsoShowProggressDialog));
}

// The tutorial and the editions other than GooglePlay go straight to the menu. Otherwise the way
// to the menu is handed to the advert as a callback, so the scene change waits until that callback
// is called; with neither a hook nor an ADManager it runs at once.
void MatchResults::WinLooseDialogConfirmed(const std::string&) {
    if (gameplay_.showTutorial || gameplay_.gameDownloadType != GameDownloadType::GooglePlay) {
        LoadMainMenuFromResultScreen();
        return;
    }
    ResultScreenConfirmedDelegate toMainMenu = [this] { LoadMainMenuFromResultScreen(); };
    if (showGameFinishAD) {
        showGameFinishAD(toMainMenu);
    } else if (ADManager::instance != nullptr) {
        ADManager::instance->ShowGameFinishAD(std::move(toMainMenu));
    } else {
        toMainMenu();
    }
}

void MatchResults::LoadMainMenuFromResultScreen() {
    // Done before the scene change, while showTutorial still tells that the finished match was the
    // tutorial.
    if (gameplay_.showTutorial) {
        gameplay_.TutorialIsFinished();
    }
    GoToScene(kMainMenu);
}

// Tries the ways to a scene in order: the hook, the match scene's own, then the engine's
// registered scenes. The second one does its work inside the condition, which is why its branch is
// empty. The music is asked to follow in each case, even after the warning.
void MatchResults::GoToScene(const std::string& sceneName) {
    eng::Log::info("Going To Scene : ", sceneName);
    if (loadSceneWithLoadingScreen) {
        loadSceneWithLoadingScreen(sceneName);
    } else if (gameplay_.scene().GoToScene(sceneName)) {
        // the match scene's own way there (its loading screen)
    } else if (gameplay_.engine().scenes().hasScene(sceneName)) {
        gameplay_.engine().scenes().loadScene(sceneName);
    } else {
        eng::Log::warning("GoToScene: no scene named \"", sceneName, "\" is registered");
    }
    if (changeSceneMusicIfNeeded) {
        changeSceneMusicIfNeeded(sceneName);
    } else if (musicManager::instance != nullptr) {
        musicManager::instance->changeSceneMusicIfNeeded(sceneName);
    }
}

void MatchResults::AddCoinToMainPlayer(int val) {
    if (Player* player = PlayerOne()) {
        player->UpdateCoin(val, true);
    } else if (ORMLayer::instance != nullptr) {
        // No match set up yet: the coins still reach the profile.
        ORMLayer::instance->UpdateCoin(val);
    }
    // Raised so that listeners hear of the new coins; gainedCoin itself keeps the value the last
    // match gave it.
    gameplay_.onGainedCoinChanged.raise();
}

// The new name reaches the database and the player only through the success callback, so a refused
// request leaves the stored nickname as it was.
void MatchResults::UpdateUserNameOnServerAndDB(const std::string& newName,
                                               SuccessDelegate extraSuccessDelegate,
                                               FailDelegate extraFailDelegate) {
    gameplay_.newNickName = newName;
    // The confirmed name is the one this request sent, even if another change was started meanwhile.
    SuccessDelegate success = [this, newName](const std::string& text) {
        gameplay_.newNickName = newName;
        SuccessUpdatingUserNameOnServer(text);
    };
    // Appended after the handler above, which puts the new name in place.
    success += extraSuccessDelegate;
    CallUpdateUserProfile({{"fields", "user_name"}, {"values", newName}}, std::move(success),
                          std::move(extraFailDelegate), true);
}

// Takes the name from newNickName, not from the server's text, so that field must be set before
// the call. The database and the player in memory are updated independently, as either may be
// absent.
void MatchResults::SuccessUpdatingUserNameOnServer(const std::string&) {
    if (ORMLayer::instance != nullptr) {
        ORMLayer::instance->SetNickName(gameplay_.newNickName);
    }
    if (Player* player = PlayerOne()) {
        player->userProfile.nickname = gameplay_.newNickName;
        player->onNickNameChanged.raise();
    }
}
