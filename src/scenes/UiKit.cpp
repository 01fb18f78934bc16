// Widget helpers of the match scene.
#include "scenes/UiKit.h"

#include "platform/input/TapArea.h"
#include "platform/render/Label.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "ui/SetLanguageText.h"

namespace ui_kit {

eng::Sprite& Picture(eng::Node& node, const std::string& picture, eng::Vec2 size, int order) {
    auto& sprite = node.addComponent<eng::Sprite>();
    sprite.picture = picture;
    sprite.size = size;
    sprite.sortingOrder = order;
    return sprite;
}

eng::Node& PictureChild(eng::Node& parent, const std::string& name, const std::string& picture,
                        eng::Vec2 size, eng::Vec2 position, int order) {
    eng::Node& node = parent.createChild(name);
    node.setLocalPosition({position.x, position.y, 0});
    Picture(node, picture, size, order);
    return node;
}

eng::Label& Text(eng::Node& parent, const std::string& name, const std::string& text, float size,
                 eng::Vec2 position, eng::Color color, int order) {
    eng::Node& node = parent.createChild(name);
    node.setLocalPosition({position.x, position.y, 0});
    auto& label = node.addComponent<eng::Label>();
    label.text = text;
    label.fontSize = size;
    label.color = color;
    label.sortingOrder = order;
    return label;
}

eng::Label& KeyText(eng::Node& parent, const std::string& name, TextType key, eng::Vec2 position,
                    eng::Color color, int order, float sizeScale) {
    eng::Label& label = Text(parent, name, "", 28 * sizeScale, position, color, order);
    auto& setter = label.node().addComponent<SetLanguageText>();
    setter.textType = key;
    return label;
}

void OutlineForField(eng::Label& label, float width) {
    label.color = eng::Color::white();
    label.outlineColor = kOutline;
    label.outlineWidth = width;
}

eng::Node& ButtonChild(eng::Node& parent, const std::string& name, const std::string& picture, eng::Vec2 size,
                       eng::Vec2 position, int order) {
    eng::Node& node = PictureChild(parent, name, picture, size, position, order);
    node.addComponent<eng::TapArea>().size = size;
    node.addComponent<eng::Button>();
    return node;
}

}  // namespace ui_kit
