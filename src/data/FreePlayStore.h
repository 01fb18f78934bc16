// The free-play rows of the player's database: the last set-up (table freePlaySettings, one row) and the
// results per board size and opponent (table freePlayStats), kept apart from the main game's profile
// statistics. A save from before free play has neither table: reads then answer as a fresh profile, and
// the first write makes the table; a settings table from before the names were kept gets their columns on
// its first write.
#pragma once

#include <optional>
#include <vector>

#include "data/SqlConnection.h"
#include "match/FreePlaySetup.h"

// One line of the free-play statistics.
struct FreePlayStatsRow {
    BoardSize size;
    FreePlayOpponent opponent = FreePlayOpponent::Medium;
    int played = 0;
    int won = 0;  // by the player on the left (the device's owner)
    int lost = 0;
    bool operator==(const FreePlayStatsRow&) const = default;
};

enum class FreePlayOutcome { Won, Lost, Drawn };

class FreePlayStore {
public:
    // The saved set-up as stored (the caller clamps it); none when none was saved or the row is damaged
    // (logged).
    static std::optional<FreePlaySetup> LoadSetup(SqlConnection& db);
    // Throws SqlError (nothing is written then).
    static void SaveSetup(SqlConnection& db, const FreePlaySetup& setup);

    // One more match of this size and opponent, won, lost or drawn from the left side's view. Throws
    // SqlError (nothing is written then).
    static void RecordResult(SqlConnection& db, BoardSize size, FreePlayOpponent opponent,
                             FreePlayOutcome outcome);
    // Every line, the most played first; empty without the table (logged when unreadable).
    static std::vector<FreePlayStatsRow> LoadStats(SqlConnection& db);

    // The tables as the shipped schema makes them (an old save gets them on its first write).
    static constexpr const char* kSettingsTable =
        "CREATE TABLE IF NOT EXISTS freePlaySettings (id INTEGER PRIMARY KEY CHECK (id = 1), "
        "width INTEGER NOT NULL, height INTEGER NOT NULL, opponent INTEGER NOT NULL, "
        "leftStrength INTEGER NOT NULL, rightStrength INTEGER NOT NULL, leftArmy INTEGER NOT NULL, "
        "rightArmy INTEGER NOT NULL, leftArena INTEGER NOT NULL, rightArena INTEGER NOT NULL, "
        "battle INTEGER NOT NULL, leftName TEXT NOT NULL DEFAULT '', rightName TEXT NOT NULL DEFAULT '')";
    static constexpr const char* kStatsTable =
        "CREATE TABLE IF NOT EXISTS freePlayStats (width INTEGER NOT NULL, height INTEGER NOT NULL, "
        "opponent INTEGER NOT NULL, played INTEGER NOT NULL DEFAULT 0, won INTEGER NOT NULL DEFAULT 0, "
        "lost INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (width, height, opponent))";
};
