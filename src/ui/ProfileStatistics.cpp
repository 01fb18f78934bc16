// Filling the statistics page.
#include "ui/ProfileStatistics.h"

#include <cstdio>
#include <exception>
#include <optional>

#include "data/ORMLayer.h"
#include "match/FriendMatchManager.h"
#include "platform/core/Log.h"
#include "platform/render/Label.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"
#include "ui/LanguageManager.h"
#include "ui/PersianShaper.h"
#include "ui/TextWithNumbers.h"

// Also at start: a copy from a template may be enabled before its rows are copied.
void ProfileStatistics::start() {
    Show();
}

// The rows from stored data are filled at once, while the friends row waits: the request goes out
// here and update() picks up its result.
void ProfileStatistics::onEnable() {
    Show();
    // Get() is called only while an engine exists. The instance is tested again afterwards, so one
    // set by Get() is used in this same enable.
    if (eng::Engine::exists() && FriendMatchManager::instance == nullptr) {
        FriendMatchManager::Get();
    }
    if (FriendMatchManager::instance != nullptr) {
        FriendMatchManager::instance->FetchRecord();
    }
}

void ProfileStatistics::update() {
    // Comparing versions avoids rewriting the label on each frame, and the null test guards
    // ShowFriends(), which dereferences the instance unchecked.
    if (FriendMatchManager::instance != nullptr &&
        FriendMatchManager::instance->recordVersion() != shownRecord_) {
        ShowFriends();
    }
}

void ProfileStatistics::ShowFriends() {
    FriendMatchManager& manager = *FriendMatchManager::instance;
    // Marks this version as shown; without it update() would write the row on each call.
    shownRecord_ = manager.recordVersion();
    const std::optional<FriendRecord>& record = manager.lastRecord();
    // No record yet gives a dash, so it can't be mistaken for a real "0 / 0 / 0".
    SetRow(kFriends, record ? std::to_string(record->played) + " / " + std::to_string(record->won) + " / " +
                                  std::to_string(record->lost)
                            : std::string("–"));
}

// Safe to repeat, since each row is overwritten. Both early returns leave the labels as they were,
// the free play rows included.
void ProfileStatistics::Show() {
    if (ORMLayer::instance == nullptr) {
        return;
    }
    std::optional<UserProfile> profile;
    try {
        profile = ORMLayer::instance->GetProfile(true);
    } catch (const std::exception& e) {
        // A failed read is logged and leaves the profile empty, so the test below ends the call.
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
    ShowFreePlay();
}

// Relies on Show() having checked ORMLayer::instance. The totals cover all loaded rows, the lines
// just the first ones in the order LoadStats gives; nothing is sorted here.
void ProfileStatistics::ShowFreePlay() {
    const std::vector<FreePlayStatsRow> rows = FreePlayStore::LoadStats(ORMLayer::instance->connection());
    SetRow(kFreePlay, FreePlayTotals(rows));
    std::string lines;
    for (size_t i = 0; i < rows.size() && i < kFreePlayLinesShown; ++i) {
        lines += (i > 0 ? "\n" : "") + FreePlayLine(rows[i]);
    }
    // Written even when empty, so lines from an earlier showing don't remain.
    SetRow(kFreePlayLines, lines);
}

// Rows of 5/3/2 and 4/1/3 give "9 / 4 / 5"; no rows give "0 / 0 / 0".
std::string ProfileStatistics::FreePlayTotals(const std::vector<FreePlayStatsRow>& rows) {
    int played = 0, won = 0, lost = 0;
    for (const FreePlayStatsRow& row : rows) {
        played += row.played;
        won += row.won;
        lost += row.lost;
    }
    return std::to_string(played) + " / " + std::to_string(won) + " / " + std::to_string(lost);
}

// Composed in logical order and shaped once, so that a Persian line reads from the right: size,
// opponent, then the counts, with the language's digits.
std::string ProfileStatistics::FreePlayLine(const FreePlayStatsRow& row) {
    LanguageManager& language = LanguageManager::Get();
    const int opponent = static_cast<int>(row.opponent);
    // The opponent's number is an offset from FreePlay_Easy, so the text types must follow the
    // opponents' order. A number outside the range shows "?".
    const std::string name = opponent >= 0 && opponent < kFreePlayOpponentCount
                                 ? language
                                       .GetLanguageText(static_cast<TextType>(
                                           static_cast<int>(TextType::FreePlay_Easy) + opponent))
                                       .text
                                 : std::string("?");
    using N = TextWithNumbers;
    const std::string size = N::Fill(language.GetLanguageText(TextType::FreePlay_BoardSize).text,
                                     {N::Number(row.size.width), N::Number(row.size.height)});
    return PersianShaper::Shape(size + " " + name + ": " + N::Number(row.played) + " / " +
                                N::Number(row.won) + " / " + N::Number(row.lost));
}

// A missing row or label is skipped silently, so a page may leave rows out.
void ProfileStatistics::SetRow(const char* row, const std::string& value) {
    eng::Node* n = node().find(std::string(row) + "/Value");
    if (eng::Label* label = n != nullptr ? n->getComponent<eng::Label>() : nullptr) {
        label->text = value;
    }
}

std::string ProfileStatistics::PlayedTime(int seconds) {
    const int s = seconds > 0 ? seconds : 0;
    char text[32];
    if (s >= 3600) {
        // 3725 seconds: 3725 / 3600 = 1, 62 % 60 = 2 and 3725 % 60 = 5 give "1:02:05".
        std::snprintf(text, sizeof text, "%d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
    } else {
        std::snprintf(text, sizeof text, "%d:%02d", s / 60, s % 60);
    }
    return text;
}
