// Saving the window's placement once it has settled.
#include "app/WindowSettingsKeeper.h"

#include "data/SqlError.h"
#include "data/WindowSettings.h"
#include "platform/core/Log.h"

std::optional<eng::WindowPlacement> WindowSettingsKeeper::saved(SqlConnection& db) {
    return WindowSettings::Load(db);
}

WindowSettingsKeeper::WindowSettingsKeeper(eng::SdlRenderer& window, SqlConnection& db)
    : window_(window), db_(db), saved_(window.placement()), eventsSeen_(window.windowEvents()) {}

void WindowSettingsKeeper::update(double realSeconds) {
    if (window_.windowEvents() != eventsSeen_) {
        eventsSeen_ = window_.windowEvents();
        lastEventAt_ = realSeconds;
        pending_ = true;
    } else if (pending_ && realSeconds - lastEventAt_ >= kSettleSeconds) {
        pending_ = false;
        saveNow();
    }
}

void WindowSettingsKeeper::saveNow() {
    const eng::WindowPlacement now = window_.placement();
    if (now == saved_) {
        return;
    }
    try {
        WindowSettings::Save(db_, now);
        saved_ = now;
    } catch (const SqlError& error) {
        // The game goes on; the window opens at the last place saved next time.
        eng::Log::warning("window settings not saved: ", error.what());
    }
}
