// The free-play set-up's rules.
#include "match/FreePlaySetup.h"

#include <algorithm>

#include "data/NicknameRule.h"
#include "data/ORMLayer.h"

namespace {

// Width at least the height, as the board stands between two castles; up to 9 x 7, which still fits a
// landscape phone at today's box size.
constexpr std::array kSizes{BoardSize{3, 3}, BoardSize{4, 3}, BoardSize{4, 4}, BoardSize{5, 4},
                            BoardSize{5, 5}, BoardSize{6, 4}, BoardSize{6, 5}, BoardSize{7, 5},
                            BoardSize{7, 6}, BoardSize{8, 6}, BoardSize{9, 6}, BoardSize{9, 7}};
// Armies with values 0 to 4 pass Clamped; any other number becomes Vikings.
constexpr int kArmyCount = 5;
constexpr int kMaxArenas = 100;  // more than the game has, against a catalogue without an end

}  // namespace

std::span<const BoardSize> FreePlaySizes() {
    return kSizes;
}

int FreePlayReachedArenas(ORMLayer& orm) {
    const std::optional<UserProfile> profile = orm.GetProfile(false);
    const int level = profile ? std::clamp(profile->level, 0, kMaxArenas - 1) : 0;
    // The first arena counts without a lookup, and the walk stops at the first level with no
    // arena. For a level 3 player with arenas at levels 1 and 2 but none at 3, the count goes 1,
    // 2, 3 and ends there.
    int reached = 1;
    while (reached <= level && orm.FindArenaByLevel(reached)) {
        reached += 1;
    }
    return reached;
}

bool FreePlaySetup::ComputerPlays(PlayersSide side) const {
    switch (opponent) {
        case FreePlayOpponent::TwoPlayers:
        case FreePlayOpponent::Friend:
            return false;
        case FreePlayOpponent::Demo:
            return true;
        default:
            return side == PlayersSide::PlayerTwo;
    }
}

std::optional<OpponentStrength> FreePlaySetup::StrengthOf(PlayersSide side) const {
    if (!ComputerPlays(side)) {
        return std::nullopt;
    }
    if (opponent == FreePlayOpponent::Demo) {
        return demoStrengths[static_cast<size_t>(side)];
    }
    // Easy to Expert must keep the same numbers as in OpponentStrength, because the value is cast
    // and not mapped.
    return static_cast<OpponentStrength>(opponent);
}

FreePlaySetup FreePlaySetup::Clamped(int reachedArenas) const {
    FreePlaySetup s = *this;
    if (std::find(kSizes.begin(), kSizes.end(), s.size) == kSizes.end()) {
        s.size = BoardSize{};
    }
    const int opponentValue = static_cast<int>(s.opponent);
    // Friend is 6, equal to the count, so a setup holding it comes out as Medium; a friend's match
    // never passes through here.
    if (opponentValue < 0 || opponentValue >= kFreePlayOpponentCount) {
        s.opponent = FreePlayOpponent::Medium;
    }
    for (size_t i = 0; i < 2; ++i) {
        const int strength = static_cast<int>(s.demoStrengths[i]);
        if (strength < 0 || strength > static_cast<int>(OpponentStrength::Expert)) {
            s.demoStrengths[i] = OpponentStrength::Hard;
        }
        const int army = static_cast<int>(s.armies[i]);
        if (army < 0 || army >= kArmyCount) {
            s.armies[i] = ArmyType::Vikings;
        }
        // With 3 arenas reached, a level of 7 becomes 2. The inner max keeps the upper bound at 0
        // when reachedArenas is 0, since clamp needs its bounds in order.
        s.arenaLevels[i] = std::clamp(s.arenaLevels[i], 0, std::max(reachedArenas - 1, 0));
        s.names[i] = NicknameRule::Acceptable(s.names[i]) ? NicknameRule::Trimmed(s.names[i]) : std::string();
    }
    return s;
}
