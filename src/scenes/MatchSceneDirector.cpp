// Wiring and running the match scene.
#include "scenes/MatchSceneDirector.h"

#include <algorithm>
#include <optional>
#include <string>

#include "battle/BattleManager.h"
#include "battle/CastleObject.h"
#include "board/BoardManager.h"
#include "board/BoardView.h"
#include "board/TouchManager.h"
#include "match/BotManager.h"
#include "match/GameplayManager.h"
#include "match/TutorialManager.h"
#include "online/NetworkCoreManager.h"
#include "platform/core/Log.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/SkeletonAnimation.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"
#include "scenes/Battlefield.h"
#include "scenes/MatchDialogs.h"
#include "shell/ADManager.h"
#include "shell/LoadingSceneManager.h"
#include "ui/Dialog.h"
#include "ui/DialogManager.h"
#include "ui/HudManager.h"
#include "ui/LanguageManager.h"
#include "ui/display/CastleThemeSetter.h"
#include "ui/display/ThemeManager.h"
#include "ui/display/ThemeSetter.h"

void MatchSceneDirector::start() {
    GameplayManager* gameplay = GameplayManager::instance;
    if (gameplay == nullptr) {
        eng::Log::error("match scene: no GameplayManager");
        return;
    }
    WireMatch();
    if (battlefield != nullptr && battlefield->battle != nullptr) {
        WireBattle(*battlefield->battle);
    }
    // The tutorial rebuilds the players for its scripted opponent before the match attaches the castles.
    if (tutorial != nullptr) {
        tutorial->WireInto(gameplay->links);
    }
    const bool inTutorial = gameplay->IsInTutorialMode();
    if (tutorial != nullptr) {
        tutorial->StartTutorial();
    }
    // After the opponent search the match is played against the opponent it showed.
    if (!inTutorial && (!gameplay->comingFromPreviousScene || gameplay->players.size() < 2)) {
        gameplay->InitializePlayers();
    }
    gameplay->comingFromPreviousScene = false;
    gameplay->UpdateThemes();
    PrepareHud();
    // The scene's GamePlaySceneLoaded, right after this node, opens the match.
}

// The shield grows over the board when the battle begins: rasterised then, its large parts cost the
// growing frames 10-20 ms.
void MatchSceneDirector::PrepareHud() {
    if (hud == nullptr || hud->battleStartShield == nullptr || hud->battleStartShield->parent() == nullptr) {
        return;
    }
    eng::Node& shield = *hud->battleStartShield;
    if (auto* skeleton = shield.getComponent<eng::SkeletonAnimation>()) {
        skeleton->build();
    }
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
        pauseButtonHiddenByMenu_ = false;
        if (!finished_)
            hud->TogglePauseButton(true);
    }
    const bool battle = g->gameState == GameState::InBattle || finished_;
    for (eng::Node* health : castleHealth) {
        if (health != nullptr && health->activeSelf() != battle)
            health->setActive(battle);
    }
}

void MatchSceneDirector::WireMatch() {
    GameplayManager& g = *GameplayManager::instance;
    MatchLinks& links = g.links;
    HudManager* h = hud;
    DialogManager* d = dialogs;

    links.doGameplayStartHudAnims = [h] { h->DoGameplayStartHudAnims(); };
    links.tweenTimeBar = [h](PlayersSide side, float duration) { h->TweenTimeBar(side, duration); };
    links.fillTimeBar = [h] { h->FillTimeBar(); };
    links.updatePlayerHud = [h](PlayersSide side) { h->UpdatePlayerHud(side); };
    links.resetHud = [h] { h->Reset(); };

    links.activeDialogCount = [d] { return static_cast<int>(d->getActiveDialogs().size()); };
    links.isDialogOpen = [d](MatchDialog k) {
        return d->getActiveDialog(MatchDialogs::TypeOf(k)) != nullptr;
    };
    links.showDialog = [d](MatchDialog k) { d->showDialog(MatchDialogs::TypeOf(k), true); };
    links.hideDialog = [d](MatchDialog k) { d->hideDialog(MatchDialogs::TypeOf(k)); };
    links.addDialogClosedListener = [d](MatchDialog k, std::function<void()> fn) {
        if (Dialog* dialog = d->findDialog(MatchDialogs::TypeOf(k))) {
            dialog->OnDialogClosed.add(std::move(fn));
        }
    };
    links.replaceDialogConfirmedListeners = [d](MatchDialog k, std::function<void(const std::string&)> fn) {
        if (Dialog* dialog = d->findDialog(MatchDialogs::TypeOf(k))) {
            dialog->OnDialogConfirmed.removeAll();
            dialog->OnDialogConfirmed.add(std::move(fn));
        }
    };
    // The connection-loss dialog's retry goes to the controller; it hides the dialog once it works.
    if (Dialog* loss = d->findDialog(DialogTypes::ConnectionLoss)) {
        loss->OnDialogConfirmed.removeAll();
        loss->OnDialogConfirmed.add([](const std::string&) {
            if (GameplayManager::instance != nullptr)
                GameplayManager::instance->ConnectionRetry();
        });
    }

    if (BotManager::instance != nullptr) {
        BotManager* bots = BotManager::instance;
        links.initializeBot = [bots](eng::Color color, int level, const Arena& arena) {
            return bots->InitializeBot(color, level, arena);
        };
        links.calculateAIHardness = [bots](int level) { return bots->CalculateAIHardness(level); };
        links.getMinHardness = [bots] { return bots->GetMinHardness(); };
    }
    // The connection watch asks the device whether it has a network at all.
    links.checkForConnection = [] {
        return NetworkCoreManager::instance == nullptr || NetworkCoreManager::instance->checkForConnection();
    };
    // The advert after a match: loaded when the match opens, shown over the next scene.
    links.loadGameFinishAD = [] {
        if (ADManager::instance != nullptr)
            ADManager::instance->LoadGameFinishAD();
    };
    g.results.showGameFinishAD = [](MatchResults::ResultScreenConfirmedDelegate toMenu) {
        if (ADManager::instance != nullptr) {
            ADManager::instance->ShowGameFinishAD(std::move(toMenu));
        } else {
            toMenu();
        }
    };
    links.updateThemes = [this] { UpdateThemes(); };
    links.resetLastHoveredLine = [] {
        if (TouchManager::instance != nullptr)
            TouchManager::instance->resetLastHoveredLine();
    };
    // The results (rewards, the one profile write, a life for a loss, the result dialog) are the match
    // controller's own; the scene only learns the outcome and where the result dialog leads.
    links.battleFinished = [this, &g, h](PlayersSide winner, bool fromResignMode) {
        finished_ = true;
        winner_ = winner;
        // The match is over: no menu to open, and the result dialog's emblem takes the button's place.
        h->TogglePauseButton(false);
        g.startRoutine(g.results.BattleFinished(winner, fromResignMode));
    };
    // The way on from the result dialog is the main menu, through the loading screen; where no menu is
    // registered (tests and tools), the scene's own onMatchOver.
    g.results.loadSceneWithLoadingScreen = [this](const std::string& sceneName) {
        eng::SceneManager& scenes = eng::Engine::current().scenes();
        if (scenes.hasScene(sceneName) && scenes.hasScene(LoadingSceneManager::LoadingScreenSceneName)) {
            LoadingSceneManager::LoadScene(sceneName);
        } else if (scenes.hasScene(sceneName)) {
            scenes.loadScene(sceneName);
        } else if (onMatchOver) {
            onMatchOver();
        }
    };

    // The menu's own pause emblem takes the HUD button's place while the menu is open.
    if (Dialog* menu = d->findDialog(DialogTypes::InGamePauseMenu)) {
        menu->OnDialogOpened.add([this, h] {
            pauseButtonHiddenByMenu_ = h->pauseButtonGo != nullptr && h->pauseButtonGo->activeSelf();
            h->TogglePauseButton(false);
        });
    }

    hud->showStarterDialog = [d] { d->showDialog(DialogTypes::StarterPlayer, true); };
    hud->hideStarterDialog = [d] { d->hideDialog(DialogTypes::StarterPlayer); };
}

void MatchSceneDirector::WireBattle(BattleManager& battle) {
    GameplayManager& g = *GameplayManager::instance;
    battle.WireInto(g.links);
    g.links.getCastleObject = [&battle](PlayersSide side) { return battle.GetCastleObject(side); };
    BattleLinks& links = battle.links;
    HudManager* h = hud;
    DialogManager* d = dialogs;
    links.getArmyType = [](PlayersSide side) {
        Player* p = GameplayManager::instance->GetPlayer(side);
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
    links.showConfirmDialog = [d](const std::string& title, std::function<void()> confirm,
                                  std::function<void()> cancel) {
        d->showDialog(DialogTypes::ConfirmDialog, true);
        Dialog* dialog = d->getActiveDialog(DialogTypes::ConfirmDialog);
        if (dialog == nullptr)
            return;
        dialog->title = title;
        dialog->setTitle();
        dialog->OnDialogConfirmed.removeAll();
        dialog->OnDialogConfirmed.add([confirm](const std::string&) { confirm(); });
        dialog->OnDialogCanceled.removeAll();
        dialog->OnDialogCanceled.add([cancel] { cancel(); });
    };
    links.hideConfirmDialog = [d] { d->hideDialog(DialogTypes::ConfirmDialog); };
    links.localizedText = [](const std::string& key) {
        return LanguageManager::Get().GetLanguageText(key).text;  // as written: the dialog title shapes it
    };
    links.playParticle = [](eng::Node& effect, std::optional<float> push) {
        if (auto* particles = effect.getComponentInChildren<eng::ParticleSystem>()) {
            if (push) {
                particles->force = {*push * 0.3f, 0, 0};
            }
            particles->play();
        }
    };
    links.setSpawnGradient = [](eng::Node& effect, const SpawnEffectGradient& gradient) {
        if (auto* particles = effect.getComponentInChildren<eng::ParticleSystem>())
            particles->colorOverLifetime = ToGradient(gradient);  // colour and alpha keys at their own times
    };
    hud->playWarHorn = [&battle] { battle.PlayWarHorn(); };
}

void MatchSceneDirector::UpdateThemes() {
    Player* one = GameplayManager::instance->GetPlayer(PlayersSide::PlayerOne);
    if (ThemeManager::instance != nullptr && one != nullptr) {
        ThemeManager::instance->change_Arena_Theme(one->userProfile.arena.idx);
        // The board wears the arena's own tiles too.
        const std::string& arena = ThemeManager::instance->Current_Arena_Theme->arenaForTheme.arenaName;
        if (boardView != nullptr) {
            boardView->SetPictures(ThemeSetter::ArenaPicture(arena, "boardTile"),
                                   ThemeSetter::ArenaPicture(arena, "boardGround"));
        }
    }
    for (CastleThemeSetter* layer : castleLayers) {
        layer->SetCastleTheme();
    }
}
