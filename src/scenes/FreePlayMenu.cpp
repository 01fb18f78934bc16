// The free-play set-up screen's choices.
#include "scenes/FreePlayMenu.h"

#include <algorithm>

#include "data/FreePlayStore.h"
#include "data/ORMLayer.h"
#include "data/SqlError.h"
#include "match/GameplayManager.h"
#include "platform/core/Log.h"
#include "platform/render/Label.h"
#include "platform/scene/Node.h"
#include "scenes/MainGameScene.h"
#include "shell/LoadingSceneManager.h"
#include "shell/musicManager.h"
#include "ui/LanguageManager.h"

namespace {

constexpr int kArmyCount = 5;
constexpr int kStrengthCount = 4;
constexpr int kMaxArenas = 100;  // more than the game has, against a catalogue without an end

int Wrap(int value, int count) {
    return ((value % count) + count) % count;
}

TextType StrengthKey(OpponentStrength strength) {
    return static_cast<TextType>(static_cast<int>(TextType::FreePlay_Easy) + static_cast<int>(strength));
}

TextType OpponentKey(FreePlayOpponent opponent) {
    return static_cast<TextType>(static_cast<int>(TextType::FreePlay_Easy) + static_cast<int>(opponent));
}

std::string Say(TextType key) {
    return LanguageManager::Get().GetLanguageTextText(key);
}

}  // namespace

void FreePlayMenu::ReadCatalogue() {
    armyNames_.assign(kArmyCount, std::string());
    arenaCount_ = 1;
    if (ORMLayer::instance == nullptr) {
        return;
    }
    try {
        for (const Army& army : ORMLayer::instance->getArmys()) {
            if (army.idx >= 0 && army.idx < kArmyCount) {
                armyNames_[static_cast<size_t>(army.idx)] =
                    LanguageManager::Get().GetLanguageTextText(army.title);
            }
        }
        while (arenaCount_ < kMaxArenas && ORMLayer::instance->FindArenaByLevel(arenaCount_)) {
            arenaCount_ += 1;
        }
    } catch (const std::exception& e) {
        eng::Log::warning("free play: the armies and arenas could not be read: ", e.what());
    }
}

void FreePlayMenu::Open() {
    ReadCatalogue();
    FreePlaySetup saved;
    if (ORMLayer::instance != nullptr) {
        saved = FreePlayStore::LoadSetup(ORMLayer::instance->connection()).value_or(FreePlaySetup{});
    }
    setSetup(saved);
    node().setActive(true);
}

void FreePlayMenu::Close() {
    node().setActive(false);
}

void FreePlayMenu::setSetup(const FreePlaySetup& setup) {
    setup_ = setup.Clamped(arenaCount_);
    ShowValues();
}

void FreePlayMenu::Step(Row row, int direction) {
    FreePlaySetup& s = setup_;
    switch (row) {
        case Size: {
            std::span<const BoardSize> sizes = FreePlaySizes();
            const auto at = std::find(sizes.begin(), sizes.end(), s.size);
            const int index = at == sizes.end() ? 0 : static_cast<int>(at - sizes.begin());
            s.size = sizes[static_cast<size_t>(Wrap(index + direction, static_cast<int>(sizes.size())))];
            break;
        }
        case Opponent:
            s.opponent = static_cast<FreePlayOpponent>(
                Wrap(static_cast<int>(s.opponent) + direction, kFreePlayOpponentCount));
            break;
        case DemoLeft:
        case DemoRight: {
            OpponentStrength& strength = s.demoStrengths[row == DemoLeft ? 0 : 1];
            strength =
                static_cast<OpponentStrength>(Wrap(static_cast<int>(strength) + direction, kStrengthCount));
            break;
        }
        case LeftArmy:
        case RightArmy: {
            ArmyType& army = s.armies[row == LeftArmy ? 0 : 1];
            army = static_cast<ArmyType>(Wrap(static_cast<int>(army) + direction, kArmyCount));
            break;
        }
        case LeftArena:
        case RightArena: {
            int& arena = s.arenaLevels[row == LeftArena ? 0 : 1];
            arena = Wrap(arena + direction, arenaCount_);
            break;
        }
        case Battle:
            s.battle = !s.battle;
            break;
        case RowCount:
            break;
    }
    ShowValues();
}

std::string FreePlayMenu::ValueText(Row row) const {
    const FreePlaySetup& s = setup_;
    switch (row) {
        case Size:
            return std::to_string(s.size.width) + " × " + std::to_string(s.size.height);
        case Opponent:
            return Say(OpponentKey(s.opponent));
        case DemoLeft:
        case DemoRight:
            return Say(StrengthKey(s.demoStrengths[row == DemoLeft ? 0 : 1]));
        case LeftArmy:
        case RightArmy:
            return armyNames_[static_cast<size_t>(s.armies[row == LeftArmy ? 0 : 1])];
        case LeftArena:
        case RightArena:
            return Say(TextType::MainMenu_Arena) + " " +
                   std::to_string(s.arenaLevels[row == LeftArena ? 0 : 1] + 1);
        case Battle:
            return Say(s.battle ? TextType::FreePlay_On : TextType::FreePlay_Off);
        case RowCount:
            break;
    }
    return {};
}

void FreePlayMenu::ShowValues() {
    for (int row = 0; row < RowCount; ++row) {
        if (eng::Label* label = values[static_cast<size_t>(row)]) {
            label->text = ValueText(static_cast<Row>(row));
        }
    }
}

bool FreePlayMenu::Start() {
    GameplayManager* gameplay = GameplayManager::instance;
    if (gameplay == nullptr) {
        return false;
    }
    if (ORMLayer::instance != nullptr) {
        try {
            FreePlayStore::SaveSetup(ORMLayer::instance->connection(), setup_);
        } catch (const SqlError& error) {
            eng::Log::warning("free play: the choices were not saved (", error.what(), "); the match starts");
        }
    }
    gameplay->freePlay = setup_;
    gameplay->showTutorial = false;
    gameplay->comingFromPreviousScene = false;
    if (!LoadingSceneManager::LoadScene(MainGameScene::kName)) {
        gameplay->freePlay.reset();
        return false;
    }
    musicManager::Get().changeSceneMusicIfNeeded(MainGameScene::kName);
    return true;
}
