// A group of tap areas for play without a pointer (a dialog, a menu page): which of its areas takes the
// focus first and which one the back key presses. While a modal scope is the latest opened one that has
// areas on screen, only its areas take the focus.
#pragma once

#include <cstdint>
#include <string>

#include "platform/scene/Component.h"

namespace eng {

class FocusScope : public Cloneable<FocusScope> {
public:
    bool modal = true;
    // A page that leaves the arrows and Enter to its scene (a board with a cursor of its own) while no
    // modal scope is open.
    bool keysToScene = false;
    std::string defaultFocus;  // name of the node below the scope that is focused first
    std::string backButton;    // name of the node whose tap area the back key presses; empty: none

    uint64_t openedAt() const { return openedAt_; }
    void onEnable() override {
        openedAt_ = ++openings_;
        ++changes_;
    }
    void onDisable() override { ++changes_; }
    // Counts every scope switched on or off anywhere: unchanged, no dialog came or went.
    static uint64_t changes() { return changes_; }

private:
    uint64_t openedAt_ = 0;
    inline static uint64_t openings_ = 0;
    inline static uint64_t changes_ = 0;
};

}  // namespace eng
