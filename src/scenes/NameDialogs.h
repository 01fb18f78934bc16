// The main menu's name change: the dialog where the player types a new nickname, the notices for a
// refused name and for a server that could not be reached, and the PlayerSetter that sends it.
#pragma once

struct MenuContext;
class DialogManager;
class PlayerSetter;

namespace NameDialogs {

// Builds the three dialogs on the menu's dialog manager and the scene's PlayerSetter.
PlayerSetter& Build(MenuContext& menu);
// Opens the name-change dialog with the player's nickname in its input.
void OpenNameChange(DialogManager& dialogs);

}  // namespace NameDialogs
