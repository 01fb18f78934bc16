// How the program asks the C library to manage its memory.
#pragma once

namespace eng {

class Memory {
public:
    // Large blocks (decoded pictures, textures of the software renderer) get pages of their own that go
    // back to the system when freed, instead of the library's growing threshold that leaves them in
    // the heap, where freed pictures of one size cannot hold the next of another and the heap grows
    // match after match. Call once at start; does nothing where the C library offers no such setting.
    static void returnLargeBlocksToTheSystem();

    static constexpr int kLargeBlockBytes = 256 * 1024;
};

}  // namespace eng
