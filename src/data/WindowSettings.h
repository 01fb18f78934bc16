// The game window's size, place, display and full screen, kept as one row of the working database
// (table windowSettings, made on the first save) so that the next start opens the window as it was left.
#pragma once

#include <optional>

#include "data/SqlConnection.h"
#include "platform/render/WindowPlacement.h"

class WindowSettings {
public:
    // The saved placement, as stored: the window system's displays may have changed since, so the
    // caller fits it (eng::WindowPlacement::fit). Nothing when no placement was ever saved (a database
    // older than the table), or when the row is damaged: a value missing or not a whole number, or a
    // table SQLite cannot read (logged). Numbers beyond an int are cut to the int's range.
    static std::optional<eng::WindowPlacement> Load(SqlConnection& db);
    // Writes the row in one transaction, making the table first if it is missing; inside a caller's
    // transaction it becomes part of it. Throws SqlError (nothing is written then).
    static void Save(SqlConnection& db, const eng::WindowPlacement& placement);

    static constexpr const char* kTableName = "windowSettings";
};
