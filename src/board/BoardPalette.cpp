// The sides' colours.
#include "board/BoardPalette.h"

// Tests only for PlayerOne, so whatever other value is passed gets player two's shade; LastLine
// splits the sides by the same test.
eng::Color BoardPalette::Standard(PlayersSide side) {
    return side == PlayersSide::PlayerOne ? eng::Color::fromBytes(0x14, 0x28, 0xA5)
                                          : eng::Color::fromBytes(0xD9, 0x26, 0x26);
}

eng::Color BoardPalette::LastLine(PlayersSide side) {
    return side == PlayersSide::PlayerOne ? eng::Color::fromBytes(0x4A, 0x6C, 0xF0)
                                          : eng::Color::fromBytes(0xFF, 0x6A, 0x5C);
}
