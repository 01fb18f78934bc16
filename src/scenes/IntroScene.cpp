// Assembling the introduction.
#include "scenes/IntroScene.h"

#include "data/ORMLayer.h"
#include "match/GameplayManager.h"
#include "platform/render/Canvas.h"
#include "platform/render/Label.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextInput.h"
#include "scenes/UiKit.h"
#include "shell/SelectOnShow.h"
#include "shell/changeScene.h"
#include "ui/PersianShaper.h"

using namespace ui_kit;

namespace {

constexpr int kNicknameLimit = 16;  // code points

// Leading and trailing spaces are no part of a name.
std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

void SaveNickname(const std::string& nickname) {
    if (ORMLayer::instance != nullptr) {
        ORMLayer::instance->SetNickName(nickname);
    }
    GameplayManager* gameplay = GameplayManager::instance;
    if (Player* human = gameplay != nullptr ? gameplay->GetPlayer(PlayersSide::PlayerOne) : nullptr) {
        human->userProfile.nickname = nickname;
        human->onNickNameChanged.raise();
    }
}

}  // namespace

namespace IntroScene {

void build(eng::Scene& scene) {
    eng::Node& root = scene.root();
    eng::Node& canvas = root.createChild("Canvas");
    canvas.addComponent<eng::Canvas>();
    PictureChild(canvas, "Background", "UI/splash_2", {1280, 720}, {640, 360}, -10);

    eng::Node& panel = canvas.createChild("Welcome");
    panel.setLocalPosition({780, 360, 0});
    PictureChild(panel, "Frame", "Dialogs/panel_medium", {620, 420}, {0, 0}, 1);
    eng::Label& welcome = KeyText(panel, "Text", TextType::IntroWelcome, {0, -100}, kPanelText, 2);
    welcome.maxWidth = 540;

    eng::Node& field = PictureChild(panel, "Nickname", "UI/valueBoard", {440, 72}, {0, 20}, 2);
    Text(field, "Label", "", 32, {0, 0}, eng::Color::white(), 3);
    auto& input = field.addComponent<eng::TextInput>();
    input.characterLimit = kNicknameLimit;
    input.displayFilter = [](const std::string& text) { return PersianShaper::Shape(text); };
    field.addComponent<SelectOnShow>();

    auto& change = root.createChild("SceneChange").addComponent<changeScene>();
    eng::Node& ok =
        ButtonChild(panel, "ConfirmButton", "Dialogs/button_green_normal", {240, 80}, {0, 130}, 2);
    eng::Label& label = KeyText(ok, "Label", TextType::Button_Okay, {0, -4}, eng::Color::white(), 3);
    label.outlineColor = kOutline;
    label.outlineWidth = 2;
    auto go = [&input, &change] {
        const std::string nickname = Trimmed(input.text);
        if (nickname.empty()) {
            input.focus();  // a name is needed before the game goes on
            return;
        }
        SaveNickname(nickname);
        change.OnClick();
    };
    ok.getComponent<eng::Button>()->onClick.add(go);
    input.onSubmit.add([go](const std::string&) { go(); });
}

}  // namespace IntroScene
