// The "Play a friend" screen over the main menu: a choice between creating a room and joining one,
// the code entry, the created room's code and link while it waits for the friend, both players once
// the friend is in, and what went wrong. It follows FriendMatchManager's phase every frame.
#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace eng {
class Label;
class Node;
class Sprite;
class TextInput;
}  // namespace eng

class FriendMenu : public eng::Component {
public:
    enum class Page { Choice, Join, Room, Meeting, Message };

    // Set by the screen's builder.
    eng::Node* pages[5]{};
    eng::TextInput* codeInput = nullptr;
    eng::Label* joinProblem = nullptr;  // under the code field
    eng::Label* code = nullptr;
    eng::Label* link = nullptr;
    eng::Label* linkCaption = nullptr;
    eng::Label* roomStatus = nullptr;  // connecting, or waiting for the friend
    eng::Label* message = nullptr;
    eng::Label* names[2]{};  // the player, the friend
    eng::Sprite* flags[2]{};

    void update() override;

    void Open();
    // Opens the code entry, with `typed` in the field.
    void OpenJoin(const std::string& typed);
    void Close();
    void CreateRoom();
    void Join();
    // Cancel or Back: leaves the room if there is one and goes back one page, or closes.
    void Back();

    Page page() const { return page_; }

private:
    void Show(Page page);
    void Refresh();

    Page page_ = Page::Choice;
    bool busy_ = false;     // a room was asked for from this screen
    bool joining_ = false;  // by its code (else made)
};
