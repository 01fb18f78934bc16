// The flag picker's templates and record.
#include "scenes/FlagPickerDialog.h"

#include "platform/input/TapArea.h"
#include "platform/render/Label.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Node.h"
#include "platform/ui/CenterOnTap.h"
#include "platform/ui/DragScrollView.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ScrollView.h"
#include "scenes/UiKit.h"
#include "ui/Dialog.h"
#include "ui/DialogManager.h"
#include "ui/display/FlagElementScrollView.h"
#include "ui/display/FlagLoader.h"

using namespace ui_kit;

namespace {

constexpr int kOrder = 45;
constexpr eng::Vec2 kCell{124, 104};
constexpr int kColumns = 6;
constexpr eng::Vec2 kWindow{kCell.x * kColumns + 16, 4 * kCell.y + 8};  // four rows show at a time

// A cell: the flag's pattern (first child), its slot behind, and the marks of the chosen one.
std::unique_ptr<eng::Node> Cell() {
    auto cell = std::make_unique<eng::Node>("FlagCell");
    eng::Node& pattern = PictureChild(*cell, "Pattern", "UI/Flag_01", {84, 60}, {0, -2}, 3);
    (void)pattern;
    PictureChild(*cell, "Slot", "UI/slotFrame", {108, 96}, {0, 0}, 1);
    PictureChild(*cell, "Selected", "UI/slotSelected", {116, 104}, {0, 0}, 2);
    PictureChild(*cell, "Check", "UI/ic_check", {34, 34}, {40, 32}, 4);
    auto& cellArea = cell->addComponent<eng::TapArea>();
    cellArea.size = {kCell.x - 8, kCell.y - 8};
    cellArea.focusable = true;
    cell->addComponent<eng::CenterOnTap>().centreOnTap = false;  // the picker re-centres after a tap
    cell->addComponent<eng::DragScrollView>();
    auto& element = cell->addComponent<FlagElementScrollView>();
    element.selectedObjectNames = {"Selected", "Check"};
    cell->setActive(false);
    return cell;
}

}  // namespace

FlagPickerDialog& FlagPickerDialog::Build(eng::Node& owner, DialogManager& manager) {
    auto& self = owner.addComponent<FlagPickerDialog>();
    self.cell_ = Cell();

    self.dialog_ = Frame("ChangeFlag", "Dialogs/panel_large", {860, 560});
    eng::Node& p = Panel(*self.dialog_);
    PictureChild(p, "Ribbon", "Dialogs/titleRibbon", {520, 96}, {0, -262}, 2);
    eng::Label& title =
        KeyText(p, "TitleLabel", TextType::Dialog_Profile_ChangeFlag, {0, -270}, eng::Color::white(), 3);
    title.outlineColor = kOutline;
    title.outlineWidth = 2;
    ButtonChild(p, "CloseButton", "Dialogs/closeButton", {64, 64}, {398, -246}, 3);

    // The scroll view's window; the cells are laid out by the grid that it moves up and down.
    eng::Node& flags = p.createChild("Flags");
    flags.setLocalPosition({0, 30, 0});
    auto& window = flags.addComponent<eng::Panel>();
    window.depth = kOrder + 1;
    window.clip = true;
    window.clipSize = kWindow;
    auto& scroll = flags.addComponent<eng::ScrollView>();
    scroll.movement = eng::ScrollView::Movement::Vertical;
    scroll.centerOnChild = false;  // a grid scrolls freely; only a choice brings its cell to the middle
    scroll.windowSize = kWindow;
    scroll.childSize = kCell;
    eng::Node& content = flags.createChild("Content");
    auto& grid = content.addComponent<eng::Grid>();
    grid.cellWidth = kCell.x;
    grid.cellHeight = kCell.y;
    grid.maxPerLine = kColumns;
    grid.arrangement = eng::Grid::Arrangement::Horizontal;

    Dialog& d = manager.AddDialog(Record(DialogTypes::ChangeFlag, *self.dialog_, kOrder));
    d.WithBackground = true;
    d.BackgroundTransparency = 55;
    d.addCloseDialogToBackgroundAction = true;
    d.CloseButtonGOName = "CloseButton";
    // The picker's rules go on the built copy, which knows its own grid.
    Dialog* record = &d;
    const eng::Node* cellTemplate = self.cell_.get();
    d.OnDialogInstanciated.add([record, cellTemplate] {
        eng::Node* built = record->_instantiatedGO->find("Panel/Flags");
        if (built == nullptr)
            return;
        auto& loader = built->addComponent<FlagLoader>();
        loader.flagTemplate = cellTemplate;
        loader.parentGrid = built->find("Content");
    });
    return self;
}
