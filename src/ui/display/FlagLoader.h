// The flag picker: one cell per flag of the catalogue, the player's flag marked, and a tap on a cell
// saving that flag at once (no confirm step) and telling every flag on screen.
#pragma once

#include <vector>

#include "data/Flag.h"
#include "platform/scene/Component.h"

namespace eng {
class Node;
}
class FlagElementScrollView;
class Player;

class FlagLoader : public eng::Component {
public:
    // Settings.
    const eng::Node* flagTemplate = nullptr;  // one cell with a FlagElementScrollView; its pattern sprite
                                              // is its first child
    eng::Node* parentGrid = nullptr;          // the cells' parent (a grid in the scroll view's content)

    std::vector<Flag> flags;  // in catalogue order
    int lastSelectedIndex = 0;
    std::vector<FlagElementScrollView*> flagElementScrollViews;
    bool initialized = false;

    // A cell was tapped: select it and save its flag as the player's.
    void FlagClicked(FlagElementScrollView& flagElementScrollView);
    // Moves the selection marks to the cell at `index` (ignored outside the catalogue).
    void SetToSelected(int index);

    void onEnable() override;

private:
    void BuildCells();
    static Player* PlayerOne();
};
