// The only gateway between the game and the working database.
#include "data/ORMLayer.h"

#include <sqlite3.h>

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "data/DataOutOfRange.h"
#include "data/SqlConnection.h"
#include "data/SqlError.h"
#include "data/UserProfileRanges.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/scene/Engine.h"

namespace {

// SQL random() drawn from the engine's generator: 64 uniform bits, so ties between rows are negligible.
void engineRandom(sqlite3_context* context, int, sqlite3_value**) {
    // Both draws are widened to 64 bits first, since shifting a 32-bit value by 32 is undefined. A
    // high part of 1 and a low part of 2 give 4294967298.
    const std::uint64_t high = eng::Random::NextBits();
    const std::uint64_t low = eng::Random::NextBits();
    sqlite3_result_int64(context, static_cast<sqlite3_int64>((high << 32) | low));
}

// Builds the text of a DataOutOfRange with the statement and its values in binding order, such as:
// no row for "select * from Arena where id = ?" with (7). Without values the brackets are left
// out.
template <class... Args>
std::string describe(const char* sql, const Args&... args) {
    std::ostringstream out;
    out << "no row for \"" << sql << "\"";
    if constexpr (sizeof...(Args) > 0) {
        out << " with (";
        // Empty for the first value and a comma from then on, as the fold below sets it after each
        // value it writes.
        const char* separator = "";
        ((out << separator << args, separator = ", "), ...);
        out << ")";
    }
    return out.str();
}

// Runs a cached statement and reads its first row, if any; the statement is reset afterwards so that it
// holds no read lock between calls.
template <class R, class... Args>
std::optional<R> firstRow(SqlConnection& db, const char* sql, const Args&... args) {
    SqlStatement& statement = db.cached(sql);
    statement.bindAll(args...);
    std::optional<R> row;
    try {
        if (statement.step()) {
            row = statement.readRecord<R>();
        }
    } catch (...) {
        statement.reset();
        throw;
    }
    statement.reset();
    return row;
}

// For lookups where a missing row means broken content: turns the empty result of firstRow into
// DataOutOfRange. Use firstRow itself where no row is an ordinary answer.
template <class R, class... Args>
R requireFirstRow(SqlConnection& db, const char* sql, const Args&... args) {
    std::optional<R> row = firstRow<R>(db, sql, args...);
    if (!row) {
        throw DataOutOfRange(describe(sql, args...));
    }
    return *std::move(row);
}

// Collects the whole result before returning, so the shared cached statement is free again and the
// caller may run the same SQL while walking the rows. No match gives an empty vector; an error
// partway discards the rows already read.
template <class R, class... Args>
std::vector<R> allRows(SqlConnection& db, const char* sql, const Args&... args) {
    SqlStatement& statement = db.cached(sql);
    statement.bindAll(args...);
    std::vector<R> rows;
    try {
        while (statement.step()) {
            rows.push_back(statement.readRecord<R>());
        }
    } catch (...) {
        statement.reset();
        throw;
    }
    statement.reset();
    return rows;
}

// Does not tell whether a row matched. Callers that need to know ask changes() directly
// afterwards, before another write replaces the count.
template <class... Args>
void run(SqlConnection& db, const char* sql, const Args&... args) {
    db.cached(sql).bindAll(args...).run();
}

// Army.idx holds the numeric value of ArmyType, so this is what a lookup by type binds;
// GetArmyTypeById converts the other way.
int toInt(ArmyType armyType) {
    return static_cast<int>(armyType);
}

}  // namespace

ORMLayer::ORMLayer(SqlConnection& dbManager) : dbManager_(dbManager) {
    if (!instance) {
        instance = this;
    }
    // Registering a function with the built-in's name and argument count replaces it on this
    // connection only. It is not flagged deterministic, so SQLite calls it anew for each row
    // instead of reusing one value.
    const int rc = sqlite3_create_function(dbManager_.handle(), "random", 0, SQLITE_UTF8, nullptr,
                                           engineRandom, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        throw SqlError(rc, sqlite3_errmsg(dbManager_.handle()));
    }
    try {
        // An empty Arena table leaves topLevel_ unset, just as an unreadable one does, and profile
        // reads then have no upper level to check against.
        if (auto top = firstRow<Arena>(dbManager_, "select * from Arena order by idx desc limit 1")) {
            topLevel_ = top->idx;
        }
    } catch (const SqlError& error) {
        eng::Log::warning("ORMLayer: the arenas cannot be read, stored levels are not checked: ",
                          error.what());
    }
}

ORMLayer::~ORMLayer() {
    // A layer created while another was registered never became the instance, so its end must not
    // clear the pointer to the other.
    if (instance == this) {
        instance = nullptr;
    }
}

// ---- Profile reads ----

std::optional<UserProfile> ORMLayer::GetProfile(bool refreshData) {
    if (!refreshData && cachedUserProfile_) {
        return cachedUserProfile_;
    }
    // The cache is replaced only after a successful read: a missing row, or an exception from the
    // read, leaves the earlier copy in place.
    std::optional<UserProfile> profile = ReadProfileRow();
    if (profile) {
        cachedUserProfile_ = profile;
    }
    return profile;
}

// Reads the row, repairs it in memory and writes it back only if something changed. The statement
// is reset before any of the repair work, so the SELECT is no longer open when the UPDATE runs.
std::optional<UserProfile> ORMLayer::ReadProfileRow() {
    SqlStatement& statement = dbManager_.cached("select * from userProfile");
    statement.bindAll();
    std::optional<UserProfile> profile;
    bool allFit = true;
    try {
        if (statement.step()) {
            profile = statement.readRecord<UserProfile>(&allFit);
        }
    } catch (...) {
        statement.reset();
        throw;
    }
    statement.reset();
    if (!profile) {
        return profile;
    }
    // Limits that are not known yet stay unset: topLevel_ when the arenas gave none, the energy
    // maximum until SetMaxOfflineEnergy is called, and the time when no engine exists. Reading a
    // profile thus works without an engine.
    ProfileBounds bounds{.topLevel = topLevel_, .maxOfflineEnergy = maxOfflineEnergy_};
    if (eng::Engine::exists()) {
        bounds.now = eng::Engine::current().wallClock().nowTicks();
    }
    const std::vector<std::string> repaired = UserProfileRanges::Repair(*profile, bounds);
    // Repair returns the names of the members it changed, and a changed level would leave
    // currentArenaId pointing at the arena of the old one. The lookup that may find nothing is
    // used here, so a level without an arena keeps the stored id instead of making the profile
    // read throw.
    if (std::find(repaired.begin(), repaired.end(), "level") != repaired.end()) {
        // The arena goes with the level it describes.
        if (std::optional<Arena> arena = FindArenaByLevel(profile->level)) {
            profile->currentArenaId = arena->id;
        }
    }
    // Either sign of damage is enough: a value that readRecord flagged as not fitting, or one that
    // Repair changed. An intact row causes no write, so ordinary reads stay reads.
    if (!allFit || !repaired.empty()) {
        StoreRepairedProfile(*profile);
    }
    return profile;
}

void ORMLayer::StoreRepairedProfile(const UserProfile& p) {
    try {
        // The values are bound by position and must keep the order of the column list. Level and
        // currentArenaId go in the same statement, so a repaired level is never stored without its
        // arena.
        run(dbManager_,
            "UPDATE UserProfile SET dailyRewardClaimedTime = ?, coin = ?, XP = ?, level = ?, currentArenaId "
            "= ?, "
            "offlineEnergy = ?, offlineRefillEnergyCheckPoint = ?, maxScore = ?, totalScore = ?, "
            "totalPlayedTime = ?, totalPlayedCount = ?, totalSessionCount = ?, totalFilledBoxes = ?, "
            "totalWinedCount = ?, totalLoosedCount = ? where id = 1",
            p.dailyRewardClaimedTime, p.coin, p.XP, p.level, p.currentArenaId, p.offlineEnergy,
            p.offlineRefillEnergyCheckPoint, p.maxScore, p.totalScore, p.totalPlayedTime, p.totalPlayedCount,
            p.totalSessionCount, p.totalFilledBoxes, p.totalWinedCount, p.totalLoosedCount);
    } catch (const std::exception& error) {
        // A file that refuses writes is reported by the write that matters; the values read stay repaired.
        eng::Log::warning("ORMLayer: the repaired profile could not be stored: ", error.what());
    }
}

// Reads past the cache and replaces it as a side effect. The single-value getters and the relative
// updates come through here, so each of them works on the stored value, at the cost of reading the
// whole row.
UserProfile ORMLayer::requireFreshProfile() {
    std::optional<UserProfile> profile = GetProfile(true);
    if (!profile) {
        throw DataOutOfRange("no profile row in \"select * from userProfile\"");
    }
    return *std::move(profile);
}

std::int64_t ORMLayer::GetLastDailyRewardClaimTime() {
    return requireFreshProfile().dailyRewardClaimedTime;
}
int ORMLayer::GetUserCoin() {
    return requireFreshProfile().coin;
}
std::string ORMLayer::GetUserNickName() {
    return requireFreshProfile().nickname;
}
int ORMLayer::GetUserXP() {
    return requireFreshProfile().XP;
}
int ORMLayer::GetUserTotalPlayedCount() {
    return requireFreshProfile().totalPlayedCount;
}
int ORMLayer::GetOfflineEnergy() {
    return requireFreshProfile().offlineEnergy;
}
std::int64_t ORMLayer::GetOfflineRefillEnergyCheckPoint() {
    return requireFreshProfile().offlineRefillEnergyCheckPoint;
}

// ---- Profile updates ----

// An update that matched no row means the profile row is gone: report it instead of losing the value.
template <class T>
void ORMLayer::updateProfile(const char* sql, const T& value) {
    // The change count belongs to the latest write, so it must be read right after this one.
    // SQLite counts matched rows even when the value stays the same, so setting a volume to its
    // present value gives 1 and does not throw.
    run(dbManager_, sql, value);
    if (dbManager_.changes() == 0) {
        throw DataOutOfRange(std::string("no profile row (id 1) for \"") + sql + "\"");
    }
}

void ORMLayer::SaveUserProfileAfterGameplay(const UserProfile& userProfile) {
    const char* sql =
        "UPDATE UserProfile SET coin = ?, XP = ?, level = ?, currentArenaId=?, musicVolume=?, sfxVolume=?, "
        "totalPlayedCount=?, totalWinedCount=?, totalLoosedCount=?, totalFilledBoxes=?, maxScore=?, "
        "totalScore=?, totalPlayedTime=? where id = 1";
    // Thirteen values bound by position in the order of the SQL above; a new column must go into
    // both lists at the same place. Offline energy is not among them, so the energy in the passed
    // profile has no effect.
    run(dbManager_, sql, userProfile.coin, userProfile.XP, userProfile.level, userProfile.currentArenaId,
        userProfile.musicVolume, userProfile.sfxVolume, userProfile.totalPlayedCount,
        userProfile.totalWinedCount, userProfile.totalLoosedCount, userProfile.totalFilledBoxes,
        userProfile.maxScore, userProfile.totalScore, userProfile.totalPlayedTime);
    if (dbManager_.changes() == 0) {
        throw DataOutOfRange(std::string("no profile row (id 1) for \"") + sql + "\"");
    }
}

void ORMLayer::SaveMatchEnd(const UserProfile& userProfile, bool takeLife) {
    // ReduceOfflineEnergy reads the row again inside the transaction, so the life comes off the
    // stored energy and not off the copy in userProfile. If it throws, the rewards written just
    // before are undone as well.
    RunInTransaction([&] {
        SaveUserProfileAfterGameplay(userProfile);
        if (takeLife) {
            ReduceOfflineEnergy();
        }
    });
}

void ORMLayer::UpdateCoin(int amount) {
    // GetUserCoin reads the row and refreshes the cache before the UPDATE runs, so the cached
    // profile keeps the amount from before the change until the next fresh read.
    updateProfile("UPDATE UserProfile SET coin = ? where id = 1",
                  UserProfileRanges::AddWithinIntRange(GetUserCoin(), amount));
}

void ORMLayer::UpdateXP(int value) {
    updateProfile("UPDATE UserProfile SET XP = ? where id = 1", value);
}

void ORMLayer::IncreaseTotalPlayedCount() {
    // Held at the largest int rather than wrapping to a negative count.
    const int count = UserProfileRanges::AddWithinIntRange(requireFreshProfile().totalPlayedCount, 1);
    updateProfile("UPDATE UserProfile SET totalPlayedCount = ? where id = 1", count);
}

void ORMLayer::IncreaseTotalSessionCount() {
    const int count = UserProfileRanges::AddWithinIntRange(requireFreshProfile().totalSessionCount, 1);
    updateProfile("UPDATE UserProfile SET totalSessionCount = ? where id = 1", count);
}

void ORMLayer::DailyRewardClaimed() {
    // There is no fallback time: storing a made-up one would shift the next reward, so the call
    // fails before anything is written.
    if (!eng::Engine::exists()) {
        throw std::logic_error("DailyRewardClaimed needs the engine's wall clock: create the engine first");
    }
    const std::int64_t now = eng::Engine::current().wallClock().nowTicks();
    updateProfile("UPDATE UserProfile SET dailyRewardClaimedTime = ? where id = 1", now);
}

void ORMLayer::IncreaseOfflineEnergy(int amount, int maxOfflineEnergy) {
    const int energy = GetOfflineEnergy() + amount;
    // With 4 stored, an amount of 3 and a maximum of 5, the sum 7 is stored as 5.
    updateProfile("UPDATE UserProfile SET offlineEnergy = ? where id = 1",
                  energy > maxOfflineEnergy ? maxOfflineEnergy : energy);
}

void ORMLayer::ReduceOfflineEnergy() {
    const int energy = GetOfflineEnergy();
    if (energy <= 0) {
        return;
    }
    updateProfile("UPDATE UserProfile SET offlineEnergy = ? where id = 1", energy - 1);
}

void ORMLayer::FullOfflineEnergy(int maxOfflineEnergy) {
    updateProfile("UPDATE UserProfile SET offlineEnergy = ? where id = 1", maxOfflineEnergy);
}

void ORMLayer::SetOfflineRefillEnergyCheckPoint(std::int64_t value) {
    updateProfile("UPDATE UserProfile SET offlineRefillEnergyCheckPoint = ? where id = 1", value);
}

void ORMLayer::UpdateMobileNumber(const std::string& value) {
    updateProfile("UPDATE UserProfile SET mobileNumber = ? where id = 1", value);
}

void ORMLayer::SetUserName(const std::string& value) {
    updateProfile("UPDATE UserProfile SET username = ? where id = 1", value);
}

void ORMLayer::SetNickName(const std::string& value) {
    updateProfile("UPDATE UserProfile SET nickname = ? where id = 1", value);
}

void ORMLayer::SetRegistered(int value) {
    updateProfile("UPDATE UserProfile SET registered = ? where id = 1", value);
}

void ORMLayer::SetUserCurrentArmyId(int id) {
    updateProfile("UPDATE UserProfile SET currentArmyId = ? where id = 1", id);
}

void ORMLayer::SetUserFlag(int id) {
    updateProfile("UPDATE UserProfile SET flagId = ? where id = 1", id);
}

void ORMLayer::setMusicVolume(int value) {
    // Called only to refresh the cache, so the result is dropped. A missing row passes unnoticed
    // here and is reported by the update below.
    GetProfile(true);
    updateProfile("UPDATE UserProfile SET musicVolume = ? where id = 1", value);
}

void ORMLayer::setSFXVolume(int value) {
    GetProfile(true);
    updateProfile("UPDATE UserProfile SET sfxVolume = ? where id = 1", value);
}

// ---- Armies and soldiers ----

std::vector<Army> ORMLayer::getArmys() {
    return allRows<Army>(dbManager_, "select * from Army where enabled = 1 order by idx asc");
}

Army ORMLayer::GetArmyById(int id) {
    return requireFirstRow<Army>(dbManager_, "select * from Army where id = ?", id);
}

ArmyType ORMLayer::GetArmyTypeById(int id) {
    return static_cast<ArmyType>(GetArmyById(id).idx);
}

int ORMLayer::GetUserArmyId(ArmyType armyType) {
    return requireFirstRow<Army>(dbManager_, "select * from Army where idx= ?", toInt(armyType)).id;
}

// Soldiers refer to their army by row id, not by type, so the type is first turned into an id
// through Army.idx. A missing army and a missing rank both throw DataOutOfRange; the statement in
// the message tells which.
Character ORMLayer::GetCharacter(ArmyType armyType, int rank) {
    const int armyId = GetUserArmyId(armyType);
    return requireFirstRow<Character>(dbManager_, "select * from Character where ArmyId = ? and rank = ?",
                                      armyId, rank);
}

bool ORMLayer::AnyUnlockedButNotPurchasedArmy() {
    return firstRow<Army>(dbManager_, "select * from Army where unlocked = ? and purchased = ?", 1, 0)
        .has_value();
}

void ORMLayer::UnlockArmyByIndex(int idx) {
    run(dbManager_, "UPDATE Army SET unlocked = ? where idx = ?", 1, idx);
}

void ORMLayer::PurchaceArmyByIndex(int idx) {
    run(dbManager_, "UPDATE Army SET purchased = ? where idx = ?", 1, idx);
}

// ---- Castles ----

Castle ORMLayer::GetCastleById(int id) {
    return requireFirstRow<Castle>(dbManager_, "select * from Castle where id = ?", id);
}

Castle ORMLayer::GetUserCastle() {
    return CurrentCastle();
}

Castle ORMLayer::CurrentCastle() {
    const int id = requireFreshProfile().currentCastleId;
    try {
        return GetCastleById(id);
    } catch (const DataOutOfRange&) {
        // A damaged profile still has a castle to show and to upgrade from: the first one.
        eng::Log::warning("ORMLayer: the profile's castle id ", id,
                          " names no row; the first castle is used");
        // Index 0 is below the limit in GetCastleByIndex, so value() cannot fail here; without a
        // row at idx 0 that lookup throws DataOutOfRange instead. The profile itself is not
        // corrected.
        return GetCastleByIndex(0).value();
    }
}

// Running past the end is an ordinary answer and gives none. An index below 20 without a row,
// negative ones included, is broken content and throws DataOutOfRange.
std::optional<Castle> ORMLayer::GetCastleByIndex(int index) {
    if (index >= 20) {
        return std::nullopt;
    }
    return requireFirstRow<Castle>(dbManager_, "select * from Castle where idx = ?", index);
}

std::optional<Castle> ORMLayer::GetNextCastle() {
    const Castle current = CurrentCastle();
    // The castles run from idx 0 to 19: from 18 the next is 19, from 19 there is none.
    if (current.idx > 18) {
        return std::nullopt;
    }
    return GetCastleByIndex(current.idx + 1);
}

Castle ORMLayer::GetLastCastle() {
    std::vector<Castle> castles = allRows<Castle>(dbManager_, "select * from Castle");
    // back() on an empty vector is undefined, so an empty table is reported here.
    if (castles.empty()) {
        throw DataOutOfRange(describe("select * from Castle"));
    }
    return castles.back();
}

void ORMLayer::PurchaseCastleById(int id) {
    run(dbManager_, "UPDATE Castle SET purchased =?  where id = ?", 1, id);
}

void ORMLayer::UpgradeCastleOneLevel() {
    // Checked before the transaction opens, so a player at the last castle gets the exception
    // without any write having begun.
    const std::optional<Castle> next = GetNextCastle();
    if (!next) {
        throw DataOutOfRange("UpgradeCastleOneLevel: the player already owns the last castle");
    }
    // Both writes or neither: a castle bought but not made current would be paid for and lost.
    RunInTransaction([&] {
        PurchaseCastleById(next->id);
        // Read again inside the transaction. The purchase changes neither the profile nor any idx,
        // so this is the castle just bought: with castle 3 current, both lookups give 4. When the
        // profile's id names no row, the first castle counts as current and the upgrade stores the
        // id of idx 1, which mends the profile.
        const std::optional<Castle> stillNext = GetNextCastle();
        updateProfile("UPDATE UserProfile SET currentCastleId = ? where id = 1", stillNext.value().id);
    });
}

void ORMLayer::RunInTransaction(const std::function<void()>& body) {
    // A savepoint nests inside a caller's transaction and starts one of its own otherwise.
    dbManager_.cached("SAVEPOINT work").run();
    try {
        body();
        // For the outermost savepoint this is the commit and can itself fail, which is why it sits
        // inside the try. Nested calls reuse the name, and SQLite applies RELEASE and ROLLBACK TO
        // to the innermost savepoint with it.
        dbManager_.cached("RELEASE work").run();
    } catch (...) {
        // SQLite may have ended the transaction itself (a full disk, an I/O error); undoing it again
        // would then fail and hide the reason.
        if (!sqlite3_get_autocommit(dbManager_.handle())) {
            // ROLLBACK TO keeps the savepoint on SQLite's stack, so it must also be released;
            // otherwise the transaction would stay open and later writes would land in it.
            dbManager_.cached("ROLLBACK TO work").run();
            dbManager_.cached("RELEASE work").run();
        }
        throw;
    }
}

// ---- Arenas, flags and opponents ----

Arena ORMLayer::GetArenaById(int id) {
    return requireFirstRow<Arena>(dbManager_, "select * from Arena where id = ?", id);
}

Arena ORMLayer::GetArenaByLevel(int level) {
    return requireFirstRow<Arena>(dbManager_, "select * from Arena where idx = ?", level);
}

std::optional<Arena> ORMLayer::FindArenaByLevel(int level) {
    return firstRow<Arena>(dbManager_, "select * from Arena where idx = ?", level);
}

Flag ORMLayer::GetFlagById(int id) {
    return requireFirstRow<Flag>(dbManager_, "select * from Flag where id = ?", id);
}

std::vector<Flag> ORMLayer::GetFlags() {
    return allRows<Flag>(dbManager_, "select * from Flag ");
}

Bot ORMLayer::GetRandomBotInfo() {
    // SQL function names ignore case, so RANDOM() is the engineRandom registered in the
    // constructor. The inner query gives each bot a random key and keeps the id that sorts first;
    // the outer one fetches its row. An empty Bot table throws DataOutOfRange.
    return requireFirstRow<Bot>(
        dbManager_, "select * from Bot where id IN (select id from Bot order by RANDOM() limit 1)");
}
