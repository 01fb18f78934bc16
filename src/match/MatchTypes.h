// The small value types every part of a match shares: board coordinates, line sides, the two sides
// of a match, the match states, the kind of match and the edition of the build.
#pragma once

#include <cstdint>

// An integer board coordinate: x is the box column (0 = leftmost), y the box row (0 = top).
struct XY {
    int x = 0;
    int y = 0;

    XY() = default;
    XY(int x_, int y_) : x(x_), y(y_) {}
    bool operator==(const XY&) const = default;
};

// The four sides of a box. Top/Bottom and Right/Left are opposite; the Top side of (x, y) is the
// Bottom side of (x, y - 1) and the Left side of (x, y) is the Right side of (x - 1, y).
enum class LineSide : int { Top = 0, Bottom = 1, Right = 2, Left = 3 };

// PlayerOne is the human on the device, PlayerTwo the computer. Lists indexed by side use these values.
enum class PlayersSide : int { PlayerOne = 0, PlayerTwo = 1 };

// The match states. Only BoardPlay accepts lines.
enum class GameState : int {
    InMenu = 0,
    OnlineSearching = 1,
    BeforeGameStart = 2,
    BoardPlay = 3,
    InBattle = 4,
    ConnectionLost = 5,
    ShowingResults = 6,
    SwitchingTurns = 7,
};

// Every match of this game is Offline (against the computer opponent).
enum class GameType : int { Online = 0, Offline = 1 };

// The edition of the build: GooglePlay offers the rewarded advert and uploads no scores; the second
// edition offers no advert and uploads each match's score.
enum class GameDownloadType : int { GooglePlay = 0, Direct = 1 };

// Whether the account server can be reached, as last seen by the connection watch.
enum class ConnectionState : int { Connected = 0, Disconnected = 1 };

inline int ToIndex(PlayersSide side) {
    return static_cast<int>(side);
}
inline PlayersSide OtherSide(PlayersSide side) {
    return side == PlayersSide::PlayerOne ? PlayersSide::PlayerTwo : PlayersSide::PlayerOne;
}
