// One cell of the flag picker: a tap reports it to its picker; selected, it shows its marks and brings
// itself into the middle of the picker's scroll view.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"

namespace eng {
class CenterOnTap;
class Node;
}  // namespace eng
class FlagLoader;

class FlagElementScrollView : public eng::Cloneable<FlagElementScrollView> {
public:
    FlagElementScrollView() = default;
    // A copy keeps the settings; Bind ties it to its picker and place.
    FlagElementScrollView(const FlagElementScrollView& other)
        : Cloneable<FlagElementScrollView>(other),
          selectedObjectNames(other.selectedObjectNames),
          recentreDelay(other.recentreDelay) {}

    // Settings of the cell template: the children shown only while the cell is selected, by name.
    std::vector<std::string> selectedObjectNames;
    float recentreDelay = 0.1f;  // seconds from the selection to the re-centring

    // Filled when the cell is created (Bind).
    std::vector<eng::Node*> selectedObjects;
    FlagLoader* flagLoader = nullptr;
    int index = 0;
    eng::CenterOnTap* centerOnClick = nullptr;

    // Ties a freshly copied cell to its picker and catalogue position.
    void Bind(FlagLoader& loader, int position);
    void SetToSelected();
    void Reset();
    void SetIndex(int value) { index = value; }
    int GetIndex() const { return index; }

    void start() override;

private:
    void ShowMarks(bool shown);
};
