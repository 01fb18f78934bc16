// Reading and writing the one row of the window's placement.
#include "data/WindowSettings.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cstdint>

#include "data/SqlError.h"
#include "platform/core/Log.h"

namespace {

// Keeps the window placement as a single row that each save replaces, and reads it back with
// checks. Load answers a missing table, a missing row, damaged values and an SqlError alike with
// no placement, so a bad row does not stop the caller. Save instead undoes its own work and passes
// the error on.
constexpr int kRowId = 1;

// Clamps before narrowing, so 3000000000 becomes 2147483647 instead of wrapping to a negative
// number.
int asInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

bool tableExists(SqlConnection& db) {
    SqlStatement& exists = db.cached("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?");
    exists.bindAll(WindowSettings::kTableName);
    const bool found = exists.step() && exists.int64At(0) > 0;
    // The cached statement outlives this call, so its read lock has to be released here.
    exists.reset();
    return found;
}

}  // namespace

std::optional<eng::WindowPlacement> WindowSettings::Load(SqlConnection& db) {
    try {
        if (!tableExists(db)) {
            return std::nullopt;
        }
        // Looking for the table first keeps a database without one from raising SqlError here and
        // logging a warning. The typeof tests are needed because int64At reads NULL as 0, which
        // would pass for a real coordinate; one value of another type makes column 0 read 0.
        SqlStatement row = db.prepare(
            "SELECT typeof(display) = 'integer' AND typeof(x) = 'integer' AND typeof(y) = 'integer' AND "
            "typeof(width) = 'integer' AND typeof(height) = 'integer' AND typeof(fullscreen) = 'integer', "
            "display, x, y, width, height, fullscreen FROM windowSettings WHERE id = ?");
        row.bindAll(kRowId);
        if (!row.step()) {
            return std::nullopt;
        }
        if (row.int64At(0) == 0) {
            eng::Log::warning(
                "window settings: the saved row is damaged; the window opens at its default place");
            return std::nullopt;
        }
        eng::WindowPlacement placement;
        placement.display = asInt(row.int64At(1));
        placement.x = asInt(row.int64At(2));
        placement.y = asInt(row.int64At(3));
        placement.width = asInt(row.int64At(4));
        placement.height = asInt(row.int64At(5));
        placement.fullscreen = row.int64At(6) != 0;
        return placement;
    } catch (const SqlError& error) {
        eng::Log::warning("window settings unreadable (", error.what(),
                          "); the window opens at its default place");
        return std::nullopt;
    }
}

void WindowSettings::Save(SqlConnection& db, const eng::WindowPlacement& placement) {
    // A savepoint opens a transaction when none is active and nests inside one that is. It stands
    // before the try block because a failure here leaves nothing to undo.
    db.execute("SAVEPOINT windowSettings");
    try {
        db.execute(
            "CREATE TABLE IF NOT EXISTS windowSettings (id INTEGER PRIMARY KEY CHECK (id = 1), "
            "display INTEGER NOT NULL, x INTEGER NOT NULL, y INTEGER NOT NULL, width INTEGER NOT NULL, "
            "height INTEGER NOT NULL, fullscreen INTEGER NOT NULL)");
        db.prepare(
              "INSERT OR REPLACE INTO windowSettings (id, display, x, y, width, height, fullscreen) "
              "VALUES (?, ?, ?, ?, ?, ?, ?)")
            .bindAll(kRowId, placement.display, placement.x, placement.y, placement.width, placement.height,
                     placement.fullscreen)
            .run();
        db.execute("RELEASE windowSettings");
    } catch (...) {
        // SQLite may have ended the transaction itself (a full disk); undoing it again would hide why.
        if (!sqlite3_get_autocommit(db.handle())) {
            // ROLLBACK TO undoes the writes but leaves the savepoint open; RELEASE then removes
            // it, without ending a caller's transaction.
            db.execute("ROLLBACK TO windowSettings");
            db.execute("RELEASE windowSettings");
        }
        throw;
    }
}
