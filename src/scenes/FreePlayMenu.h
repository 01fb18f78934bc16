// The free-play set-up screen over the main menu: one row per choice (board size, opponent, the demo's
// two computers, each side's army and arena, whether a battle follows the board), each with a previous
// and a next button, and the buttons to start and to go back. Its choices are read from and saved to the
// player's database; Start opens the match with them.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "match/FreePlaySetup.h"
#include "platform/scene/Component.h"

namespace eng {
class Label;
}

class FreePlayMenu : public eng::Component {
public:
    enum Row : int {
        Size,
        Opponent,
        DemoLeft,
        DemoRight,
        LeftArmy,
        RightArmy,
        LeftArena,
        RightArena,
        Battle,
        RowCount
    };

    std::array<eng::Label*, RowCount> values{};  // each row's value, set by the screen's builder

    // Reads the saved choices and shows the screen.
    void Open();
    void Close();
    // One step through a row's values (+1 or -1), wrapping round.
    void Step(Row row, int direction);
    // Saves the choices and loads the match; false when no match scene could be loaded.
    bool Start();

    const FreePlaySetup& setup() const { return setup_; }
    void setSetup(const FreePlaySetup& setup);

private:
    void ReadCatalogue();
    void ShowValues();
    std::string ValueText(Row row) const;

    FreePlaySetup setup_;
    int arenaCount_ = 1;
    std::vector<std::string> armyNames_;  // by ArmyType value
};
