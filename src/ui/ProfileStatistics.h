// The statistics page of the profile: matches played, won and lost, boxes closed, the best score and the
// time played, read fresh from the stored profile each time the page is shown.
#pragma once

#include <string>

#include "platform/scene/Component.h"

class ProfileStatistics : public eng::Cloneable<ProfileStatistics> {
public:
    // The rows, children of the node by these names, each with a "Value" label.
    static constexpr const char* kPlayed = "Played";
    static constexpr const char* kWon = "Won";
    static constexpr const char* kLost = "Lost";
    static constexpr const char* kBoxesClosed = "BoxesClosed";
    static constexpr const char* kBestScore = "BestScore";
    static constexpr const char* kTimePlayed = "TimePlayed";

    void start() override;
    void onEnable() override;
    void Show();

    // "42:07" below an hour, "3:02:05" from an hour on; negative counts as 0.
    static std::string PlayedTime(int seconds);

private:
    void SetRow(const char* row, const std::string& value);
};
