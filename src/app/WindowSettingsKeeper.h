// Keeps the window's placement in the working database: read before the window opens, written when
// the player has finished moving, sizing or switching it (not at every step of a drag) and at exit.
#pragma once

#include <optional>

#include "data/SqlConnection.h"
#include "platform/render/SdlRenderer.h"
#include "platform/render/WindowPlacement.h"

class WindowSettingsKeeper {
public:
    // A placement is written once the window has had no window event for this long (real seconds).
    static constexpr double kSettleSeconds = 0.5;

    // The placement saved by the last run, for SdlRendererOptions::placement; the renderer fits it to
    // the displays there are now.
    static std::optional<eng::WindowPlacement> saved(SqlConnection& db);

    // `window` and `db` must outlive the keeper. The window's placement as opened counts as saved.
    WindowSettingsKeeper(eng::SdlRenderer& window, SqlConnection& db);

    // Called every frame with the engine's real time (seconds).
    void update(double realSeconds);
    // Writes the placement now if it differs from the one saved (at exit).
    void saveNow();

private:
    eng::SdlRenderer& window_;
    SqlConnection& db_;
    eng::WindowPlacement saved_;
    unsigned long eventsSeen_ = 0;
    double lastEventAt_ = 0;
    bool pending_ = false;
};
