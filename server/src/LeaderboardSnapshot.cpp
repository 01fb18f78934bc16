// Serving leaderboard pages from the last board read.
#include "LeaderboardSnapshot.h"

#include <algorithm>

namespace dcserver {

LeaderboardSnapshot::LeaderboardSnapshot(Storage& storage, const Clock& clock, int depth,
                                         int64_t refreshMillis)
    : storage_(storage), clock_(clock), depth_(depth), refreshMillis_(refreshMillis) {}

void LeaderboardSnapshot::scoresChanged() {
    std::lock_guard lock(mutex_);
    ++generation_;
}

std::vector<LeaderboardRow> LeaderboardSnapshot::page(std::optional<int64_t> week, int start, int limit) {
    auto rows = rowsFor(week);
    std::vector<LeaderboardRow> page;
    if (start < 0 || static_cast<size_t>(start) >= rows->size())
        return page;
    auto from = rows->begin() + start;
    auto to = rows->begin() + std::min<size_t>(rows->size(), static_cast<size_t>(start) + std::max(limit, 0));
    page.assign(from, to);
    return page;
}

// A board of another week (a new week began, or the first request) is no board at all; otherwise
// it is read again once the interval is up and a score has changed since.
bool LeaderboardSnapshot::due(const Board& board, std::optional<int64_t> week) const {
    if (!board.rows || board.week != week)
        return true;
    if (clock_.steadyMillis() - board.readAtMillis < refreshMillis_)
        return false;
    return board.generation != generation_ || storage_.sharedWithOtherServers();
}

std::shared_ptr<const std::vector<LeaderboardRow>> LeaderboardSnapshot::rowsFor(std::optional<int64_t> week) {
    std::unique_lock lock(mutex_);
    Board& board = boardFor(week);
    if (!due(board, week))
        return board.rows;
    const bool usable = board.rows && board.week == week;
    lock.unlock();

    // One thread reads; with a usable board the others do not wait for it.
    std::unique_lock reading(reading_, std::defer_lock);
    if (usable) {
        if (!reading.try_lock()) {
            std::lock_guard again(mutex_);
            return board.rows;
        }
    } else {
        reading.lock();
    }
    lock.lock();
    if (!due(board, week))
        return board.rows;  // read by another thread meanwhile
    const uint64_t generation = generation_;
    const int64_t readAt = clock_.steadyMillis();
    lock.unlock();

    auto rows = std::make_shared<const std::vector<LeaderboardRow>>(storage_.leaderboard(week, 0, depth_));

    lock.lock();
    board.week = week;
    board.readAtMillis = readAt;
    board.generation = generation;
    board.rows = rows;
    return rows;
}

}  // namespace dcserver
