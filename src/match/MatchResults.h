// The results of a finished match: the coin and XP rewards of the local player, the one profile write,
// the energy a loss costs, the win or lose dialog, the leaderboard post and the way back to the main
// menu; also coins added from outside a match and the nickname change sent to the account server.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/StorageProblem.h"
#include "match/MatchTypes.h"
#include "online/RegistrationManager.h"
#include "online/RequestDelegate.h"
#include "platform/core/Routine.h"
#include "ui/TextType.h"

class GameplayManager;
class Player;

// How the last match was decided, for the result screen to explain it.
enum class MatchDecision {
    None,         // no match has ended yet, or the battle had no castles (the headless simulator)
    CastleFell,   // a castle fell
    HealthShare,  // the last soldier fell with both castles standing: the larger share of health won
    Resigned,     // a resignation, a lost connection or leaving the application
};

// The reward rules of GameplayManager, kept apart from the match's turn logic. Every operation acts on
// the controller it was built for; GameplayManager forwards its own operations of the same names here.
// Without a database (the headless simulator) the rewards are computed and shown but nothing is stored.
class MatchResults {
public:
    using ResultScreenConfirmedDelegate = std::function<void()>;

    explicit MatchResults(GameplayManager& gameplay) : gameplay_(gameplay) {}
    MatchResults(const MatchResults&) = delete;
    MatchResults& operator=(const MatchResults&) = delete;

    // --- the parts of the game the results call; the scene wires them, each has a safe default ----------
    // The advert module's ShowGameFinishAD, which calls the delegate at once (no advert after a match).
    // Unset: ADManager's, when one runs.
    std::function<void(ResultScreenConfirmedDelegate)> showGameFinishAD;
    // Sends a profile update to the account server (requests, success, fail, alsoShowProggressDialog).
    // Unset: RegistrationManager's CallUpdateUserProfile, run as a routine of the match controller.
    std::function<void(std::vector<RequestFieldAndValue>, SuccessDelegate, FailDelegate, bool)>
        callUpdateUserProfile;
    // The scene loader with its loading screen. Unset: the match scene's GoToScene, else the engine
    // loads the scene directly.
    std::function<void(const std::string&)> loadSceneWithLoadingScreen;
    // The music player's changeSceneMusicIfNeeded(sceneName). Unset: musicManager's, when one runs.
    std::function<void(const std::string&)> changeSceneMusicIfNeeded;

    // --- coin rule (any CoinGiftStartValue) -------------------------------------------------------------
    // The win at a level: 80 at level 0; above it 10 x round(1.2^level x CoinGiftStartValue / 10), with
    // the power in double precision from the single-precision 1.2 and the rest in single precision.
    static int WinCoinAmount(int level, int coinGiftStartValue);
    // The loss for a win amount: 10 x round((win / 4 in integers) / 10).
    static int LossCoinAmount(int winAmount);
    // Nearest integer; an exact half goes to the even neighbour.
    static float RoundHalfToEven(float value);

    // --- the results routine and its steps ----------------------------------------------------------------
    // Started by GameplayManager::BattleFinished once the state is ShowingResults and the menus are hidden.
    eng::Routine BattleFinished(PlayersSide winnerSide, bool fromResignMode);
    int CalculateGainedCoin(PlayersSide winnerSide, bool fromResignMode) const;
    // Also posts the leaderboard score, except after a resignation.
    int CalculateGainedXP(PlayersSide winnerSide, bool fromResignMode);
    void UpdateCoin(int amount, PlayersSide side);
    void UpdateXP(int amount, PlayersSide side);
    void AddTotalPlayedCount();
    // In memory, for the one write: a win or a loss, the boxes the player closed (the match's score) and
    // the seconds from the start of board play to the result.
    void AddMatchStatistics(PlayersSide winnerSide);
    // Fire and forget; nothing in the GooglePlay edition.
    void UpdateHighScoreOnServer(int xp, bool alsoShowProggressDialog);

    // Free play: the result's words ("<name> wins!", or a draw when the board alone decided and the
    // boxes were even); whether the last free-play match was drawn (never after a resignation).
    std::string FreePlayResultText(PlayersSide winnerSide, bool fromResignMode) const;
    // A friend's match: the winner's line and, below it, the boxes or who resigned or left.
    std::string FriendResultText(PlayersSide winnerSide) const;
    // A free-play line with a player's name put in, ready for a label, in either language and with a
    // name of either script. Throws std::out_of_range when the language has no text for the key.
    static std::string WithName(TextType key, const std::string& name);
    bool FreePlayDrawn(bool fromResignMode) const;

    // The result dialog's confirmation (the text is not used).
    void WinLooseDialogConfirmed(const std::string& text);
    void LoadMainMenuFromResultScreen();
    void GoToScene(const std::string& sceneName);

    // Coins from outside a match (the rewarded advert): memory and database at once.
    void AddCoinToMainPlayer(int val);
    // Sends the nickname; it is stored only once the server has confirmed it.
    void UpdateUserNameOnServerAndDB(const std::string& newName, SuccessDelegate extraSuccessDelegate,
                                     FailDelegate extraFailDelegate);
    void SuccessUpdatingUserNameOnServer(const std::string& text);

    // A match end still waiting for a retry gets one last try (the game is closing, or the match
    // controller goes); nothing happens when none is waiting.
    void SavePendingBeforeQuit();
    // Why the last save of a match end failed, while its dialog asks for a retry; None otherwise.
    StorageProblem saveProblem() const { return saveProblem_; }

    // How the last match was decided and each castle's share of health left at its end (0..1, index =
    // PlayersSide), kept until the next match ends.
    MatchDecision decision() const { return decision_; }
    float healthShareAtEnd(PlayersSide side) const { return healthShares_[static_cast<size_t>(side)]; }
    // The level (as stored, from 0) the last match raised the local player to; none when it did not.
    std::optional<int> levelReached() const { return levelReached_; }
    // The level-up the main menu has not announced yet; taking it clears it, so it is told once.
    std::optional<int> TakeLevelUpToAnnounce();

    static constexpr double kResignResultDelay = 3;  // seconds before the result dialog after a resignation

private:
    Player* PlayerOne() const;
    eng::Routine MainGameFinished(PlayersSide winnerSide, bool fromResignMode);
    // A free-play match: no coins, XP, energy, leaderboard or profile statistics; its own count.
    eng::Routine FreePlayFinished(PlayersSide winnerSide, bool fromResignMode);
    void RecordFreePlay(PlayersSide winnerSide, bool fromResignMode);
    void CallUpdateUserProfile(std::vector<RequestFieldAndValue> requests, SuccessDelegate success,
                               FailDelegate fail, bool alsoShowProggressDialog);

    // The rewards in PlayerOne's profile and the lost life in one transaction; false (logged, the
    // problem kept) when the file refused it.
    bool SaveMatchEnd(bool takeLife);
    // Reads the castles as the match ended, before anything of the battle goes.
    void RecordDecision(bool fromResignMode);

    GameplayManager& gameplay_;
    StorageProblem saveProblem_ = StorageProblem::None;
    bool retryRequested_ = false;
    bool pendingSave_ = false;  // a match end in memory, not yet stored
    bool pendingTakeLife_ = false;
    MatchDecision decision_ = MatchDecision::None;
    std::array<float, 2> healthShares_{};
    std::optional<int> levelReached_;
    std::optional<int> levelUpToAnnounce_;
};
