// Assembling the main menu's army page.
#include "scenes/ArmyPage.h"

#include "platform/render/Label.h"
#include "platform/scene/Node.h"
#include "scenes/UiKit.h"

using namespace ui_kit;

namespace ArmyPage {

void Build(eng::Node& page, MenuContext&) {
    PictureChild(page, "Background", "Dialogs/panel_large", {1100, 500}, {0, -5}, 1);
    PictureChild(page, "Ribbon", "Dialogs/titleRibbon", {420, 80}, {0, -235}, 2);
    eng::Label& title =
        KeyText(page, "Title", TextType::ArmyUpgradePageDialog, {0, -242}, eng::Color::white(), 3);
    title.outlineColor = kOutline;
    title.outlineWidth = 2;
}

}  // namespace ArmyPage
