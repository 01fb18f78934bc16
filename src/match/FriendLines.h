// Where a match against a friend on another device sends the player's lines: the run's
// FriendMatchManager lends itself through GameplayManager::friendLines. A line reaches the board only
// once the account server has taken it, so both boards always hold the server's lines.
#pragma once

#include "match/MatchTypes.h"

class FriendLines {
public:
    virtual ~FriendLines() = default;
    // Sends the player's line (a side of box x, y); false when none can go now (not the player's turn,
    // one on its way). The box comes as two numbers, not an XY: WebAssembly passes a struct through
    // memory, and the browser build's compiler lost that copy when the call was a tail call.
    virtual bool OfferLine(int x, int y, LineSide side) = 0;
    // A line of the player's is on its way to the server.
    virtual bool LineOnItsWay() const = 0;
};
