// The dialogs of the start-up and search screens: no network, the account server not answering, and
// the connection lost during the opponent search; with the dimmed background, kept by this component.
#pragma once

#include <memory>
#include <vector>

#include "platform/scene/Component.h"
#include "ui/DialogTypes.h"
#include "ui/TextType.h"

class Dialog;
class DialogManager;

class FlowDialogs : public eng::Component {
public:
    // The splash screen's: no network (retry) and the failed talk to the server (retry).
    static FlowDialogs& BuildSplash(eng::Node& owner, DialogManager& manager);
    // The search screen's: the connection is gone, back to the main menu.
    static FlowDialogs& BuildSearch(eng::Node& owner, DialogManager& manager);

private:
    static FlowDialogs& Begin(eng::Node& owner, DialogManager& manager);
    // A notice: an icon on top, the text of a key, one button; it stays open when the button is pressed
    // (whoever opened it decides when it goes).
    Dialog& AddNotice(DialogManager& manager, DialogTypes type, const char* name, const char* icon,
                      TextType text, TextType button, const char* buttonColour, int order);
    eng::Node& Keep(std::unique_ptr<eng::Node> templ);

    std::vector<std::unique_ptr<eng::Node>> templates_;
};
