// The statistics page of the profile: matches played, won and lost, boxes closed, the best score and the
// time played, read fresh from the stored profile each time the page is shown; the record of matches
// against friends is asked of the account server then, and shown when it answers.
#pragma once

#include <string>
#include <vector>

#include "data/FreePlayStore.h"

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
    // Free play's own count, apart from the rows above: its totals, and below them the most played
    // sizes and opponents (a "Value" label each).
    static constexpr const char* kFreePlay = "FreePlay";
    static constexpr const char* kFreePlayLines = "FreePlayLines";
    static constexpr int kFreePlayLinesShown = 2;
    // Matches against friends on other devices, as the account server counts them.
    static constexpr const char* kFriends = "Friends";

    // "played / won / lost" for the totals; one line per size and opponent for the lines shown.
    static std::string FreePlayTotals(const std::vector<FreePlayStatsRow>& rows);
    static std::string FreePlayLine(const FreePlayStatsRow& row);

    void start() override;
    void onEnable() override;
    void update() override;
    void Show();

    // "42:07" below an hour, "3:02:05" from an hour on; negative counts as 0.
    static std::string PlayedTime(int seconds);

private:
    void SetRow(const char* row, const std::string& value);
    void ShowFreePlay();
    void ShowFriends();

    int shownRecord_ = -1;  // the friend record's version on the page
};
