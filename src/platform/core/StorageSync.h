// Keeps the player's data folder on lasting storage. On the desktop a written file is there already;
// in the browser the folder lives in memory, mirrored into IndexedDB, and this class does the mirroring.
#pragma once

namespace eng {

class StorageSync {
public:
    // Once at start, before any database opens: watches every database commit (and, in the browser,
    // the page being hidden or closed) so that changed data is flushed.
    static void install();
    // Something in the data folder changed (a file replaced): it goes to lasting storage soon.
    static void markChanged();
    // Starts writing the data folder to lasting storage when something changed since the last time
    // (the browser's loop calls it after every frame).
    static void flushIfChanged();
};

}  // namespace eng
