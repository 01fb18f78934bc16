// Wiring and running the match scene.
#include "scenes/MatchSceneDirector.h"

#include "scenes/FreePlayHud.h"

#include <algorithm>
#include <optional>
#include <string>

#include "battle/BattleManager.h"
#include "battle/CastleObject.h"
#include "board/BoardManager.h"
#include "board/BoardView.h"
#include "match/GameplayManager.h"
#include "match/TutorialManager.h"
#include "platform/core/Log.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/SkeletonAnimation.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"
#include "scenes/Battlefield.h"
#include "scenes/MatchDialogs.h"
#include "shell/LoadingSceneManager.h"
#include "ui/Dialog.h"
#include "ui/DialogManager.h"
#include "ui/HudManager.h"
#include "ui/LanguageManager.h"
#include "ui/TextWithNumbers.h"
#include "ui/display/CastleThemeSetter.h"
#include "ui/display/ThemeManager.h"
#include "ui/display/ThemeSetter.h"

// Connects the match controller with the scene's HUD, dialogs, battle and tutorial. start()
// attaches this object as the controller's scene parts, hangs up the callbacks, then settles the
// players before the themes, which are read from them. From then on the controller's calls are
// passed to the part concerned, and the callbacks set in WireMatch and WireBattle carry events the
// other way. The battle, the tutorial and the free play HUD may be absent, and calls for them then
// do nothing or give a neutral answer; `hud` and `dialogs` must be set before start().
void MatchSceneDirector::start() {
    GameplayManager* gameplay = GameplayManager::instance;
    if (gameplay == nullptr) {
        eng::Log::error("match scene: no GameplayManager");
        return;
    }
    // The link is kept so that onDestroy can end the attachment.
    sceneLink_ = gameplay->sceneParts.attach(*this);
    WireMatch();
    if (battle() != nullptr) {
        WireBattle(*battle());
    }
    // The tutorial rebuilds the players for its scripted opponent before the match attaches the castles.
    const bool inTutorial = gameplay->IsInTutorialMode();
    // Whether this is a tutorial was read just before, so the choice below does not depend on what
    // StartTutorial changes.
    if (tutorial != nullptr) {
        tutorial->StartTutorial();
    }
    // After the opponent search the match is played against the opponent it showed.
    if (!inTutorial && (!gameplay->comingFromPreviousScene || gameplay->players.size() < 2)) {
        // Players are kept only when the previous scene handed over a full pair; with the flag set
        // but a single player in the list, they are still made anew.
        gameplay->InitializePlayers();
    }
    // Used up here, so that a later start makes its own players unless the flag is set again.
    gameplay->comingFromPreviousScene = false;
    gameplay->UpdateThemes();
    PrepareHud();
    // The scene's GamePlaySceneLoaded, right after this node, opens the match.
}

// The shield grows over the board when the battle begins: rasterised then, its large parts cost the
// growing frames 10-20 ms.
void MatchSceneDirector::PrepareHud() {
    // The parent is needed too, because the renderer is given the parent and not the shield alone.
    if (hud == nullptr || hud->battleStartShield == nullptr || hud->battleStartShield->parent() == nullptr) {
        return;
    }
    eng::Node& shield = *hud->battleStartShield;
    // Built now, so that the skeleton's parts exist when the renderer prepares them.
    if (auto* skeleton = shield.getComponent<eng::SkeletonAnimation>()) {
        skeleton->build();
    }
    // The shield is put at its final size just for the preparation, so that its pictures are made
    // ready at the size the animation ends with. The old scale goes back afterwards, as the
    // growing starts from there.
    const eng::Vec3 scale = shield.localScale();
    shield.setLocalScale(hud->battleStartShieldGoalScaleVector);
    eng::Engine::current().renderer().prepare(*shield.parent());
    shield.setLocalScale(scale);
}

void MatchSceneDirector::update() {
    GameplayManager* g = GameplayManager::instance;
    if (g == nullptr)
        return;
    // However the menu went (its close button, the back key, a resignation), the button comes back.
    if (pauseButtonHiddenByMenu_ && dialogs->getActiveDialog(DialogTypes::InGamePauseMenu) == nullptr) {
        // Cleared at once, so the button is brought back one time per menu and not in each frame.
        // After the end of the match the flag still goes, but the button stays hidden.
        pauseButtonHiddenByMenu_ = false;
        if (!finished_)
            hud->TogglePauseButton(true);
    }
    // finished_ keeps the castles' health on screen after the battle, even when the game state has
    // moved on from InBattle.
    const bool battle = g->gameState == GameState::InBattle || finished_;
    for (eng::Node* health : castleHealth) {
        // Touches a node only when its state differs; empty entries in the list are allowed.
        if (health != nullptr && health->activeSelf() != battle)
            health->setActive(battle);
    }
}

// Both links lead from the controller to this object, and the subscribed callback holds `this`.
// Cutting them keeps a later event from reaching a destroyed director.
void MatchSceneDirector::onDestroy() {
    sceneLink_.disconnect();
    battleFinishedLink_.disconnect();
}

void MatchSceneDirector::WireMatch() {
    GameplayManager& g = *GameplayManager::instance;
    HudManager* h = hud;
    DialogManager* d = dialogs;
    // The connection-loss dialog's retry goes to the controller; it hides the dialog once it works.
    if (Dialog* loss = d->findDialog(DialogTypes::ConnectionLoss)) {
        // Emptied first, so that one press starts one retry however often the scene has been
        // wired.
        loss->OnDialogConfirmed.removeAll();
        loss->OnDialogConfirmed.add([](const std::string&) {
            if (GameplayManager::instance != nullptr)
                GameplayManager::instance->ConnectionRetry();
        });
    }
    // The results (rewards, the one profile write, a life for a loss, the result dialog) are the match
    // controller's own; the scene only learns the outcome.
    battleFinishedLink_ = g.onBattleFinished.subscribe([this, h](PlayersSide winner, bool) {
        // Remembered for update(), which from now on keeps the pause button away and the health
        // displays up.
        finished_ = true;
        winner_ = winner;
        // The match is over: no menu to open, and the result dialog's emblem takes the button's place.
        h->TogglePauseButton(false);
    });

    // The menu's own pause emblem takes the HUD button's place while the menu is open.
    if (Dialog* menu = d->findDialog(DialogTypes::InGamePauseMenu)) {
        menu->OnDialogOpened.add([this, h] {
            // Must be read before the button is hidden on the next line. If the button was already
            // hidden when the menu opened, the flag stays false and update() does not show it
            // afterwards.
            pauseButtonHiddenByMenu_ = h->pauseButtonGo != nullptr && h->pauseButtonGo->activeSelf();
            h->TogglePauseButton(false);
        });
    }

    // The HUD decides when the starter dialog comes and goes; through these two hooks it needs no
    // knowledge of the DialogManager.
    hud->showStarterDialog = [d] { d->showDialog(DialogTypes::StarterPlayer, true); };
    hud->hideStarterDialog = [d] { d->hideDialog(DialogTypes::StarterPlayer); };
}

// --- the controller's calls -----------------------------------------------------------------------------

void MatchSceneDirector::DoGameplayStartHudAnims() {
    hud->DoGameplayStartHudAnims();
}

void MatchSceneDirector::TweenTimeBar(PlayersSide side, float seconds) {
    hud->TweenTimeBar(side, seconds);
}

// The order of the last two values changes on the way: the HUD takes the seconds before the share.
void MatchSceneDirector::ShowTimeLeft(PlayersSide side, float share, float seconds) {
    hud->TweenTimeBar(side, seconds, share);
}

void MatchSceneDirector::FillTimeBar() {
    hud->FillTimeBar();
}

void MatchSceneDirector::UpdatePlayerHud(PlayersSide side) {
    hud->UpdatePlayerHud(side);
}

void MatchSceneDirector::ResetHud() {
    hud->Reset();
}

int MatchSceneDirector::ActiveDialogCount() const {
    return static_cast<int>(dialogs->getActiveDialogs().size());
}

bool MatchSceneDirector::IsDialogOpen(MatchDialog dialog) const {
    return dialogs->getActiveDialog(MatchDialogs::TypeOf(dialog)) != nullptr;
}

void MatchSceneDirector::ShowDialog(MatchDialog dialog) {
    dialogs->showDialog(MatchDialogs::TypeOf(dialog), true);
}

void MatchSceneDirector::HideDialog(MatchDialog dialog) {
    dialogs->hideDialog(MatchDialogs::TypeOf(dialog));
}

// Adds to the listeners already there, so calling it twice gives two calls per closing. With no
// record for the dialog, the listener is dropped.
void MatchSceneDirector::AddDialogClosedListener(MatchDialog dialog, std::function<void()> listener) {
    if (Dialog* record = dialogs->findDialog(MatchDialogs::TypeOf(dialog))) {
        record->OnDialogClosed.add(std::move(listener));
    }
}

// Clears the confirm listeners of that dialog whoever set them; for the connection loss this
// includes the retry from WireMatch.
void MatchSceneDirector::ReplaceDialogConfirmedListeners(MatchDialog dialog,
                                                         std::function<void(const std::string&)> listener) {
    if (Dialog* record = dialogs->findDialog(MatchDialogs::TypeOf(dialog))) {
        record->OnDialogConfirmed.removeAll();
        record->OnDialogConfirmed.add(std::move(listener));
    }
}

// Opens the dialog first and then changes the opened record; if it did not open, neither callback
// will be called. The listeners are replaced each time, so an answer cannot run the action of an
// earlier question. Both callbacks must be callable, as calling an empty std::function throws.
void MatchSceneDirector::ShowConfirmDialog(const std::string& title, std::function<void()> onConfirm,
                                           std::function<void()> onCancel) {
    dialogs->showDialog(DialogTypes::ConfirmDialog, true);
    Dialog* dialog = dialogs->getActiveDialog(DialogTypes::ConfirmDialog);
    if (dialog == nullptr)
        return;
    dialog->title = title;
    dialog->setTitle();
    dialog->OnDialogConfirmed.removeAll();
    dialog->OnDialogConfirmed.add([onConfirm](const std::string&) { onConfirm(); });
    dialog->OnDialogCanceled.removeAll();
    dialog->OnDialogCanceled.add([onCancel] { onCancel(); });
}

// Looked up at each call through the battlefield, so the forwarding methods below cope with a
// scene that has no battle.
BattleManager* MatchSceneDirector::battle() const {
    return battlefield != nullptr ? battlefield->battle : nullptr;
}

// Without a battle there is no character, and the returned number is 0.
float MatchSceneDirector::InstantiateCharacter(PlayersSide owner, int ownershipValue, eng::Vec3 position,
                                               XY spawnXY) {
    return battle() != nullptr ? battle()->InstantiateCharacter(owner, ownershipValue, position, spawnXY) : 0;
}

CastleObject* MatchSceneDirector::GetCastleObject(PlayersSide side) const {
    return battle() != nullptr ? battle()->GetCastleObject(side) : nullptr;
}

void MatchSceneDirector::GetReadyForBattle(float animDuration) {
    if (battle() != nullptr)
        battle()->GetReadyForBattle(animDuration);
}

void MatchSceneDirector::StartBattle() {
    if (battle() != nullptr)
        battle()->StartBattle();
}

void MatchSceneDirector::PlayerOneLost(bool fromResignMode) {
    if (battle() != nullptr)
        battle()->PlayerOneLost(fromResignMode);
}

void MatchSceneDirector::PlayerOneResignedRequested() {
    if (battle() != nullptr)
        battle()->PlayerOneResignedRequested();
}

void MatchSceneDirector::ResignRequested(PlayersSide side) {
    if (battle() != nullptr)
        battle()->ResignRequested(side);
}

bool MatchSceneDirector::Resigning() const {
    return battle() != nullptr && battle()->resigning;
}

// No tutorial counts as started, here and in the dynamic case below, so code that waits for the
// tutorial is not held up in an ordinary match.
bool MatchSceneDirector::IsStaticTutorialStarted() const {
    return tutorial == nullptr || tutorial->IsStaticToturialStarted();
}

bool MatchSceneDirector::IsDynamicTutorialStarted() const {
    return tutorial == nullptr || tutorial->IsDynamicToturialStarted();
}

void MatchSceneDirector::BattleIsStarting() {
    if (tutorial != nullptr)
        tutorial->BattleIsStarting();
}

void MatchSceneDirector::TutorialLineClicked(XY coords, LineSide side) {
    if (tutorial != nullptr)
        tutorial->LineClicked(coords, side);
}

void MatchSceneDirector::FillNextLine() {
    if (tutorial != nullptr)
        tutorial->FillNextLine();
}

void MatchSceneDirector::ShowFreePlayResult(const std::string& text) {
    if (freePlay != nullptr) {
        freePlay->ShowResult(text);
    }
}

// The way on from the result dialog is the main menu, through the loading screen; where no menu is
// registered (tests and tools), the scene's own onMatchOver.
bool MatchSceneDirector::GoToScene(const std::string& sceneName) {
    // The loading screen is used only when it is registered along with the target; a target
    // without it is loaded directly. The answer is true on each path, also when there was nothing
    // to load or call.
    eng::SceneManager& scenes = eng::Engine::current().scenes();
    if (scenes.hasScene(sceneName) && scenes.hasScene(LoadingSceneManager::LoadingScreenSceneName)) {
        LoadingSceneManager::LoadScene(sceneName);
    } else if (scenes.hasScene(sceneName)) {
        scenes.loadScene(sceneName);
    } else if (onMatchOver) {
        onMatchOver();
    }
    return true;
}

// Fills the battle's links, through which it reaches players, HUD, dialogs and texts without
// knowing them. The players are looked up at each call, so players rebuilt after the wiring are
// found too.
void MatchSceneDirector::WireBattle(BattleManager& battle) {
    BattleLinks& links = battle.links;
    HudManager* h = hud;
    DialogManager* d = dialogs;
    links.getArmyType = [](PlayersSide side) {
        Player* p = GameplayManager::instance->GetPlayer(side);
        // A side without a player fights as Vikings, and the next link gives it a default Castle.
        return p != nullptr ? p->userProfile.armyType : ArmyType::Vikings;
    };
    links.getCastle = [](PlayersSide side) {
        Player* p = GameplayManager::instance->GetPlayer(side);
        return p != nullptr ? p->userProfile.castle : Castle{};
    };
    links.castleHealthChanged = [](PlayersSide side) {
        if (Player* p = GameplayManager::instance->GetPlayer(side))
            p->CastleHealthChanged();
    };
    links.playStartGameShieldAnimation = [h](float duration) { h->PlayStartGameShieldAnimation(duration); };
    links.shakeCamera = [h] { h->shakeCamera(); };
    links.shakeCameraInYDirections = [h] { h->shakeCameraInYDirections(); };
    links.hideConfirmDialog = [d] { d->hideDialog(DialogTypes::ConfirmDialog); };
    links.localizedText = [](const std::string& key) {
        return LanguageManager::Get().GetLanguageText(key).text;  // as written: the dialog title shapes it
    };
    // In pass and play the question names who gives up (in English on a line of its own, so that the
    // question keeps its order beside a Persian name).
    links.resignQuestion = [](PlayersSide side) {
        GameplayManager* g = GameplayManager::instance;
        LanguageManager& language = LanguageManager::Get();
        // A match that is not free play, or is free play against another kind of opponent, gets
        // the plain question without a name.
        if (g == nullptr || !g->freePlay || g->freePlay->opponent != FreePlayOpponent::TwoPlayers) {
            return language.GetLanguageText(TextType::FromCode_SureToResign).text;
        }
        return TextWithNumbers::Fill(language.GetLanguageText(TextType::FreePlay_SureToResign).text,
                                     {g->NameOf(side)});
    };
    links.playParticle = [](eng::Node& effect, std::optional<float> push) {
        if (auto* particles = effect.getComponentInChildren<eng::ParticleSystem>()) {
            if (push) {
                // Set before play(), so that the burst starts with its push along x: a push of 10
                // gives a force of 3. With no push given, the effect keeps the force it has.
                particles->force = {*push * 0.3f, 0, 0};
            }
            particles->play();
        }
    };
    links.setSpawnGradient = [](eng::Node& effect, const SpawnEffectGradient& gradient) {
        if (auto* particles = effect.getComponentInChildren<eng::ParticleSystem>())
            particles->colorOverLifetime = ToGradient(gradient);  // colour and alpha keys at their own times
    };
    // Holds the battle by reference, so the HUD must not sound the horn once the battle is gone.
    hud->playWarHorn = [&battle] { battle.PlayWarHorn(); };
}

void MatchSceneDirector::UpdateThemes() {
    Player* one = GameplayManager::instance->GetPlayer(PlayersSide::PlayerOne);
    if (ThemeManager::instance != nullptr && one != nullptr) {
        // Player one's arena dresses the scene for both sides. The change has to come before
        // Current_Arena_Theme is read below, or the board would get the previous arena's tiles.
        ThemeManager::instance->change_Arena_Theme(one->userProfile.arena.idx);
        // The board wears the arena's own tiles too.
        const std::string& arena = ThemeManager::instance->Current_Arena_Theme->arenaForTheme.arenaName;
        if (boardView != nullptr) {
            boardView->SetPictures(ThemeSetter::ArenaPicture(arena, "boardTile"),
                                   ThemeSetter::ArenaPicture(arena, "boardGround"));
        }
    }
    // Outside the check above, so the castles are dressed even when there is no ThemeManager or
    // player one is missing.
    for (CastleThemeSetter* layer : castleLayers) {
        layer->SetCastleTheme();
    }
}
