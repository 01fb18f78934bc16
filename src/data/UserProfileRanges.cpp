// The ranges of the stored profile's values.
#include "data/UserProfileRanges.h"

#include <algorithm>
#include <limits>
#include <type_traits>

#include "platform/core/Log.h"

namespace {

class Repairs {
public:
    explicit Repairs(std::vector<std::string>& changed) : changed_(changed) {}

    template <class T>
    void clamp(const char* field, T& value, T lowest, T highest) {
        set(field, value, std::clamp(value, lowest, highest));
    }
    template <class T>
    void set(const char* field, T& value, std::type_identity_t<T> wanted) {
        if (value == wanted) {
            return;
        }
        eng::Log::warning("UserProfile: the stored ", field, " ", value, " is out of range; read as ",
                          wanted);
        value = wanted;
        changed_.emplace_back(field);
    }

private:
    std::vector<std::string>& changed_;
};

constexpr int kIntMax = std::numeric_limits<int>::max();

}  // namespace

std::vector<std::string> UserProfileRanges::Repair(UserProfile& p, const ProfileBounds& bounds) {
    std::vector<std::string> changed;
    Repairs r(changed);
    // A claim can only lie in the past: one far ahead would hold the daily reward back for ever (and
    // adding a day to it overflows), so it counts as made now and the next reward comes in a day.
    const std::int64_t now = std::clamp(bounds.now.value_or(kLastTick), std::int64_t{0}, kLastTick);
    const std::int64_t latestClaim =
        bounds.now ? std::min(now, kLastTick - kClaimAheadAllowed) + kClaimAheadAllowed : kLastTick;
    const std::int64_t claim = p.dailyRewardClaimedTime;
    r.set("dailyRewardClaimedTime", p.dailyRewardClaimedTime,
          claim < 0             ? 0
          : claim > latestClaim ? now
                                : claim);
    r.clamp("coin", p.coin, 0, kIntMax);
    r.clamp("XP", p.XP, 0, kIntMax);
    r.clamp("level", p.level, 0, bounds.topLevel ? std::max(*bounds.topLevel, 0) : kIntMax);
    r.clamp("offlineEnergy", p.offlineEnergy, 0, bounds.maxOfflineEnergy.value_or(kIntMax));
    // Before 0 means "not set yet", so the energy system starts the refill clock anew; a checkpoint far
    // ahead of the clock is pulled in by the energy system, which knows the refill period.
    r.clamp("offlineRefillEnergyCheckPoint", p.offlineRefillEnergyCheckPoint, std::int64_t{0}, kLastTick);
    r.clamp("maxScore", p.maxScore, 0, kIntMax);
    r.clamp("totalScore", p.totalScore, std::int64_t{0}, std::numeric_limits<std::int64_t>::max());
    r.clamp("totalPlayedTime", p.totalPlayedTime, 0, kIntMax);
    r.clamp("totalPlayedCount", p.totalPlayedCount, 0, kIntMax);
    r.clamp("totalSessionCount", p.totalSessionCount, 0, kIntMax);
    r.clamp("totalFilledBoxes", p.totalFilledBoxes, 0, kIntMax);
    r.clamp("totalWinedCount", p.totalWinedCount, 0, kIntMax);
    r.clamp("totalLoosedCount", p.totalLoosedCount, 0, kIntMax);
    return changed;
}

int UserProfileRanges::AddWithinIntRange(int a, int b) {
    const std::int64_t sum = std::int64_t{a} + b;
    return static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), kIntMax));
}
