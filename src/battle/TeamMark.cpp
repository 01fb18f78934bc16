// Tinting a soldier's ground mark with its side's colour.
#include "battle/TeamMark.h"

#include "battle/CharacterScript.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Node.h"

// Colours this node's sprite once, at start, with the side colour of the soldier on the parent
// node; without soldier script or sprite nothing changes.
void TeamMark::start() {
    eng::Node* soldier = node().parent();
    auto* script = soldier != nullptr ? soldier->getComponent<CharacterScript>() : nullptr;
    auto* sprite = node().getComponent<eng::Sprite>();
    if (script == nullptr || sprite == nullptr)
        return;
    const eng::Color side = sideColors[static_cast<size_t>(ToIndex(script->ownerPlayerSide))];
    // The sprite's own alpha stays.
    sprite->color = side.withAlpha(sprite->color.a);
}
