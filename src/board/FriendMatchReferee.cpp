// Refereeing a match between two players.
#include "board/FriendMatchReferee.h"

#include <random>

namespace {

// Unbiased integer in [0, n) by rejection, as the engine's generator maps its numbers: the standard
// distributions differ between libraries, and every server must draw the same.
int Below(std::mt19937& generator, int n) {
    const uint32_t span = static_cast<uint32_t>(n);
    const uint32_t limit = static_cast<uint32_t>((uint64_t{1} << 32) / span * span - 1);
    uint32_t x;
    do {
        x = generator();
    } while (x > limit);
    return static_cast<int>(x % span);
}

}  // namespace

FriendMatchReferee::FriendMatchReferee(int firstSeat, uint32_t seed, int width, int height)
    : board_(width, height), first_(firstSeat == 2 ? 2 : 1), turn_(first_), seed_(seed) {}

FriendMatchReferee::Verdict FriendMatchReferee::Play(int seat, int line, bool timedOut) {
    if (Over())
        return Verdict::Over;
    if (seat != turn_)
        return Verdict::NotYourTurn;
    if (line < 0 || line >= board_.LineCount() || board_.IsDrawn(line))
        return Verdict::IllegalLine;
    const int closed = board_.Draw(line);
    boxes_[seat == 1 ? 0 : 1] += closed;
    if (closed == 0)
        turn_ = seat == 1 ? 2 : 1;
    moves_.push_back({seat, line, timedOut});
    return Verdict::Applied;
}

int FriendMatchReferee::TimedOutLine() const {
    if (Over())
        return -1;
    std::seed_seq sequence{seed_, static_cast<uint32_t>(moves_.size() + 1)};
    std::mt19937 generator(sequence);
    // Boxes in the game's order: column by column, top to bottom.
    std::vector<int> open;
    for (int box = 0; box < board_.BoxCount(); ++box) {
        if (board_.Count(box) < 4)
            open.push_back(box);
    }
    const int box = open[static_cast<size_t>(Below(generator, static_cast<int>(open.size())))];
    std::vector<int> free;
    for (LineSide side : {LineSide::Left, LineSide::Top, LineSide::Right, LineSide::Bottom}) {
        const int line = board_.LinesOf(box)[static_cast<size_t>(side)];
        if (!board_.IsDrawn(line))
            free.push_back(line);
    }
    return free[static_cast<size_t>(Below(generator, static_cast<int>(free.size())))];
}

int FriendMatchReferee::Winner() const {
    if (boxes_[0] != boxes_[1])
        return boxes_[0] > boxes_[1] ? 1 : 2;
    return seed_ % 2 == 0 ? 1 : 2;
}
