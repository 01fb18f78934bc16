// The free-play set-up screen's choices.
#include "scenes/FreePlayMenu.h"

#include <algorithm>

#include "data/FreePlayStore.h"
#include "data/NicknameRule.h"
#include "data/ORMLayer.h"
#include "data/SqlError.h"
#include "match/GameplayManager.h"
#include "platform/core/Log.h"
#include "platform/render/Label.h"
#include "platform/scene/Node.h"
#include "platform/ui/TextInput.h"
#include "scenes/MainGameScene.h"
#include "shell/LoadingSceneManager.h"
#include "shell/musicManager.h"
#include "ui/LanguageManager.h"
#include "ui/TextWithNumbers.h"

namespace {

// Keeps a working copy of the free-play choices in setup_ and moves it between the saved setup,
// the screen's widgets and the match. Opening reads the armies and reached arenas first, because
// the setup is clamped to that arena count. A button press changes one field through Step and then
// redraws the values and row positions, while typed names go straight into setup_. Start checks
// the names, clamps and saves the setup, and hands it to the GameplayManager before the match
// scene loads.
constexpr int kArmyCount = 5;
constexpr int kStrengthCount = 4;

int Wrap(int value, int count) {
    // C++'s % keeps the sign of the dividend, hence the second round: -1 with a count of 5 gives
    // -1, then 4, then 4, while 5 gives 0. The count must not be zero.
    return ((value % count) + count) % count;
}

TextType StrengthKey(OpponentStrength strength) {
    // Holds only while the strength texts stand in TextType in the order of OpponentStrength,
    // beginning at FreePlay_Easy.
    return static_cast<TextType>(static_cast<int>(TextType::FreePlay_Easy) + static_cast<int>(strength));
}

TextType OpponentKey(FreePlayOpponent opponent) {
    // Counts from the same first text as StrengthKey, so an opponent and a strength with equal
    // numbers share their words. Reordering FreePlayOpponent means reordering the texts too.
    return static_cast<TextType>(static_cast<int>(TextType::FreePlay_Easy) + static_cast<int>(opponent));
}

std::string Say(TextType key) {
    return LanguageManager::Get().GetLanguageTextText(key);
}

}  // namespace

void FreePlayMenu::ReadCatalogue() {
    // The fallbacks are set before the database is touched. With five empty names and one arena,
    // ValueText can still index the armies and Wrap never divides by zero, even if there is no
    // database or a read throws halfway.
    armyNames_.assign(kArmyCount, std::string());
    arenaCount_ = 1;
    if (ORMLayer::instance == nullptr) {
        return;
    }
    try {
        for (const Army& army : ORMLayer::instance->getArmys()) {
            // An army is placed by its idx, not by its position in the list; an idx outside 0 to 4
            // is skipped rather than written past the end.
            if (army.idx >= 0 && army.idx < kArmyCount) {
                armyNames_[static_cast<size_t>(army.idx)] =
                    LanguageManager::Get().GetLanguageTextText(army.title);
            }
        }
        arenaCount_ = FreePlayReachedArenas(*ORMLayer::instance);
    } catch (const std::exception& e) {
        eng::Log::warning("free play: the armies and arenas could not be read: ", e.what());
    }
}

void FreePlayMenu::Open() {
    // Has to run before setSetup, which clamps the arenas to arenaCount_ and shows the army names
    // read here.
    ReadCatalogue();
    FreePlaySetup saved;
    if (ORMLayer::instance != nullptr) {
        if (std::optional<FreePlaySetup> stored =
                FreePlayStore::LoadSetup(ORMLayer::instance->connection())) {
            saved = *stored;
        } else {
            // The first time, the left person is the player.
            saved.names[0] = ORMLayer::instance->GetUserNickName();
        }
    }
    setSetup(saved);
    node().setActive(true);
}

void FreePlayMenu::Close() {
    node().setActive(false);
}

void FreePlayMenu::setSetup(const FreePlaySetup& setup) {
    // The clamped copy is what the screen shows and Start later saves, not the argument as passed.
    setup_ = setup.Clamped(arenaCount_);
    ShowNames();
    ShowValues();
}

bool FreePlayMenu::RowShown(Row row) const {
    // Of the eleven rows, four depend on the opponent: the demo and two players each show nine,
    // any other opponent seven. RowCount is no row and gives false.
    switch (row) {
        case DemoLeft:
        case DemoRight:
            return setup_.opponent == FreePlayOpponent::Demo;
        case LeftName:
        case RightName:
            return setup_.opponent == FreePlayOpponent::TwoPlayers;
        default:
            return row != RowCount;
    }
}

// The shown rows stand one under the other from the top, so that no gap is left where a row is hidden.
void FreePlayMenu::PlaceRows() {
    float y = firstRowY;
    for (int i = 0; i < RowCount; ++i) {
        eng::Node* row = rows[static_cast<size_t>(i)];
        if (row == nullptr) {
            continue;
        }
        const bool shown = RowShown(static_cast<Row>(i));
        row->setActive(shown);
        if (shown) {
            row->setLocalPosition({0, y, 0});
            // y moves on only past a shown row. With a first row at -218 and a gap of 45, Battle
            // stands at 142 as the ninth row and at 52 as the seventh.
            y += rowGap;
        }
    }
}

void FreePlayMenu::ShowNames() {
    for (size_t side = 0; side < 2; ++side) {
        eng::TextInput* input = nameInputs[side];
        if (input == nullptr) {
            continue;
        }
        // This method runs on every setSetup, so the listeners are added the first time only;
        // otherwise each opening would add another call of NameTyped per keystroke.
        if (!namesWired_) {
            input->characterLimit = static_cast<int>(NicknameRule::kLongest);
            input->onChange.add([this, side](const std::string& text) { NameTyped(side, text); });
        }
        input->setText(setup_.names[side]);
    }
    namesWired_ = true;
    if (nameHint != nullptr) {
        nameHint->node().setActive(false);
    }
}

void FreePlayMenu::NameTyped(size_t side, const std::string& text) {
    // Kept exactly as typed, spaces included. Trimming waits for Start, so that the text is not
    // altered under the player's cursor.
    setup_.names[side] = text;
    if (nameHint != nullptr) {
        nameHint->node().setActive(false);
    }
}

eng::TextInput* FreePlayMenu::RefusedName() const {
    // With any other opponent the name rows are hidden, and a bad name in a hidden field must not
    // block the start.
    if (setup_.opponent != FreePlayOpponent::TwoPlayers) {
        return nullptr;
    }
    for (size_t side = 0; side < 2; ++side) {
        const std::string typed = NicknameRule::Trimmed(setup_.names[side]);
        // An empty name, or one of spaces only, is allowed. The left side is checked first, so
        // when both names are bad the left field is returned.
        if (!typed.empty() && !NicknameRule::Acceptable(typed)) {
            return nameInputs[side];
        }
    }
    return nullptr;
}

void FreePlayMenu::Step(Row row, int direction) {
    FreePlaySetup& s = setup_;
    switch (row) {
        case Size: {
            std::span<const BoardSize> sizes = FreePlaySizes();
            const auto at = std::find(sizes.begin(), sizes.end(), s.size);
            // A size missing from the list counts as the first one, so a step forward from it
            // lands on index 1.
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
            // A reference into setup_, so the assignment below changes the chosen side's entry
            // directly; the army and arena cases work the same way.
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
            // Levels count from 0. With three arenas reached, a step forward from 2 returns to 0;
            // with one, both buttons stay at 0.
            arena = Wrap(arena + direction, arenaCount_);
            break;
        }
        case Battle:
            s.battle = !s.battle;
            break;
        case LeftName:
        case RightName:
        case RowCount:
            break;
    }
    // Redraws everything rather than the stepped row alone, because a new opponent also changes
    // which rows are shown and where they stand.
    ShowValues();
}

std::string FreePlayMenu::ValueText(Row row) const {
    const FreePlaySetup& s = setup_;
    switch (row) {
        case Size:
            // "6 × 4" in English; "6 by 4" in Persian, so that the width is read first from the right.
            return TextWithNumbers::Compose(
                TextType::FreePlay_BoardSize,
                {TextWithNumbers::Number(s.size.width), TextWithNumbers::Number(s.size.height)});
        case Opponent:
            return Say(OpponentKey(s.opponent));
        case DemoLeft:
        case DemoRight:
            return Say(StrengthKey(s.demoStrengths[row == DemoLeft ? 0 : 1]));
        case LeftArmy:
        case RightArmy:
            // Needs ReadCatalogue to have sized the list and the army to lie within it.
            return armyNames_[static_cast<size_t>(s.armies[row == LeftArmy ? 0 : 1])];
        case LeftArena:
        case RightArena:
            // Stored from 0 but shown from 1: level 0 reads as arena 1.
            return TextWithNumbers::Compose(
                TextType::FreePlay_ArenaNumber,
                {TextWithNumbers::Number(s.arenaLevels[row == LeftArena ? 0 : 1] + 1)});
        case Battle:
            return Say(s.battle ? TextType::FreePlay_On : TextType::FreePlay_Off);
        case LeftName:
        case RightName:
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
    PlaceRows();
}

bool FreePlayMenu::Start() {
    GameplayManager* gameplay = GameplayManager::instance;
    if (gameplay == nullptr) {
        return false;
    }
    // Checked before anything is saved or handed over, so a refused start leaves the stored setup
    // and the GameplayManager as they were.
    if (eng::TextInput* refused = RefusedName()) {
        if (nameHint != nullptr) {
            nameHint->node().setActive(true);
        }
        refused->focus();
        return false;
    }
    setup_ = setup_.Clamped(arenaCount_);  // the names as they will be shown: trimmed
    if (ORMLayer::instance != nullptr) {
        try {
            FreePlayStore::SaveSetup(ORMLayer::instance->connection(), setup_);
        } catch (const SqlError& error) {
            eng::Log::warning("free play: the choices were not saved (", error.what(), "); the match starts");
        }
    }
    // Must be set before the scene loads: the match's free-play parts look at it to tell whether
    // they have work to do.
    gameplay->freePlay = setup_;
    gameplay->showTutorial = false;
    gameplay->comingFromPreviousScene = false;
    if (!LoadingSceneManager::LoadScene(MainGameScene::kName)) {
        // Without this reset a failed load would leave the GameplayManager believing that a
        // free-play match is on.
        gameplay->freePlay.reset();
        return false;
    }
    // Comes after the load has succeeded, so a failed start keeps the menu's music.
    musicManager::Get().changeSceneMusicIfNeeded(MainGameScene::kName);
    return true;
}
