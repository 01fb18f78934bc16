// Where a match against a friend on another device sends the player's lines: the run's
// FriendMatchManager lends itself through GameplayManager::friendLines. A line reaches the board only
// once the account server has taken it, so both boards always hold the server's lines.
#pragma once

#include "match/MatchTypes.h"

class FriendLines {
public:
    virtual ~FriendLines() = default;
    // Sends the player's line; false when none can go now (not the player's turn, one on its way).
    virtual bool OfferLine(XY box, LineSide side) = 0;
    // A line of the player's is on its way to the server.
    virtual bool LineOnItsWay() const = 0;
};
