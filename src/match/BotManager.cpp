// The computer opponent's set-up.
#include "match/BotManager.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "data/DataOutOfRange.h"
#include "data/ORMLayer.h"
#include "match/GameplayManager.h"
#include "platform/core/Random.h"

namespace {

constexpr int kMaxBotLevel = 9;
constexpr int kLastCastleIndex = 19;
// Castle steps per level: 19 / 9 in single precision, so that level 9 reaches the last castle.
constexpr float kCastlesPerLevel = 2.1111112f;
constexpr int kRareChancePercent = 20;  // draws of 1..99 below this take the rare branch

ORMLayer& orm() {
    if (!ORMLayer::instance) {
        throw std::logic_error(
            "BotManager needs the data access layer: create the ORMLayer at start-up first");
    }
    return *ORMLayer::instance;
}

}  // namespace

void BotManager::awake() {
    claimInstance(this);
}

void BotManager::onDestroy() {
    releaseInstance(this);
}

void BotManager::ConnectTo(GameplayManager& gameplay) {
    gameplayLink_ = gameplay.opponents.attach(*this);
}

std::unique_ptr<Player> BotManager::InitializeBot(eng::Color color, int levelRange, const Arena& arena) {
    Bot row = orm().GetRandomBotInfo();
    Flag flag = FlagUnlikeThePlayers(orm().GetFlagById(row.flagId));
    int level = CalculateAILevel(levelRange);
    // The castle follows the local player's level, the army the bot's own.
    std::optional<Castle> castle = orm().GetCastleByIndex(CalculateCastleIndex(levelRange));
    if (!castle) {
        throw DataOutOfRange("no castle row for the opponent's castle index");
    }
    ArmyType armyType = CalculateArmyType(level);
    auto player = std::make_unique<Player>(UserProfile{}, color, PlayersSide::PlayerTwo, row.nickname, flag,
                                           -1, level, *castle, armyType, arena, 0);
    castle_ = *castle;
    armyType_ = armyType;
    bot = player.get();
    return player;
}

Flag BotManager::FlagUnlikeThePlayers(Flag flag) {
    std::optional<UserProfile> me = orm().GetProfile(false);
    if (!me) {
        return flag;
    }
    const Flag mine = orm().GetFlagById(me->flagId);
    auto looksLikeMine = [&mine](const Flag& f) {
        return f.id == mine.id || (f.flagPattern == mine.flagPattern && f.flagColor == mine.flagColor);
    };
    if (!looksLikeMine(flag)) {
        return flag;
    }
    // The next flag of the table after the row's own, so the choice stays one draw per opponent.
    const std::vector<Flag> flags = orm().GetFlags();
    auto at = std::find_if(flags.begin(), flags.end(), [&flag](const Flag& f) { return f.id == flag.id; });
    const size_t start = at == flags.end() ? 0 : static_cast<size_t>(at - flags.begin());
    for (size_t step = 1; step <= flags.size(); ++step) {
        const Flag& other = flags[(start + step) % flags.size()];
        if (!looksLikeMine(other)) {
            return other;
        }
    }
    return flag;  // a table of one flag leaves no choice
}

int BotManager::CalculateAILevel(int levelRange) {
    return std::clamp(eng::Random::Range(levelRange - 1, levelRange + 2), 0, kMaxBotLevel);
}

int BotManager::CalculateCastleIndex(int level) {
    int r = eng::Random::Range(1, 100);
    int offset = r < kRareChancePercent ? eng::Random::Range(-2, 7) : eng::Random::Range(-2, 2);
    int base = static_cast<int>(static_cast<float>(level) * kCastlesPerLevel);
    return std::clamp(base + offset, 0, kLastCastleIndex);
}

ArmyType BotManager::CalculateArmyType(int level) {
    int r = eng::Random::Range(1, 100);
    // The number of armies open at that level: one more every second level.
    int count = static_cast<int>(std::ceil(static_cast<float>(level + 1) * 0.5f));
    if (r >= kRareChancePercent || count < 2) {
        return static_cast<ArmyType>(std::max(count - 1, 0));
    }
    // The rare fifth is shared out evenly among the older armies, the newest of them first.
    int step = kRareChancePercent / (count - 1);
    int sum = 0;
    for (int i = 2; i - 1 < count; ++i) {
        sum += step;
        if (r <= sum) {
            return static_cast<ArmyType>(count - i);
        }
    }
    return ArmyType::Vikings;
}

int BotManager::CalculateAIHardness(int levelRange) const {
    float perLevel = (minHardness - maxHardness) / -9.0f;
    float h = minHardness + perLevel * static_cast<float>(levelRange) +
              static_cast<float>(eng::Random::Range(-15, 15));
    return static_cast<int>(std::clamp(h, minHardness, maxHardness));
}
