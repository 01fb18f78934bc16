// Assembling the introduction: Tolmek and his bubble on the left, the nickname field and Next on the right.
#include "scenes/IntroScene.h"

#include "online/LoginManager.h"
#include "platform/input/TapArea.h"
#include "platform/render/Canvas.h"
#include "platform/render/Label.h"
#include "platform/render/SkeletonAnimation.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextInput.h"
#include "scenes/MainMenuScene.h"
#include "scenes/RunManagers.h"
#include "scenes/UiKit.h"
#include "shell/SelectOnShow.h"
#include "shell/changeScene.h"
#include "ui/PersianShaper.h"
#include "ui/SetPlaceholderText.h"

using namespace ui_kit;

namespace {

// Lays out the introduction and wires it to one LoginManager, which receives pointers to the
// mascot, the prompt, the field and the button. Both ways of confirming the nickname, the button
// and submitting the field, call the same NextBtnClicked. The scene change it may use is prepared
// here too, with the main menu as its target. Positions are canvas pixels on a 1280 x 720 screen.
constexpr int kNicknameLetters = 20;
constexpr eng::Vec2 kFieldAt{770, 420};
constexpr eng::Vec2 kFieldSize{500, 88};
constexpr eng::Vec2 kNextAt{770, 560};

// The input, placeholder, tap area and label share the text's node, so the caller can reach the
// label from the returned input.
eng::TextInput& NicknameField(eng::Node& block) {
    PictureChild(block, "Field", "UI/textField", kFieldSize, {0, 0}, 2);
    eng::Node& input = block.createChild("NameInput");
    eng::Label& text = Text(input, "Text", "", 36, {0, -2}, kPanelText, 3);
    text.font = "Bold";
    input.setLocalPosition({0, 0, 0});
    // Replaces the offset of -2 that Text was given above. The tap area sits on this node, so at
    // zero it covers the field's picture exactly: with the block at 770, 420 that is x 520 to 1020
    // and y 376 to 464.
    text.node().setLocalPosition({0, 0, 0});
    auto& field = text.node().addComponent<eng::TextInput>();
    field.characterLimit = kNicknameLetters;
    field.displayFilter = [](const std::string& typed) { return PersianShaper::Shape(typed); };
    // Asked with the typed text, so the direction follows what the player writes instead of being
    // fixed.
    field.readsRightToLeft = [](const std::string& typed) { return PersianShaper::ReadsRightToLeft(typed); };
    text.node().addComponent<SetPlaceholderText>().textType = TextType::Intro_NicknamePlaceholder;
    text.node().addComponent<eng::TapArea>().size = kFieldSize;
    text.node().addComponent<SelectOnShow>();  // ready to type at once
    return field;
}

}  // namespace

namespace IntroScene {

void build(eng::Scene& scene) {
    eng::Node& root = scene.root();
    // The match scene makes the same call, so the run's managers exist whichever of the two is
    // built first.
    RunManagers::Create(root);

    eng::Node& ui = root.createChild("Intro");
    ui.addComponent<eng::Canvas>().sortingOrder = 0;
    PictureChild(ui, "Backdrop", "DotsAndBoxes/Themes/Arenas/Arena0/arenaBackground", {1280, 720}, {640, 360},
                 -10);
    PictureChild(ui, "Logo", "UI/gameLogo", {190, 190}, {1150, 110}, 1);

    auto& login = root.createChild("LoginManager").addComponent<LoginManager>();

    // Tolmek stands at the lower left, his bubble above the field.
    eng::Node& mascot = ui.createChild("Tolmek");
    mascot.setLocalPosition({230, 690, 0});
    mascot.setLocalScale({1.25f, 1.25f, 1});
    auto& skeleton = mascot.addComponent<eng::SkeletonAnimation>();
    skeleton.skeleton = "tolmek";
    skeleton.unitsPerPixel = 1;
    skeleton.screenSpace = true;
    // Above the bubble's 5 and the button's 6, so Tolmek is drawn in front where they overlap.
    skeleton.sortingOrder = 20;
    skeleton.startAnimation = "idle_PlayerOne";
    login.tolmekArmature = &skeleton;
    eng::Node& bubble = PictureChild(ui, "SpeechBubble", "Tutorial/speechBubble", {780, 200}, {720, 230}, 5);
    eng::Label& prompt = KeyText(bubble, "Prompt", TextType::IntroWelcome, {30, -14}, kPanelText, 6);
    login.enterUserNameLabel = &prompt;

    eng::Node& block = ui.createChild("UserNameInput");
    // Only the block carries the field's place on the screen; its parts stay at zero, so moving
    // this one node moves the whole field.
    block.setLocalPosition({kFieldAt.x, kFieldAt.y, 0});
    eng::TextInput& field = NicknameField(block);
    login.userNameInput = &field;
    // Finds the label only because NicknameField put the input on the label's own node.
    login.userNumberLabel = field.node().getComponent<eng::Label>();
    login.userNameInputParent = &block;

    eng::Node& next = ButtonChild(ui, "NextButton", "Dialogs/button_green_normal", {320, 104}, kNextAt, 6);
    eng::Label& caption = KeyText(next, "Label", TextType::Into_LetsGoFight, {0, -6}, eng::Color::white(), 7);
    caption.outlineColor = kOutline;
    caption.outlineWidth = 2;
    next.getComponent<eng::Button>()->onClick.add([&login] { login.NextBtnClicked(); });
    // The submitted text is ignored, because login already holds the field itself.
    field.onSubmit.add([&login](const std::string&) { login.NextBtnClicked(); });
    login.nextBtn = &next;
    login.nextBtn_EnteringUserNameState_Label = &caption;

    // Where the introduction leads; the routing sends a new player on to the first match when it is due.
    auto& route = root.createChild("SceneChange").addComponent<changeScene>();
    route.sceneName = MainMenuScene::kName;
    login.changeScene = &route;
}

}  // namespace IntroScene
