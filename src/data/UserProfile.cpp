// The player's profile row: the column table.
#include "data/UserProfile.h"

#include "data/RecordColumns.h"

// Pairs the stored profile columns with the members they fill, so that SqlStatement::readRecord
// can build a UserProfile from a row. SqlStatement::matchColumns looks each result column up here
// by name and keeps the index it finds, which leaves the column order of a query free. Run-time
// members such as color and castle have no entry, so reading a row leaves them at their defaults.
std::span<const ColumnField<UserProfile>> UserProfile::columns() {
    // Static, so the array is built on the first call and keeps one address. The returned span
    // points into it, and SqlStatement compares that address to tell whether its stored match
    // still applies. For a query returning coin and id, the match is {9, 0}, the zero-based places
    // of those entries here.
    static const ColumnField<UserProfile> table[] = {
        column<&UserProfile::id>("id"),
        column<&UserProfile::username>("username"),
        column<&UserProfile::nickname>("nickname"),
        column<&UserProfile::avatarId>("avatarId"),
        column<&UserProfile::flagId>("flagId"),
        column<&UserProfile::mobileNumber>("mobileNumber"),
        column<&UserProfile::registered>("registered"),
        column<&UserProfile::dailyRewardClaimedTime>("dailyRewardClaimedTime"),
        column<&UserProfile::lastUpdatedTime>("lastUpdatedTime"),
        column<&UserProfile::coin>("coin"),
        column<&UserProfile::XP>("XP"),
        column<&UserProfile::level>("level"),
        column<&UserProfile::currentArmyId>("currentArmyId"),
        column<&UserProfile::currentArenaId>("currentArenaId"),
        column<&UserProfile::currentCastleId>("currentCastleId"),
        column<&UserProfile::offlineEnergy>("offlineEnergy"),
        column<&UserProfile::offlineRefillEnergyCheckPoint>("offlineRefillEnergyCheckPoint"),
        column<&UserProfile::offlineEnergyNotification>("offlineEnergyNotification"),
        column<&UserProfile::maxScore>("maxScore"),
        column<&UserProfile::totalScore>("totalScore"),
        column<&UserProfile::totalPlayedTime>("totalPlayedTime"),
        column<&UserProfile::totalPlayedCount>("totalPlayedCount"),
        column<&UserProfile::totalSessionCount>("totalSessionCount"),
        column<&UserProfile::totalFilledBoxes>("totalFilledBoxes"),
        column<&UserProfile::totalWinedCount>("totalWinedCount"),
        column<&UserProfile::totalLoosedCount>("totalLoosedCount"),
        column<&UserProfile::totalPaidCoins>("totalPaidCoins"),
        column<&UserProfile::totalGainedXP>("totalGainedXP"),
        column<&UserProfile::totalOneSidedFilledBoxes>("totalOneSidedFilledBoxes"),
        column<&UserProfile::totalTwoSidedFilledBoxes>("totalTwoSidedFilledBoxes"),
        column<&UserProfile::totalThreeSidedFilledBoxes>("totalThreeSidedFilledBoxes"),
        column<&UserProfile::totalFourSidedFilledBoxes>("totalFourSidedFilledBoxes"),
        column<&UserProfile::musicVolume>("musicVolume"),
        column<&UserProfile::sfxVolume>("sfxVolume"),
    };
    return table;
}
