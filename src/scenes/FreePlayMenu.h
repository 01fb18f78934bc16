// The free-play set-up screen over the main menu: one row per choice (board size, opponent, the demo's
// two computers, the two people's names, each side's army and arena, whether a battle follows the
// board), each with a previous and a next button or a name field, and the buttons to start and to go
// back. The demo's rows show only for the demo and the names only for two players. Its choices are read
// from and saved to the player's database; Start opens the match with them.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "match/FreePlaySetup.h"
#include "platform/scene/Component.h"

namespace eng {
class Label;
class TextInput;
}  // namespace eng

class FreePlayMenu : public eng::Component {
public:
    enum Row : int {
        Size,
        Opponent,
        DemoLeft,
        DemoRight,
        LeftName,
        RightName,
        LeftArmy,
        RightArmy,
        LeftArena,
        RightArena,
        Battle,
        RowCount
    };

    // Set by the screen's builder.
    std::array<eng::Node*, RowCount> rows{};
    std::array<eng::Label*, RowCount> values{};   // each stepped row's value
    std::array<eng::TextInput*, 2> nameInputs{};  // the left and right person's name
    eng::Label* nameHint = nullptr;               // shown while a typed name is too short
    float firstRowY = 0, rowGap = 0;              // where the shown rows stand, top down

    // Reads the saved choices and shows the screen.
    void Open();
    void Close();
    // One step through a row's values (+1 or -1), wrapping round.
    void Step(Row row, int direction);
    // Saves the choices and loads the match; false when a typed name is too short (the hint shows and the
    // field takes the focus) or no match scene could be loaded.
    bool Start();
    // Whether the row is on the screen for the chosen opponent.
    bool RowShown(Row row) const;

    const FreePlaySetup& setup() const { return setup_; }
    void setSetup(const FreePlaySetup& setup);

private:
    void ReadCatalogue();
    void ShowValues();
    void PlaceRows();
    void ShowNames();
    void NameTyped(size_t side, const std::string& text);
    // The first name field holding a name the name rule refuses; none when both may be used.
    eng::TextInput* RefusedName() const;
    std::string ValueText(Row row) const;

    FreePlaySetup setup_;
    int arenaCount_ = 1;  // the arenas the player has reached
    bool namesWired_ = false;
    std::vector<std::string> armyNames_;  // by ArmyType value
};
