// The "Play a friend" screen's pages.
#include "scenes/FriendMenu.h"

#include "data/ORMLayer.h"
#include "match/FriendMatchManager.h"
#include "platform/core/Color.h"
#include "platform/core/Log.h"
#include "platform/render/Label.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Node.h"
#include "platform/ui/TextInput.h"
#include "ui/LanguageManager.h"
#include "ui/ShapedLabel.h"

namespace {

// A localized text in a label, wrapped the way its language reads.
void Say(eng::Label& label, TextType key) {
    ShapedLabel::Show(label, LanguageManager::Get().GetLanguageText(key).text);
}

void ShowFlag(eng::Sprite* sprite, const Flag& flag) {
    if (sprite == nullptr) {
        return;
    }
    sprite->picture = flag.flagPattern;
    // Starts as white because the result of tryParse is not looked at and the sprite needs a
    // defined colour either way.
    eng::Color colour = eng::Color::white();
    eng::Color::tryParse(flag.flagColor, colour);
    sprite->color = colour;
}

}  // namespace

void FriendMenu::Open() {
    // While busy_ is false, update does not ask the manager anything, so a phase left from an
    // earlier room cannot switch the page.
    busy_ = false;
    node().setActive(true);
    Show(Page::Choice);
}

void FriendMenu::OpenJoin(const std::string& typed) {
    busy_ = false;
    node().setActive(true);
    Show(Page::Join);
    if (codeInput != nullptr) {
        codeInput->setText(typed);
    }
    if (joinProblem != nullptr) {
        joinProblem->text.clear();
    }
}

void FriendMenu::Close() {
    node().setActive(false);
}

void FriendMenu::CreateRoom() {
    // Set before Refresh, which clears it again if the manager has already failed. Setting it
    // afterwards would bring the polling back after a handled failure.
    busy_ = true;
    joining_ = false;
    FriendMatchManager::Get().CreateRoom();
    Show(Page::Room);
    Refresh();
}

void FriendMenu::Join() {
    const std::string typed = codeInput != nullptr ? codeInput->text : std::string();
    // A refused code leaves the player on the same page with the text still in the field, and no
    // polling begins.
    if (!FriendMatchManager::Get().JoinRoom(typed)) {
        if (joinProblem != nullptr) {
            Say(*joinProblem, TextType::Friend_NoRoom);
        }
        return;
    }
    busy_ = true;
    joining_ = true;
    Show(Page::Room);
    Refresh();
}

void FriendMenu::Back() {
    FriendMatchManager& manager = FriendMatchManager::Get();
    // Read before busy_ is cleared below. Only a room this menu is still following is cancelled;
    // after a failure or once the match has begun busy_ is already false, and the manager is left
    // alone.
    const bool inRoom = busy_ && manager.phase() != FriendMatchManager::Phase::Idle;
    if (inRoom) {
        manager.Cancel();
    }
    busy_ = false;
    // Back closes the menu from the first page only; from the others it returns to that page.
    if (page_ == Page::Choice) {
        Close();
    } else {
        Show(Page::Choice);
    }
}

void FriendMenu::Show(Page page) {
    page_ = page;
    for (int i = 0; i < 5; ++i) {
        if (pages[i] != nullptr) {
            // The page's number is its index in pages, so showing one hides the rest. A new page
            // needs the loop's bound raised as well.
            pages[i]->setActive(i == static_cast<int>(page));
        }
    }
}

void FriendMenu::update() {
    if (busy_) {
        Refresh();
    }
}

// Turns the manager's phase into a page, once per frame while busy_ is set. Connecting and Waiting
// fill the room page, Meeting shows both players, and Playing closes the menu. Failed goes back to
// the code field or on to the message page. Failed and Playing clear busy_, which ends the
// polling.
void FriendMenu::Refresh() {
    FriendMatchManager& manager = FriendMatchManager::Get();
    using Phase = FriendMatchManager::Phase;
    const FriendRoomState& room = manager.room();
    switch (manager.phase()) {
        case Phase::Idle:
            return;
        case Phase::Failed:
            // Makes the failure handled once. With polling still on, the next frame would find the
            // join page instead of the room page and replace it with the message.
            busy_ = false;
            // Typing again helps only when no room was ever reached. A closed room or a silent
            // server is reported on the message page instead.
            if (page_ == Page::Room && room.room.empty() &&
                manager.problem() != TextType::Friend_RoomClosed &&
                manager.problem() != TextType::Friend_NoServer) {
                // A code that opens no room: back to the field to type it again.
                Show(Page::Join);
                if (joinProblem != nullptr) {
                    Say(*joinProblem, manager.problem());
                }
                return;
            }
            Show(Page::Message);
            if (message != nullptr) {
                Say(*message, manager.problem());
            }
            return;
        case Phase::Connecting:
        case Phase::Waiting: {
            Show(Page::Room);
            // Both the phase and the room itself must say so; until then the code and the link
            // stay blank instead of showing half-ready values.
            const bool waiting = manager.phase() == Phase::Waiting && room.Waiting();
            if (code != nullptr) {
                // Splits the code after its third character for easier reading, so ABCDEF shows as
                // ABC DEF. substr(3) needs a code of at least three characters.
                code->text = waiting ? room.room.substr(0, 3) + " " + room.room.substr(3) : std::string();
            }
            const std::string web = waiting ? manager.RoomLink() : std::string();
            if (link != nullptr) {
                link->text = web;
            }
            if (linkCaption != nullptr) {
                linkCaption->node().setActive(!web.empty());
            }
            if (roomStatus != nullptr) {
                // The room's poll lost its answers: it is asked again until the server answers.
                const TextType status = !manager.connected() ? TextType::Friend_Reconnecting
                                        : waiting            ? TextType::Friend_Waiting
                                                             : TextType::Friend_Connecting;
                Say(*roomStatus, status);
            }
            return;
        }
        case Phase::Meeting: {
            if (page_ == Page::Meeting) {
                return;  // filled once: both players stay as they are for the moment it shows
            }
            Show(Page::Meeting);
            const GameplayManager::FriendMatchInfo friendInfo = manager.FriendInfo();
            const FriendPlayer* me = room.PlayerOf(room.seat);
            // Stays a default Flag when there is no database or profile, or when the lookup
            // throws; the page is filled all the same.
            Flag mine;
            if (ORMLayer::instance != nullptr) {
                if (auto profile = ORMLayer::instance->GetProfile(false)) {
                    try {
                        mine = ORMLayer::instance->GetFlagById(profile->flagId);
                    } catch (const std::exception& e) {
                        eng::Log::warning("friend match: ", e.what());
                    }
                    // The name the room knows comes first and is shown further down; the profile's
                    // nickname stands in when the room has no entry or an empty name for this
                    // seat.
                    if (me == nullptr || me->userName.empty()) {
                        if (names[0] != nullptr) {
                            ShapedLabel::Show(*names[0], profile->nickname);
                        }
                    }
                }
            }
            if (me != nullptr && !me->userName.empty() && names[0] != nullptr) {
                ShapedLabel::Show(*names[0], me->userName);
            }
            if (names[1] != nullptr) {
                ShapedLabel::Show(*names[1], friendInfo.name);
            }
            ShowFlag(flags[0], mine);
            ShowFlag(flags[1], friendInfo.flag);
            return;
        }
        case Phase::Playing:
            // Cleared before closing, so that a later Back cannot cancel the match now being
            // played.
            busy_ = false;
            Close();
            return;
    }
}
