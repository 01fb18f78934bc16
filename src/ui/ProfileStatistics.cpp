// Filling the statistics page.
#include "ui/ProfileStatistics.h"

#include <cstdio>
#include <exception>
#include <optional>

#include "data/ORMLayer.h"
#include "platform/core/Log.h"
#include "platform/render/Label.h"
#include "platform/scene/Node.h"

// Also at start: a copy from a template may be enabled before its rows are copied.
void ProfileStatistics::start() {
    Show();
}

void ProfileStatistics::onEnable() {
    Show();
}

void ProfileStatistics::Show() {
    // Without the data layer the labels keep their present text, and the next call tries again.
    if (ORMLayer::instance == nullptr) {
        return;
    }
    std::optional<UserProfile> profile;
    try {
        profile = ORMLayer::instance->GetProfile(true);
    } catch (const std::exception& e) {
        // A failed read leaves the profile empty, so the check below returns before any row is
        // touched.
        eng::Log::warning("statistics: the profile could not be read: ", e.what());
    }
    if (!profile) {
        return;
    }
    SetRow(kPlayed, std::to_string(profile->totalPlayedCount));
    SetRow(kWon, std::to_string(profile->totalWinedCount));
    SetRow(kLost, std::to_string(profile->totalLoosedCount));
    SetRow(kBoxesClosed, std::to_string(profile->totalFilledBoxes));
    SetRow(kBestScore, std::to_string(profile->maxScore));
    SetRow(kTimePlayed, PlayedTime(profile->totalPlayedTime));
}

void ProfileStatistics::SetRow(const char* row, const std::string& value) {
    // Looks up a path such as "Played/Value"; a row whose node or label is absent is skipped and
    // the others are still filled.
    eng::Node* n = node().find(std::string(row) + "/Value");
    if (eng::Label* label = n != nullptr ? n->getComponent<eng::Label>() : nullptr) {
        label->text = value;
    }
}

std::string ProfileStatistics::PlayedTime(int seconds) {
    const int s = seconds > 0 ? seconds : 0;
    char text[32];
    // 10925 s gives 3 hours, 182 % 60 = 2 minutes and 5 seconds, "3:02:05"; 3599 s stays below the
    // limit as "59:59".
    if (s >= 3600) {
        std::snprintf(text, sizeof text, "%d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
    } else {
        std::snprintf(text, sizeof text, "%d:%02d", s / 60, s % 60);
    }
    return text;
}
