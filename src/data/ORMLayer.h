// The only gateway between the game and the working database: one fixed statement with positional
// parameters per operation, and the cached profile for callers that only need a recent copy.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/Arena.h"
#include "data/Army.h"
#include "data/ArmyType.h"
#include "data/Bot.h"
#include "data/Castle.h"
#include "data/Character.h"
#include "data/Flag.h"
#include "data/UserProfile.h"

class SqlConnection;

// Failure modes shared by every operation:
// - DataOutOfRange: a lookup that must find a row found none (broken content), or the profile row is
//   missing for an operation that reads or writes it. Nothing further of the operation is written.
// - SqlError: SQLite refused a statement (locked, read-only or damaged file); carries SQLite's message.
// Statements are prepared on first use and reused. Everything runs on the main thread.
class ORMLayer {
public:
    // The first ORMLayer created becomes `instance` until it is destroyed.
    static inline ORMLayer* instance = nullptr;

    // Takes the working database, which must outlive this object. Routes SQL random() to eng::Random,
    // so that the random opponent follows the engine's (seedable) generator.
    explicit ORMLayer(SqlConnection& dbManager);
    ~ORMLayer();
    ORMLayer(const ORMLayer&) = delete;
    ORMLayer& operator=(const ORMLayer&) = delete;

    // Profile reads. GetProfile(false) returns the cache when there is one, without touching the
    // database; otherwise the row is read and replaces the cache. None when the row is missing (the
    // cache then stays as it was). The getters below read fresh and throw DataOutOfRange without a row.
    // A fresh read brings the stored values into their ranges (UserProfileRanges, each repair logged)
    // and stores the repaired row once, so a damaged save is mended and not warned about at every read;
    // when the file refuses that write the repaired values are still what is returned.
    std::optional<UserProfile> GetProfile(bool refreshData);
    // The energy system's maximum, which profile reads hold the stored energy under from then on.
    void SetMaxOfflineEnergy(int maxOfflineEnergy) { maxOfflineEnergy_ = maxOfflineEnergy; }
    std::int64_t GetLastDailyRewardClaimTime();
    int GetUserCoin();
    std::string GetUserNickName();
    int GetUserXP();
    int GetUserTotalPlayedCount();
    int GetOfflineEnergy();
    std::int64_t GetOfflineRefillEnergyCheckPoint();

    // Profile updates, all on the row with id 1. They write only the database: the cached profile may
    // be stale afterwards until the next GetProfile(true). Relative ones read the stored value fresh.
    // The one write after a match: rewards, level, sound choices and the match statistics.
    void SaveUserProfileAfterGameplay(const UserProfile& userProfile);
    // The end of a match in one transaction: the rewards as SaveUserProfileAfterGameplay writes them and,
    // when takeLife, one life as ReduceOfflineEnergy takes it. Both are stored or neither (the error is
    // thrown and nothing of the match is in the file), so a retry after a failure is always safe.
    void SaveMatchEnd(const UserProfile& userProfile, bool takeLife);
    // Stored coins + amount, held at the int range's ends; negative results are stored as they are.
    void UpdateCoin(int amount);
    void UpdateXP(int value);
    void IncreaseTotalPlayedCount();
    void IncreaseTotalSessionCount();  // once per start of the game
    void DailyRewardClaimed();         // the engine's current local time, in ticks; needs a running engine
    void IncreaseOfflineEnergy(int amount, int maxOfflineEnergy);  // capped at maxOfflineEnergy
    void ReduceOfflineEnergy();  // writes nothing when the stored energy is 0 or less
    void FullOfflineEnergy(int maxOfflineEnergy);
    void SetOfflineRefillEnergyCheckPoint(std::int64_t value);
    void UpdateMobileNumber(const std::string& value);
    void SetUserName(const std::string& value);
    void SetNickName(const std::string& value);
    void SetRegistered(int value);
    void SetUserCurrentArmyId(int id);
    void SetUserFlag(int id);
    // Refresh the cache first, then write: the cache keeps the setting from before the call.
    void setMusicVolume(int value);
    void setSFXVolume(int value);

    // Armies and soldiers.
    std::vector<Army> getArmys();  // enabled armies by idx
    Army GetArmyById(int id);
    ArmyType GetArmyTypeById(int id);
    int GetUserArmyId(ArmyType armyType);  // the id of the army row of that type
    Character GetCharacter(ArmyType armyType, int rank);
    bool AnyUnlockedButNotPurchasedArmy();
    void UnlockArmyByIndex(int idx);    // an idx without an army changes nothing
    void PurchaceArmyByIndex(int idx);  // likewise

    // Castles. GetCastleByIndex returns none for an index of 20 or more without a query;
    // GetNextCastle returns none for the last castle (idx 19). A profile castle id that names no row
    // counts as the first castle (logged), so a damaged profile still shows and upgrades a castle.
    Castle GetCastleById(int id);
    Castle GetUserCastle();
    std::optional<Castle> GetCastleByIndex(int index);
    std::optional<Castle> GetNextCastle();
    Castle GetLastCastle();
    void PurchaseCastleById(int id);
    // Marks the next castle bought and makes it the current one, both or neither. Throws
    // DataOutOfRange, writing nothing, when the player already owns the last castle.
    void UpgradeCastleOneLevel();

    // Runs body so that all its writes are stored or none: when it throws, what it wrote is undone and
    // the exception passes on. Calls may nest.
    void RunInTransaction(const std::function<void()>& body);

    // Arenas, flags and opponents.
    Arena GetArenaById(int id);
    Arena GetArenaByLevel(int level);
    // The same lookup as GetArenaByLevel, but none when the level has no arena (above the top level).
    std::optional<Arena> FindArenaByLevel(int level);
    Flag GetFlagById(int id);
    std::vector<Flag> GetFlags();  // in stored order
    Bot GetRandomBotInfo();        // one row, uniformly at random at each call

    // The cached profile as it is, for tests and diagnostics.
    const std::optional<UserProfile>& cachedUserProfile() const { return cachedUserProfile_; }
    // The working database, for the rows kept outside the profile (free play).
    SqlConnection& connection() { return dbManager_; }

private:
    UserProfile requireFreshProfile();
    std::optional<UserProfile> ReadProfileRow();
    void StoreRepairedProfile(const UserProfile& profile);
    // The profile's castle; the first castle (with a warning) when its id names no row.
    Castle CurrentCastle();
    template <class T>
    void updateProfile(const char* sql, const T& value);

    SqlConnection& dbManager_;
    std::optional<UserProfile> cachedUserProfile_;
    std::optional<int> topLevel_;  // the highest arena idx, read once: the content does not change
    std::optional<int> maxOfflineEnergy_;
};
