// Assembling the "Play a friend" screen.
#include "scenes/FriendScreen.h"

#include <utility>

#include "match/FriendMatchManager.h"

#include "platform/input/TapArea.h"
#include "platform/render/Label.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/Panel.h"
#include "platform/ui/TextInput.h"
#include "scenes/FriendMenu.h"
#include "scenes/UiKit.h"
#include "shell/SelectOnShow.h"

using namespace ui_kit;

namespace {

// Builds a screen of five pages around one controller, the FriendMenu on the screen's node. Build
// creates the controller first; then one function per page adds the nodes and stores pointers to
// them in the controller, while the buttons call back into it. The pages lie over the same panel
// and start hidden, so the controller decides which one is seen. Their positions are measured from
// the panel's centre, with y growing downwards. The controller must not be opened before its pages
// are in place.
constexpr eng::Vec2 kPanelSize{820, 560};
constexpr float kButtonsY = 195;
const eng::Color kProblemText = eng::Color::fromBytes(0xA8, 0x1E, 0x12);

// One page of the screen: its own focus group, so that the keys start on its first button.
eng::Node& Page(eng::Node& screen, const char* name, const char* defaultFocus, const char* backButton) {
    // The first focus and the back button are given by name because the buttons are added only
    // after this returns, so the strings must match the names used for them later. The page is
    // hidden at once and waits for the controller to show it.
    eng::Node& page = screen.createChild(name);
    auto& keys = page.addComponent<eng::FocusScope>();
    keys.modal = true;
    keys.defaultFocus = defaultFocus;
    keys.backButton = backButton;
    page.setActive(false);
    return page;
}

// Relies on KeyButton to put an eng::Button on the node, since the result is used without a check.
// The callbacks capture the menu by reference and outlive the page functions, so the menu has to
// be the component on the screen's node, not a local copy.
eng::Node& Button(eng::Node& page, const char* name, const char* colour, TextType key, eng::Vec2 at,
                  eng::Vec2 size, std::function<void()> onClick) {
    eng::Node& button = KeyButton(page, name, colour, key, at, size);
    button.getComponent<eng::Button>()->onClick.add(std::move(onClick));
    return button;
}

void ChoicePage(eng::Node& screen, FriendMenu& menu) {
    eng::Node& page = Page(screen, "Choice", "CreateButton", "BackButton");
    Button(page, "CreateButton", "green", TextType::Friend_Create, {0, -80}, {380, 96},
           [&menu] { menu.CreateRoom(); });
    Button(page, "JoinButton", "gold", TextType::Friend_Join, {0, 40}, {380, 96},
           [&menu] { menu.OpenJoin(""); });
    Button(page, "BackButton", "gold", TextType::FreePlay_Back, {0, kButtonsY}, {220, 72},
           [&menu] { menu.Back(); });
    // The enum value is the slot: Choice is 0 and Message is 4, which fills pages[5]. A new page
    // needs a larger array in FriendMenu as well as a function called from Build.
    menu.pages[static_cast<int>(FriendMenu::Page::Choice)] = &page;
}

void JoinPage(eng::Node& screen, FriendMenu& menu) {
    // Focus starts on the field rather than on a button. Submitting the field and pressing the
    // Join button both end in menu.Join().
    eng::Node& page = Page(screen, "Join", "CodeInput", "BackButton");
    KeyText(page, "Caption", TextType::Friend_TypeCode, {0, -130}, kPanelText, 3);
    eng::Node& field = PictureChild(page, "CodeInput", "UI/textField", {420, 96}, {0, -40}, 3);
    eng::Label& typed = Text(field, "Text", "", 52, {0, -2}, kPanelText, 4);
    typed.font = "Bold";
    auto& input = field.addComponent<eng::TextInput>();
    input.characterLimit = 8;  // six letters, and a space or dash the player may type between them
    // As large as the field's picture, so that a tap beside the letters counts too.
    field.addComponent<eng::TapArea>().size = {420, 96};
    field.addComponent<SelectOnShow>();
    input.onSubmit.add([&menu](const std::string&) { menu.Join(); });
    menu.codeInput = &input;
    eng::Label& problem = Text(page, "Problem", "", 26, {0, 50}, kProblemText, 3);
    problem.fitWidth = 700;
    menu.joinProblem = &problem;
    Button(page, "BackButton", "gold", TextType::FreePlay_Back, {-150, kButtonsY}, {220, 72},
           [&menu] { menu.Back(); });
    Button(page, "JoinButton", "green", TextType::Friend_Join, {150, kButtonsY}, {220, 72},
           [&menu] { menu.Join(); });
    menu.pages[static_cast<int>(FriendMenu::Page::Join)] = &page;
}

void RoomPage(eng::Node& screen, FriendMenu& menu) {
    // Cancel is the page's only button, so it takes both roles: the first focus and the answer to
    // the back key.
    eng::Node& page = Page(screen, "Room", "CancelButton", "CancelButton");
    KeyText(page, "Caption", TextType::Friend_YourCode, {0, -150}, kPanelText, 3);
    eng::Label& code = Text(page, "Code", "", 96, {0, -70}, kPanelText, 3);
    code.font = "Bold";
    menu.code = &code;
    eng::Label& caption = KeyText(page, "LinkCaption", TextType::Friend_Link, {0, 10}, kPanelText, 3);
    menu.linkCaption = &caption;
    eng::Label& link = Text(page, "Link", "", 22, {0, 44}, kPanelText, 3);
    link.fitWidth = 720;
    menu.link = &link;
    eng::Label& status = Text(page, "Status", "", 30, {0, 110}, kPanelText, 3);
    status.font = "Bold";
    menu.roomStatus = &status;
    Button(page, "CancelButton", "red", TextType::Friend_Cancel, {0, kButtonsY}, {240, 72},
           [&menu] { menu.Back(); });
    menu.pages[static_cast<int>(FriendMenu::Page::Room)] = &page;
}

void MeetingPage(eng::Node& screen, FriendMenu& menu) {
    // The names are empty because this page has no button to focus or to go back with. Its scope
    // is still modal, as Page sets that itself.
    eng::Node& page = Page(screen, "Meeting", "", "");
    for (int i = 0; i < 2; ++i) {
        const float x = i == 0 ? -220.0f : 220.0f;
        eng::Node& player = page.createChild(i == 0 ? "Player" : "Friend");
        // The flag and name are placed from this node, not from the page: the flag at -43 lands at
        // -83 on the page and the name at 70 lands at 30.
        player.setLocalPosition({x, -40, 0});
        PictureChild(player, "FlagFrame", "HUD/flagFrame", {170, 138}, {0, -40}, 3);
        menu.flags[i] =
            PictureChild(player, "Flag", "UI/Flag_01", {128, 94}, {0, -43}, 4).getComponent<eng::Sprite>();
        eng::Label& name = Text(player, "Name", "", 34, {0, 70}, kPanelText, 3);
        name.font = "Bold";
        // The two names stand 440 apart, so a limit of 320 keeps a long one from running into the
        // other.
        name.fitWidth = 320;
        menu.names[i] = &name;
    }
    eng::Label& versus = Text(page, "Versus", "VS", 56, {0, -40}, kPanelText, 3);
    versus.font = "Bold";
    KeyText(page, "Begins", TextType::Friend_Versus, {0, 150}, kPanelText, 3);
    menu.pages[static_cast<int>(FriendMenu::Page::Meeting)] = &page;
}

void MessagePage(eng::Node& screen, FriendMenu& menu) {
    eng::Node& page = Page(screen, "Message", "BackButton", "BackButton");
    eng::Label& message = Text(page, "Text", "", 32, {0, -40}, kProblemText, 3);
    message.font = "Bold";
    message.maxWidth = 700;
    menu.message = &message;
    Button(page, "BackButton", "gold", TextType::FreePlay_Back, {0, kButtonsY}, {220, 72},
           [&menu] { menu.Back(); });
    menu.pages[static_cast<int>(FriendMenu::Page::Message)] = &page;
}

}  // namespace

namespace FriendScreen {

FriendMenu& Build(eng::Node& canvas) {
    eng::Node& screen = canvas.createChild("FriendScreen");
    // The middle of the 1280 x 720 canvas becomes the origin for the pages: a button at kButtonsY
    // stands at 360 + 195 = 555 on the canvas, and the panel covers y from 80 to 640.
    screen.setLocalPosition({640, 360, 0});
    screen.addComponent<eng::Panel>().depth = 8;
    auto& menu = screen.addComponent<FriendMenu>();
    // The whole screen takes the taps that miss the panel, so the menu below stays still.
    eng::Node& shade = PictureChild(screen, "Shade", "", {1280, 720}, {0, 0}, 0);
    shade.getComponent<eng::Sprite>()->color = eng::Color::fromBytes(0, 0, 0, 150);
    shade.addComponent<eng::TapArea>().size = {1280, 720};
    PictureChild(screen, "Back", "Dialogs/panel_wide", kPanelSize, {0, 0}, 1);
    Ribbon(screen, TextType::Friend_Title, {0, -kPanelSize.y / 2 + 20});
    ChoicePage(screen, menu);
    JoinPage(screen, menu);
    RoomPage(screen, menu);
    MeetingPage(screen, menu);
    MessagePage(screen, menu);
    // Has to come before OpenJoin below, since hiding the screen afterwards would undo the
    // opening.
    screen.setActive(false);
    // The program's --join (or the web page's ?room=) opens the code entry with the code filled in, once.
    if (!FriendMatchManager::codeToJoin.empty()) {
        // The exchange takes the code and leaves the static string empty in one step, so a later
        // Build finds nothing there and leaves the screen hidden.
        menu.OpenJoin(std::exchange(FriendMatchManager::codeToJoin, std::string()));
    }
    return menu;
}

}  // namespace FriendScreen
