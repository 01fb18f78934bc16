// The boards as the server last read them, so that a page costs a copy of its rows however deep it
// lies: the whole readable depth (deepest start plus longest page) is read at once, at most once per
// refresh interval and only after a score changed (or, on a database other servers share, whenever
// the interval is up). Between reads, requests are served the snapshot; one request thread reads the
// new one while the others go on with the old.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "Clock.h"
#include "Storage.h"

namespace dcserver {

class LeaderboardSnapshot {
public:
    // `depth` rows are kept per board; the clock's steady time measures `refreshMillis`.
    LeaderboardSnapshot(Storage& storage, const Clock& clock, int depth, int64_t refreshMillis);

    // Rows `start` to `start + limit` of the week's board (or of the totals when no week is given).
    std::vector<LeaderboardRow> page(std::optional<int64_t> week, int start, int limit);
    // A score changed on this server: the next page after the interval reads the board again.
    void scoresChanged();

private:
    struct Board {
        std::optional<int64_t> week;
        int64_t readAtMillis = 0;
        uint64_t generation = 0;  // of scoresChanged() when it was read
        std::shared_ptr<const std::vector<LeaderboardRow>> rows;
    };
    Board& boardFor(std::optional<int64_t> week) { return week ? weekly_ : total_; }
    bool due(const Board& board, std::optional<int64_t> week) const;
    std::shared_ptr<const std::vector<LeaderboardRow>> rowsFor(std::optional<int64_t> week);

    Storage& storage_;
    const Clock& clock_;
    const int depth_;
    const int64_t refreshMillis_;

    std::mutex mutex_;    // guards the boards and the generation
    std::mutex reading_;  // held by the one thread that reads a board anew
    uint64_t generation_ = 0;
    Board weekly_;
    Board total_;
};

}  // namespace dcserver
