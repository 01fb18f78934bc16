// The match controller: states, turns, time limit, connection watch, pause and the hand-over to battle.
#include "match/GameplayManager.h"

#include "board/AIManager.h"
#include "board/BoardManager.h"
#include "board/TouchManager.h"
#include "data/DataOutOfRange.h"
#include "data/NicknameRule.h"
#include "data/ORMLayer.h"
#include "match/BuildEdition.h"
#include "online/NetworkCoreManager.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/device/ScreenAwake.h"
#include "platform/net/Reachability.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"
#include "ui/LanguageManager.h"

namespace {

// Runs one match as a state machine held in gameState, moved on by named timers and coroutines,
// and reaches the HUD, dialogs and battle through the callbacks in links. GameplaySceneLoaded
// resets the match, then GameplayStartHudAnimsFinished opens board play and the turn limit.
// PlayerActionDone follows a played line: it passes the turn on and renews the limit, or on a full
// board schedules the battle. A lost connection parks the state and a retry restores it.
// BattleFinished closes the match and cancels the timers.
constexpr const char* kTimeFinishedInvoke = "TimeFinishedInvoke";
constexpr const char* kCheckConnection = "CheckConnection";
constexpr const char* kGameLostBecauseOfConnectionLost = "GameLostBecauseOfConnectionLost";
constexpr const char* kGetReadyForBattle = "GetReadyForBattle";
constexpr const char* kStartBattle = "StartBattle";
constexpr double kTurnSwitchPause = 0.5;  // seconds between a line and the other side's turn
constexpr double kConnectionCheckPeriod = 0.5;
constexpr double kConnectionGrace = 10;  // seconds without a connection before the match is lost
constexpr double kBattleStartExtraDelay = 1.6;

// The row a profile id names; when it names none, the first valid row instead and a warning, so that a
// damaged profile still shows a flag, castle, army and arena (nothing is written back).
template <class Read, class Fallback>
auto RowOrFirst(const char* what, int id, Read read, Fallback fallback) {
    // DataOutOfRange alone leads to the fallback; other database errors pass through to the
    // caller, and so does whatever the fallback throws when its own table is empty.
    try {
        return read(id);
    } catch (const DataOutOfRange&) {
        eng::Log::warning("GameplayManager: the profile's ", what, " id ", id,
                          " names no row; the first valid one is shown");
        return fallback();
    }
}

// The scene's answers when no match scene is attached: nothing shown, nothing open.
MatchSceneParts noScene;

// The device's network, the same test as the network manager's.
bool NetworkReachable() {
    return NetworkCoreManager::instance != nullptr ? NetworkCoreManager::instance->checkForConnection()
                                                   : eng::Reachability::networkAvailable();
}

void ResetLastHoveredLine() {
    if (TouchManager::instance != nullptr) {
        TouchManager::instance->resetLastHoveredLine();
    }
}

}  // namespace

GameplayManager::GameplayManager() : gameDownloadType(BuildEdition()) {}

MatchSceneParts& GameplayManager::scene() const {
    MatchSceneParts* parts = sceneParts.get();
    return parts != nullptr ? *parts : noScene;
}

void GameplayManager::awake() {
    claimInstance(this);
}

void GameplayManager::onDestroy() {
    results.SavePendingBeforeQuit();
    releaseInstance(this);
}

void GameplayManager::start() {
    // A duplicate that lost the claim in awake stops here; otherwise it would count a second
    // session and build players of its own.
    if (instance != this) {
        return;
    }
    eng::ScreenAwake::set(true);  // a match must never be cut short by the screen dimming
    // CheckConnection raises the event instead of calling ConnectionLost directly, so other
    // listeners learn of the same loss.
    onConnectionLost.add([this] { ConnectionLost(); });
    CountSession();
    if (!comingFromPreviousScene) {
        InitializePlayers();
        UpdateThemes();
    }
    audioSource = node().getComponent<eng::AudioSource>();
    if (audioSource == nullptr) {
        audioSource = &node().addComponent<eng::AudioSource>();
    }
    players.push_back(InitializePlayerOne());
    CheckShowingTutorial();
}

// The match controller starts once per run: one more session for the profile's statistics.
void GameplayManager::CountSession() {
    if (ORMLayer::instance == nullptr) {
        return;
    }
    // Statistics must not stop a match: a failed write is logged and start carries on.
    try {
        ORMLayer::instance->IncreaseTotalSessionCount();
    } catch (const std::exception& e) {
        eng::Log::warning("the session was not counted: ", e.what());
    }
}

void GameplayManager::CheckShowingTutorial() {
    if (freePlay) {
        showTutorial = false;
        return;
    }
    int played =
        ORMLayer::instance != nullptr ? ORMLayer::instance->GetUserTotalPlayedCount() : finishedMatches;
    showTutorial = played == 0;
}

void GameplayManager::InitializePlayers() {
    if (freePlay) {
        InitializeFreePlayPlayers(*freePlay);
        return;
    }
    players.clear();
    std::unique_ptr<Player> first = InitializePlayerOne();
    const UserProfile& profile = first->userProfile;
    std::unique_ptr<Player> second = InitializePlayerTwo(profile.XP, profile.level, profile.arena);
    players.push_back(std::move(first));
    players.push_back(std::move(second));
    SelectStartingPlayerSide();
    onPlayersInitialized.raise();
}

void GameplayManager::InitializeFreePlayPlayers(const FreePlaySetup& setup) {
    players.clear();
    std::unique_ptr<Player> first = InitializePlayerOne();
    // PlayerTwo: a second person gets a name and a flag of its own; the computer its usual profile.
    std::unique_ptr<Player> second;
    const Arena firstArena =
        ORMLayer::instance != nullptr
            ? ORMLayer::instance->FindArenaByLevel(setup.arenaLevels[0]).value_or(first->userProfile.arena)
            : first->userProfile.arena;
    const Arena secondArena =
        ORMLayer::instance != nullptr
            ? ORMLayer::instance->FindArenaByLevel(setup.arenaLevels[1]).value_or(firstArena)
            : firstArena;
    if (setup.ComputerPlays(PlayersSide::PlayerTwo)) {
        second = InitializePlayerTwo(first->userProfile.XP, first->userProfile.level, secondArena);
    } else if (setup.opponent == FreePlayOpponent::Friend && friendMatch) {
        UserProfile friendProfile;
        friendProfile.nickname = friendMatch->name;
        second = std::make_unique<Player>(friendProfile, playerTwoColor, PlayersSide::PlayerTwo,
                                          friendMatch->name, friendMatch->flag, 0, first->userProfile.level,
                                          first->userProfile.castle, setup.armies[1], secondArena, 0);
    } else {
        Flag flag = first->userProfile.flag;
        if (ORMLayer::instance != nullptr) {
            std::vector<Flag> flags = ORMLayer::instance->GetFlags();
            for (const Flag& f : flags) {
                if (f.id != flag.id) {
                    flag = f;
                    break;
                }
            }
        }
        const std::string name = FreePlayName(setup, PlayersSide::PlayerTwo);
        first->userProfile.nickname = FreePlayName(setup, PlayersSide::PlayerOne);
        UserProfile guest;
        guest.nickname = name;
        second = std::make_unique<Player>(guest, playerTwoColor, PlayersSide::PlayerTwo, name, flag, 0,
                                          first->userProfile.level, first->userProfile.castle,
                                          setup.armies[1], secondArena, 0);
    }
    if (setup.opponent == FreePlayOpponent::Demo) {
        // The demo's sides go by their strengths' names.
        for (size_t i = 0; i < 2; ++i) {
            const auto key = static_cast<TextType>(static_cast<int>(TextType::FreePlay_Easy) +
                                                   static_cast<int>(setup.demoStrengths[i]));
            (i == 0 ? first : second)->userProfile.nickname =
                LanguageManager::Get().GetLanguageText(key).text;
        }
    }
    first->userProfile.armyType = setup.armies[0];
    second->userProfile.armyType = setup.armies[1];
    first->userProfile.arena = firstArena;
    second->userProfile.arena = secondArena;
    if (std::optional<OpponentStrength> strength = setup.StrengthOf(PlayersSide::PlayerTwo);
        strength && AIManager::instance != nullptr) {
        AIManager::instance->SetStrength(*strength);
    }
    if (std::optional<OpponentStrength> strength = setup.StrengthOf(PlayersSide::PlayerOne)) {
        if (AIManager* one = playerOneComputer.get()) {
            one->SetStrength(*strength);
        }
    }
    players.push_back(std::move(first));
    players.push_back(std::move(second));
    // A friend match begins as the server drew it.
    currentPlayerSide = setup.opponent == FreePlayOpponent::Friend && friendMatch
                            ? friendMatch->first
                            : static_cast<PlayersSide>(eng::Random::Range(0, 2));
    onPlayersInitialized.raise();
}

// As typed, or the side's "Player 1" / "Player 2"; as written (not shaped), like a typed nickname: the
// labels shape what they show.
std::string GameplayManager::FreePlayName(const FreePlaySetup& setup, PlayersSide side) {
    const std::string typed = NicknameRule::Trimmed(setup.names[static_cast<size_t>(side)]);
    if (!typed.empty()) {
        return typed;
    }
    return LanguageManager::Get()
        .GetLanguageText(side == PlayersSide::PlayerOne ? TextType::FreePlay_FirstPlayer
                                                        : TextType::FreePlay_SecondPlayer)
        .text;
}

// Two people share the device: the one who holds it, whose turn it is (in the battle, who drew the last
// line), opened the menu and gives up. Against the computer it is always the player.
PlayersSide GameplayManager::ResigningSide() const {
    if (freePlay && freePlay->opponent == FreePlayOpponent::TwoPlayers) {
        return currentPlayerSide;
    }
    return PlayersSide::PlayerOne;
}

bool GameplayManager::ComputerPlays(PlayersSide side) const {
    return freePlay ? freePlay->ComputerPlays(side) : side == PlayersSide::PlayerTwo;
}

AIManager* GameplayManager::ComputerFor(PlayersSide side) const {
    if (!ComputerPlays(side)) {
        return nullptr;
    }
    return side == PlayersSide::PlayerTwo ? AIManager::instance : playerOneComputer.get();
}

std::optional<PlayersSide> GameplayManager::TouchSide() const {
    if (ComputerPlays(currentPlayerSide)) {
        return std::nullopt;
    }
    if (IsFriendMatch()) {
        // The friend plays on their own device; the player's next line waits for the last one's answer.
        const FriendLines* lines = friendLines.get();
        if (currentPlayerSide != PlayersSide::PlayerOne || lines == nullptr || lines->LineOnItsWay()) {
            return std::nullopt;
        }
    }
    return currentPlayerSide;
}

std::string GameplayManager::NameOf(PlayersSide side) const {
    const Player* player = GetPlayer(side);
    return player != nullptr ? player->userProfile.nickname : std::string();
}

std::unique_ptr<Player> GameplayManager::InitializePlayerOne() {
    // Without a database the match still gets a level 0 player with default flag, castle and
    // arena. With one, a missing profile throws, while a bad id inside the profile merely falls
    // back to a valid row.
    if (ORMLayer::instance == nullptr) {
        UserProfile blank;
        blank.nickname = "Player";
        return std::make_unique<Player>(blank, playerOneColor, PlayersSide::PlayerOne, blank.nickname, Flag{},
                                        0, 0, Castle{}, ArmyType::Vikings, Arena{}, 0);
    }
    ORMLayer& orm = *ORMLayer::instance;
    std::optional<UserProfile> profile = orm.GetProfile(true);
    if (!profile) {
        throw DataOutOfRange("GameplayManager: the player's profile (id 1) is missing from the database");
    }
    const Flag flag = RowOrFirst(
        "flag", profile->flagId, [&](int id) { return orm.GetFlagById(id); },
        [&] {
            std::vector<Flag> flags = orm.GetFlags();
            if (flags.empty())
                throw DataOutOfRange("GameplayManager: the flag catalogue is empty");
            return flags.front();
        });
    // The fallback is the castle of index 0; value() throws std::bad_optional_access when even
    // that row is absent.
    const Castle castle = RowOrFirst(
        "castle", profile->currentCastleId, [&](int id) { return orm.GetCastleById(id); },
        [&] { return orm.GetCastleByIndex(0).value(); });
    const ArmyType army = RowOrFirst(
        "army", profile->currentArmyId, [&](int id) { return orm.GetArmyTypeById(id); },
        [&] {
            std::vector<Army> armies = orm.getArmys();
            if (armies.empty())
                throw DataOutOfRange("GameplayManager: the army catalogue is empty");
            return static_cast<ArmyType>(armies.front().idx);
        });
    // An arena that names no row: the arena of the player's level, or the first one.
    const Arena arena = RowOrFirst(
        "arena", profile->currentArenaId, [&](int id) { return orm.GetArenaById(id); },
        [&] { return orm.FindArenaByLevel(profile->level).value_or(orm.GetArenaByLevel(0)); });
    return std::make_unique<Player>(*profile, playerOneColor, PlayersSide::PlayerOne, profile->nickname, flag,
                                    profile->XP, profile->level, castle, army, arena, 0);
}

std::unique_ptr<Player> GameplayManager::InitializePlayerTwo(int xp, int level, const Arena& arena) {
    (void)xp;
    MatchOpponents* maker = opponents.get();
    if (maker == nullptr) {
        eng::Log::warning("GameplayManager: no opponent maker, the opponent is a blank profile");
        return std::make_unique<Player>(UserProfile{}, playerTwoColor, PlayersSide::PlayerTwo, "Bot", Flag{},
                                        -1, level, Castle{}, ArmyType::Vikings, arena, 0);
    }
    std::unique_ptr<Player> bot = maker->InitializeBot(playerTwoColor, level, arena);
    if (AIManager::instance != nullptr) {
        AIManager::instance->SetHardness(maker->CalculateAIHardness(level));
    }
    return bot;
}

void GameplayManager::SelectStartingPlayerSide() {
    // Range excludes its upper bound, so the draw is 0 or 1 and is cast straight to a side;
    // PlayersSide must keep those two values. The tutorial takes no draw and gives PlayerOne the
    // first turn.
    currentPlayerSide =
        showTutorial ? PlayersSide::PlayerOne : static_cast<PlayersSide>(eng::Random::Range(0, 2));
}

void GameplayManager::UpdateThemes() {
    scene().UpdateThemes();
}

void GameplayManager::GameplaySceneLoaded() {
    gameState = GameState::BeforeGameStart;
    stats = MatchStats{};
    scene().DoGameplayStartHudAnims();
    AttachPlayersCastles();
}

void GameplayManager::AttachPlayersCastles() {
    for (PlayersSide side : {PlayersSide::PlayerOne, PlayersSide::PlayerTwo}) {
        if (Player* player = GetPlayer(side)) {
            player->SetCastleObject(scene().GetCastleObject(side));
        }
    }
}

void GameplayManager::GameplayStartHudAnimsFinished() {
    StartBoardPlay();
    ResetTimeLimit();
}

void GameplayManager::StartBoardPlay() {
    gameState = GameState::BoardPlay;
    stats.boardStartTime = engine().clock().time();
    if (!showTutorial && !freePlay) {
        // Each match watches its own connection: one lost to the network before must not leave the
        // state at Disconnected, which would keep this match's watch from ever noticing a loss.
        connectionState = ConnectionState::Connected;
        invokeRepeating(kCheckConnection, 0, kConnectionCheckPeriod, [this] { CheckConnection(); });
    }
    StartComputerMove(false);
    ResetLastHoveredLine();
}

void GameplayManager::ResetTimeLimit() {
    if (showTutorial) {
        return;
    }
    ReFillTimeLimitBar();
    // Against a friend the server keeps the time and draws the line of a turn that runs out.
    if (!IsFriendMatch()) {
        invoke(kTimeFinishedInvoke, turnLimitTime, [this] { startRoutine(TimeFinished()); });
    }
    scene().TweenTimeBar(currentPlayerSide, turnLimitTime);
}

bool GameplayManager::ApplyFriendLine(PlayersSide side, XY box, LineSide lineSide) {
    BoardManager* board = BoardManager::instance;
    if (board == nullptr || gameState != GameState::BoardPlay || side != currentPlayerSide) {
        return false;
    }
    const int linesBefore = stats.lines;
    applyingFriendLine = true;
    board->LineClicked(box, lineSide, side, true);
    applyingFriendLine = false;
    return stats.lines != linesBefore || gameState != GameState::BoardPlay;
}

void GameplayManager::ReFillTimeLimitBar() {
    cancelInvoke(kTimeFinishedInvoke);
    scene().FillTimeBar();
}

eng::Routine GameplayManager::TimeFinished() {
    // The turn timer is not cancelled when the connection drops, so a time-out can fall inside the
    // loss. It is held here frame by frame, and no line is forced while the state is
    // ConnectionLost.
    while (gameState == GameState::ConnectionLost) {
        co_await eng::NextFrame{};
    }
    // A line played since (the computer's move held by the same lost connection) cancelled this time-out
    // and started a fresh limit; the forced line would be a second move for the turn.
    if (isInvoking(kTimeFinishedInvoke)) {
        co_return;
    }
    // PlayerActionDone counts a line before its first wait, so a changed count after
    // DoRandomAction means that the forced line was accepted.
    int linesBefore = stats.lines;
    doingRandomAction = true;
    if (BoardManager::instance != nullptr) {
        BoardManager::instance->DoRandomAction(currentPlayerSide);
    }
    // An accepted line has already cleared the flag; a refused one must not leave it set, or the
    // human's clicks would pass an open dialog later on.
    doingRandomAction = false;
    if (stats.lines != linesBefore) {
        stats.forcedMoves += 1;
    }
}

eng::Routine GameplayManager::PlayerActionDone(PlayersSide playerSide, bool gotExtraMove) {
    ReFillTimeLimitBar();
    gameState = GameState::SwitchingTurns;
    doingRandomAction = false;
    stats.lines += 1;
    if (gotExtraMove) {
        stats.extraMoves += 1;
    }
    (void)playerSide;
    BoardManager* board = BoardManager::instance;
    if (board != nullptr && board->IsCompletelyFilled()) {
        EndOfBoardGameDetected();
        co_return;
    }
    if (!gotExtraMove) {
        co_await eng::WaitSeconds{kTurnSwitchPause};
        // A resignation during the pause has ended the match; it must not come back to board play.
        if (gameState != GameState::SwitchingTurns) {
            co_return;
        }
        SwitchTurn();
        UpdatePlayerHud();
    }
    gameState = GameState::BoardPlay;
    ResetTimeLimit();
    StartComputerMove(gotExtraMove);
}

void GameplayManager::StartComputerMove(bool gotExtraMove) {
    if (AIManager* computer = ComputerFor(currentPlayerSide)) {
        computer->DoAIActionWithDelay(gotExtraMove);
    }
}

void GameplayManager::SwitchTurn() {
    ResetLastHoveredLine();
    if (AIManager* computer = ComputerFor(currentPlayerSide)) {
        computer->ClearPreviousSelectedBox();
    }
    if (currentPlayerSide == PlayersSide::PlayerTwo) {
        PlaySound(switchTurnToPlayerAudioClip);
    } else {
        PlaySound(switchTurnToOpponentAudioClip);
    }
    currentPlayerSide = OtherSide(currentPlayerSide);
}

void GameplayManager::UpdatePlayerHud() {
    scene().UpdatePlayerHud(currentPlayerSide);
}

Player* GameplayManager::GetPlayer(PlayersSide playersSide) const {
    // Gives null while the side has no entry. The list keeps ownership, so callers must not delete
    // the result or hold it past the next InitializePlayers.
    size_t index = static_cast<size_t>(ToIndex(playersSide));
    return index < players.size() ? players[index].get() : nullptr;
}

eng::Color GameplayManager::GetPlayerColor(PlayersSide playerSide) const {
    // Before the players exist the colour comes from the settings.
    if (Player* player = GetPlayer(playerSide)) {
        return player->userProfile.color;
    }
    return playerSide == PlayersSide::PlayerOne ? playerOneColor : playerTwoColor;
}

void GameplayManager::InstantiateCharacter(PlayersSide owner, int ownershipValue, eng::Vec3 position,
                                           XY spawnXY) {
    stats.closedBoxes[static_cast<size_t>(ToIndex(owner))] += 1;
    float attack = scene().InstantiateCharacter(owner, ownershipValue, position, spawnXY);
    if (Player* player = GetPlayer(owner)) {
        player->UpdateAttack(attack);
    }
}

float GameplayManager::getSumOfTwoPlayerAttacks() const {
    if (players.size() < 2) {
        return 0;
    }
    return players[0]->userProfile.currentAttack + players[1]->userProfile.currentAttack;
}

float GameplayManager::getAttackProgress() const {
    float sum = getSumOfTwoPlayerAttacks();
    // Covers fewer than two players as well as no attack yet, which avoids a division by zero and
    // a read of players[0] from an empty list. Otherwise the result is player one's share: attacks
    // of 30 and 10 give 0.75.
    if (sum == 0) {
        return 0.5f;
    }
    return players[0]->userProfile.currentAttack * 100.0f / sum / 100.0f;
}

void GameplayManager::EndOfBoardGameDetected() {
    if (IsFriendMatch()) {
        // Both devices draw the battle from the room's seed.
        eng::Random::Seed(friendMatch->seed);
    }
    if (BoardManager::instance != nullptr) {
        BoardManager::instance->FinishBoardGame();
    }
    scene().ResetHud();
    if (freePlay && !freePlay->battle) {
        // The board alone decides: the more boxes win (an even board is drawn, see MatchResults).
        const PlayersSide more =
            stats.closedBoxes[1] > stats.closedBoxes[0] ? PlayersSide::PlayerTwo : PlayersSide::PlayerOne;
        invoke(kStartBattle, battleStartDelay, [this, more] { BattleFinished(more, false); });
        return;
    }
    if (showTutorial) {
        scene().BattleIsStarting();
    }
    invoke(kGetReadyForBattle, battleStartDelay, [this] { GetReadyForBattle(); });
    invoke(kStartBattle, battleStartDelay + battleStartShieldAnimDuration + kBattleStartExtraDelay,
           [this] { StartBattle(); });
}

void GameplayManager::GetReadyForBattle() {
    scene().GetReadyForBattle(battleStartShieldAnimDuration);
}

void GameplayManager::StartBattle() {
    scene().StartBattle();
    gameState = GameState::InBattle;
    cancelInvoke(kCheckConnection);
}

void GameplayManager::CheckConnection() {
    if (connectionState != ConnectionState::Disconnected && gameState == GameState::BoardPlay &&
        !NetworkReachable()) {
        onConnectionLost.raise();
    } else if (connectionState != ConnectionState::Connected && NetworkReachable()) {
        ConnectionRetry();
    }
}

void GameplayManager::ConnectionLost() {
    beforeConnectionLostGameState = gameState;
    gameState = GameState::ConnectionLost;
    connectionState = ConnectionState::Disconnected;
    scene().ShowDialog(MatchDialog::ConnectionLoss);
    invoke(kGameLostBecauseOfConnectionLost, kConnectionGrace, [this] { GameLostBecauseOfConnectionLost(); });
}

void GameplayManager::ConnectionRetry() {
    if (!NetworkReachable()) {
        return;
    }
    // Only a match still waiting for its connection goes back to where it was; one that has ended
    // (lost for good, resigned) stays ended.
    if (gameState == GameState::ConnectionLost) {
        gameState = beforeConnectionLostGameState;
    }
    connectionState = ConnectionState::Connected;
    scene().HideDialog(MatchDialog::ConnectionLoss);
    cancelInvoke(kGameLostBecauseOfConnectionLost);
}

void GameplayManager::GameLostBecauseOfConnectionLost() {
    scene().HideDialog(MatchDialog::ConnectionLoss);
    scene().PlayerOneLost(true);
}

void GameplayManager::ToggleInGamePauseMenu() {
    // The menu answers in these three states alone, so it cannot open over the results or the
    // connection dialog.
    if (gameState != GameState::BoardPlay && gameState != GameState::InBattle &&
        gameState != GameState::SwitchingTurns) {
        return;
    }
    if (showingPauseMenu) {
        HideInGamePauseMenu();
    } else {
        ShowInGamePauseMenu();
    }
}

void GameplayManager::ShowInGamePauseMenu() {
    if (showingPauseMenu || scene().IsDialogOpen(MatchDialog::InGamePauseMenu) || scene().Resigning()) {
        return;
    }
    scene().ShowDialog(MatchDialog::InGamePauseMenu);
    scene().AddDialogClosedListener(MatchDialog::InGamePauseMenu, [this] { showingPauseMenu = false; });
    // Who opened the menu gives up, even when their turn runs out behind it.
    scene().ReplaceDialogConfirmedListeners(
        MatchDialog::InGamePauseMenu,
        [this, side = ResigningSide()](const std::string&) { scene().ResignRequested(side); });
    showingPauseMenu = true;
}

void GameplayManager::HideInGamePauseMenu() {
    if (!showingPauseMenu) {
        return;
    }
    scene().HideDialog(MatchDialog::InGamePauseMenu);
    showingPauseMenu = false;
}

void GameplayManager::ShowConfirmDialog() {
    if (!scene().IsDialogOpen(MatchDialog::ConfirmDialog)) {
        scene().ShowDialog(MatchDialog::ConfirmDialog);
    }
}

void GameplayManager::HideConfirmDialog() {
    scene().HideDialog(MatchDialog::ConfirmDialog);
}

bool GameplayManager::IsInTutorialMode() const {
    return showTutorial && !scene().IsDynamicTutorialStarted();
}

void GameplayManager::FreePlayIsFinished() {
    freePlay.reset();
    friendMatch.reset();
    InitializePlayers();
}

void GameplayManager::TutorialIsFinished() {
    // Runs while showTutorial is still set, so SelectStartingPlayerSide gives the first turn of
    // the new match to PlayerOne instead of drawing it.
    InitializePlayers();
    if (AIManager::instance != nullptr) {
        AIManager::instance->GoToNormalMode();
    }
    showTutorial = false;
}

void GameplayManager::PlaySound(const std::string& audioClip) {
    // An empty clip returns before the stop, so a sound already playing goes on. Any other clip
    // cuts it off, as there is one source for all.
    if (audioSource == nullptr || audioClip.empty()) {
        return;
    }
    audioSource->stop();
    audioSource->clip = audioClip;
    audioSource->play();
}

void GameplayManager::PlaySound(const std::string& audioClip, bool looping) {
    if (audioSource != nullptr) {
        // Set before the clip starts; the overload without this argument leaves the loop setting
        // as it finds it.
        audioSource->loop = looping;
    }
    PlaySound(audioClip);
}

void GameplayManager::BattleFinished(PlayersSide winnerSide, bool fromResignMode) {
    // A match ends once: a battle decided after a confirmed resignation must not pay out again.
    if (gameState == GameState::ShowingResults) {
        return;
    }
    gameState = GameState::ShowingResults;
    // Against a friend the server's result stands, whatever the battle on this screen showed.
    if (IsFriendMatch() && friendMatch->winner) {
        winnerSide = *friendMatch->winner;
    }
    winner = winnerSide;
    // The board's timers end with the match.
    cancelInvoke(kTimeFinishedInvoke);
    cancelInvoke(kCheckConnection);
    cancelInvoke(kGameLostBecauseOfConnectionLost);
    cancelInvoke(kGetReadyForBattle);
    cancelInvoke(kStartBattle);
    HideInGamePauseMenu();
    HideConfirmDialog();
    finishedMatches += 1;
    onBattleFinished.raise(winnerSide, fromResignMode);
    startRoutine(results.BattleFinished(winnerSide, fromResignMode));
}
