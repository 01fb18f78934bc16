// What a builder of a main-menu page or dialog needs from the menu scene: where to put nodes, the
// scene's dialog manager, the dialogs' template keeper and the tab manager.
#pragma once

namespace eng {
class Node;
}
class DialogManager;
class MenuDialogs;
class tabManager;

struct MenuContext {
    eng::Node* sceneRoot = nullptr;    // the scene's root
    eng::Node* uiRoot = nullptr;       // the menu's canvas: the top bar, the pager, the tab bar
    eng::Node* dialogRoot = nullptr;   // "UI Root", the canvas the dialogs open under (drawn over uiRoot)
    DialogManager* dialogs = nullptr;  // the scene's dialog records
    MenuDialogs* templates = nullptr;  // keeps dialog templates alive for the scene's lifetime
    tabManager* tabs = nullptr;
};
