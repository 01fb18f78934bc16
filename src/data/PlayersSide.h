// The two sides of a match, as the stored profiles, the board and the battle all name them.
#pragma once

// PlayerOne is the human on the device, PlayerTwo the computer. Lists indexed by side use these values.
enum class PlayersSide : int { PlayerOne = 0, PlayerTwo = 1 };

inline int ToIndex(PlayersSide side) {
    return static_cast<int>(side);
}
inline PlayersSide OtherSide(PlayersSide side) {
    return side == PlayersSide::PlayerOne ? PlayersSide::PlayerTwo : PlayersSide::PlayerOne;
}
