// Where the game's window stands on the desktop, and how a remembered placement is fitted onto the
// displays there are now, so that the window never opens off-screen.
#pragma once

#include <optional>
#include <vector>

namespace eng {

// A display's usable area in desktop pixels (without the task bars the system keeps for itself).
struct DisplayArea {
    int x = 0, y = 0;
    int width = 0, height = 0;
    bool operator==(const DisplayArea&) const = default;
};

struct WindowPlacement {
    static constexpr int kDefaultWidth = 1280, kDefaultHeight = 720;
    // Smaller than this the board's lines are too fine to hit.
    static constexpr int kMinWidth = 480, kMinHeight = 270;

    int display = 0;   // index of the display the window is on
    int x = 0, y = 0;  // top-left corner of the window, relative to that display's usable area
    // Size of the window when it is not full screen (the size it goes back to), pixels.
    int width = kDefaultWidth, height = kDefaultHeight;
    bool fullscreen = false;

    bool operator==(const WindowPlacement&) const = default;

    // `saved` made to fit `displays`: a display that is gone gives the first one with the window
    // centred; a size that is not positive gives the default size; the size is kept within the
    // minimum and the display, and the window inside the display's usable area. No saved placement
    // gives the default size centred on the first display. With no display known, only the size is
    // made sane (the window system then places the window).
    static WindowPlacement fit(const std::optional<WindowPlacement>& saved,
                               const std::vector<DisplayArea>& displays);
};

}  // namespace eng
