// Assembling the main menu's castle page.
#include "scenes/CastlePage.h"

#include "platform/render/Label.h"
#include "platform/scene/Node.h"
#include "scenes/UiKit.h"

using namespace ui_kit;

namespace CastlePage {

void Build(eng::Node& page, MenuContext&) {
    PictureChild(page, "Background", "Dialogs/panel_large", {1100, 500}, {0, -5}, 1);
    PictureChild(page, "Ribbon", "Dialogs/titleRibbon", {420, 80}, {0, -235}, 2);
    eng::Label& title =
        KeyText(page, "Title", TextType::CastleUpgradePageDialog, {0, -242}, eng::Color::white(), 3);
    title.outlineColor = kOutline;
    title.outlineWidth = 2;
}

}  // namespace CastlePage
