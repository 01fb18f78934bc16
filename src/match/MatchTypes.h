// The small value types of a match: its states, its kind and the edition of the build, with the board
// coordinates and the two sides that the lower layers define.
#pragma once

#include <cstdint>

#include "board/BoardCoordinates.h"
#include "data/PlayersSide.h"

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
