// Reading and writing the free-play rows.
#include "data/FreePlayStore.h"

#include <sqlite3.h>

#include "data/SqlError.h"
#include "platform/core/Log.h"

namespace {

// Asks sqlite_master, where SQLite lists its tables, so that a read can tell a save without the
// free-play tables from a query that fails. The cached statement is reset before returning,
// because one left on a row would keep its read open.
bool TableExists(SqlConnection& db, const char* name) {
    SqlStatement& exists = db.cached("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?");
    exists.bindAll(name);
    const bool found = exists.step() && exists.int64At(0) > 0;
    exists.reset();
    return found;
}

bool HasColumn(SqlConnection& db, const char* table, const char* column) {
    SqlStatement columns = db.prepare("SELECT count(*) FROM pragma_table_info(?) WHERE name = ?");
    columns.bindAll(table, column);
    return columns.step() && columns.int64At(0) > 0;
}

// The range is checked in 64 bits before narrowing: a damaged 4294967301 would otherwise wrap to a
// believable 5. 1000000 passes unchanged, 1000001 becomes -1.
int AsInt(std::int64_t value) {
    return value < -1000000 || value > 1000000 ? -1 : static_cast<int>(value);
}

// Runs `write` in a savepoint: all of it or nothing.
template <class Write>
void InSavepoint(SqlConnection& db, Write write) {
    // Stands outside the try: when the savepoint cannot be opened there is nothing to undo. Being
    // a savepoint, it also works inside a transaction the caller already has open.
    db.execute("SAVEPOINT freePlay");
    try {
        write();
        db.execute("RELEASE freePlay");
    } catch (...) {
        // SQLite may have ended the transaction itself (a full disk); undoing it again would hide why.
        if (!sqlite3_get_autocommit(db.handle())) {
            // ROLLBACK TO undoes the writes but leaves the savepoint open; the RELEASE after it
            // closes it.
            db.execute("ROLLBACK TO freePlay");
            db.execute("RELEASE freePlay");
        }
        throw;
    }
}

}  // namespace

std::optional<FreePlaySetup> FreePlayStore::LoadSetup(SqlConnection& db) {
    try {
        if (!TableExists(db, "freePlaySettings")) {
            return std::nullopt;
        }
        // A row from before the names were kept has no name columns: the names are blank then.
        const bool names = HasColumn(db, "freePlaySettings", "leftName");
        // Both queries give the first ten columns in the same order, so the reads below share
        // their indexes. Naming leftName on an older table would make the prepare fail.
        SqlStatement row = db.prepare(
            names ? "SELECT width, height, opponent, leftStrength, rightStrength, leftArmy, rightArmy, "
                    "leftArena, rightArena, battle, leftName, rightName FROM freePlaySettings WHERE id = 1"
                  : "SELECT width, height, opponent, leftStrength, rightStrength, leftArmy, rightArmy, "
                    "leftArena, rightArena, battle FROM freePlaySettings WHERE id = 1");
        if (!row.step()) {
            return std::nullopt;
        }
        FreePlaySetup s;
        s.size = {AsInt(row.int64At(0)), AsInt(row.int64At(1))};
        s.opponent = static_cast<FreePlayOpponent>(AsInt(row.int64At(2)));
        // Left and right are neighbours in the query: for i = 1 the columns are 4 (rightStrength),
        // 6 (rightArmy) and 8 (rightArena).
        for (int i = 0; i < 2; ++i) {
            s.demoStrengths[static_cast<size_t>(i)] =
                static_cast<OpponentStrength>(AsInt(row.int64At(3 + i)));
            s.armies[static_cast<size_t>(i)] = static_cast<ArmyType>(AsInt(row.int64At(5 + i)));
            s.arenaLevels[static_cast<size_t>(i)] = AsInt(row.int64At(7 + i));
        }
        s.battle = row.int64At(9) != 0;
        if (names) {
            s.names = {row.textAt(10), row.textAt(11)};
        }
        return s;
    } catch (const SqlError& error) {
        eng::Log::warning("free play: the saved set-up is unreadable (", error.what(),
                          "); the defaults are shown");
        return std::nullopt;
    }
}

void FreePlayStore::SaveSetup(SqlConnection& db, const FreePlaySetup& s) {
    InSavepoint(db, [&] {
        // Must come before the column check: a table made here already has the name columns, so
        // the check finds leftName and the ALTERs, which fail on a duplicate column, are skipped.
        db.execute(kSettingsTable);
        if (!HasColumn(db, "freePlaySettings", "leftName")) {
            // SQLite adds a NOT NULL column only with a non-null default, which the row already
            // stored then takes. Both columns are added in one savepoint, so testing for leftName
            // is enough.
            db.execute("ALTER TABLE freePlaySettings ADD COLUMN leftName TEXT NOT NULL DEFAULT ''");
            db.execute("ALTER TABLE freePlaySettings ADD COLUMN rightName TEXT NOT NULL DEFAULT ''");
        }
        db.prepare(
              "INSERT OR REPLACE INTO freePlaySettings (id, width, height, opponent, leftStrength, "
              "rightStrength, leftArmy, rightArmy, leftArena, rightArena, battle, leftName, rightName) "
              "VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .bindAll(s.size.width, s.size.height, static_cast<int>(s.opponent),
                     static_cast<int>(s.demoStrengths[0]), static_cast<int>(s.demoStrengths[1]),
                     static_cast<int>(s.armies[0]), static_cast<int>(s.armies[1]), s.arenaLevels[0],
                     s.arenaLevels[1], s.battle ? 1 : 0, s.names[0], s.names[1])
            .run();
    });
}

void FreePlayStore::RecordResult(SqlConnection& db, BoardSize size, FreePlayOpponent opponent,
                                 FreePlayOutcome outcome) {
    InSavepoint(db, [&] {
        db.execute(kStatsTable);
        // The first match of a size and opponent inserts a row with played 1; later ones hit the
        // primary key and add to it. The bare names are the stored row, excluded is the rejected
        // new one: 5 played, 3 won, 1 lost becomes 6, 4, 1 after a win and 6, 3, 1 after a draw,
        // so draws are played minus won minus lost.
        db.prepare(
              "INSERT INTO freePlayStats (width, height, opponent, played, won, lost) VALUES (?, ?, ?, 1, ?, "
              "?) "
              "ON CONFLICT (width, height, opponent) DO UPDATE SET played = played + 1, "
              "won = won + excluded.won, lost = lost + excluded.lost")
            .bindAll(size.width, size.height, static_cast<int>(opponent),
                     outcome == FreePlayOutcome::Won ? 1 : 0, outcome == FreePlayOutcome::Lost ? 1 : 0)
            .run();
    });
}

std::vector<FreePlayStatsRow> FreePlayStore::LoadStats(SqlConnection& db) {
    std::vector<FreePlayStatsRow> rows;
    try {
        if (!TableExists(db, "freePlayStats")) {
            return rows;
        }
        SqlStatement select = db.prepare(
            "SELECT width, height, opponent, played, won, lost FROM freePlayStats "
            "ORDER BY played DESC, width, height, opponent");
        while (select.step()) {
            rows.push_back({{AsInt(select.int64At(0)), AsInt(select.int64At(1))},
                            static_cast<FreePlayOpponent>(AsInt(select.int64At(2))),
                            AsInt(select.int64At(3)),
                            AsInt(select.int64At(4)),
                            AsInt(select.int64At(5))});
        }
    } catch (const SqlError& error) {
        eng::Log::warning("free play: the statistics are unreadable: ", error.what());
        // An error halfway through would otherwise leave the lines read so far looking like the
        // full statistics.
        rows.clear();
    }
    return rows;
}
