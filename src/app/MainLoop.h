// The real-time loop that feeds the engine its frames: paced here on the desktop, by the browser's
// animation frames on the web.
#pragma once

#include <functional>

struct FrameOutcome {
    bool quit = false;       // stop the loop
    bool presented = false;  // the frame showed something new, more than ambient motion
    bool paused = false;     // minimised or in the background
};

class MainLoop {
public:
    using Frame = std::function<FrameOutcome(double seconds)>;

    // Calls frame() with the seconds since the last one until it asks to quit. On the desktop it
    // returns then; in the browser it never returns (the page runs on), so whatever frame() uses must
    // live on the heap and be captured by value.
    static void run(Frame frame);
};
