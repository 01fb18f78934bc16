// The ranges the stored profile's values must lie in, so that a damaged or hand-edited save is read as
// a playable one instead of wrapping coins, overfilling energy or moving a claim into the far future.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/UserProfile.h"

// What the ranges depend on beyond the row itself; a bound that is not known is not checked.
struct ProfileBounds {
    std::optional<int> topLevel;          // the highest level that has an arena row
    std::optional<int> maxOfflineEnergy;  // the energy system's maximum
    std::optional<std::int64_t> now;      // the local time, in ticks
};

class UserProfileRanges {
public:
    // A claim up to this far ahead of the clock is taken as it is (the clock was set back a little).
    static constexpr std::int64_t kClaimAheadAllowed = 24LL * 60 * 60 * 10'000'000;
    // The last tick of year 9999, where the calendar of the tick counts ends.
    static constexpr std::int64_t kLastTick = 3'155'378'975'999'999'999LL;

    // Brings every stored value the game reads into its range and logs a warning naming each field it
    // changed. Coins, XP, counters and tick times below 0 become 0; the level stays between 0 and the
    // top level, energy between 0 and the maximum; a claim more than a day ahead of the clock counts as
    // made now. Returns the names of the fields it changed, in column order.
    static std::vector<std::string> Repair(UserProfile& profile, const ProfileBounds& bounds);

    // a + b, held at the ends of the int range instead of overflowing (coins or XP near the top).
    static int AddWithinIntRange(int a, int b);
};
