// The computer opponent's decision: mistakes, captures along a chain, safe sides and sacrifices.
#include "board/AIManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "board/BoardManager.h"
#include "match/GameplayManager.h"
#include "platform/core/Log.h"

namespace {

// Picks and plays the computer's line once its turn comes. DoAIActionWithDelay starts a routine
// that waits, checks that the board is in play, and hands over to the tutorial script, to the
// expert player or to SelectBox. SelectBox sorts the boxes by their drawn sides and tries in turn
// a deliberate mistake, a capture, a harmless line and finally a sacrifice, whose cost it measures
// by playing the opponent's chain on a scratch matrix. The chosen line goes to the board through
// PlayLine. Box lists and look-ahead buffers are members reused between decisions, so one decision
// has to finish before the next begins.
float MinHardness() {
    GameplayManager* gameplay = GameplayManager::instance;
    if (MatchOpponents* opponents = gameplay != nullptr ? gameplay->opponents.get() : nullptr) {
        return opponents->GetMinHardness();
    }
    return 15.0f;
}

bool ShowTutorial() {
    GameplayManager* gameplay = GameplayManager::instance;
    return gameplay != nullptr && gameplay->showTutorial;
}

// The list must not be empty, as there would be no element to index. The result refers into the
// list, so it has to be used or copied while the list lives.
template <typename T>
const T& PickOne(const std::vector<T>& list) {
    return list[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(list.size())))];
}

}  // namespace

AIManager::AIManager(PlayersSide playerSide) : playerSide_(playerSide) {}

void AIManager::awake() {
    // Only the opponent playing as PlayerTwo becomes the shared instance, so one made for
    // PlayerOne can exist beside it without taking its place.
    if (playerSide_ == PlayersSide::PlayerTwo) {
        claimInstance(this);
    }
}

void AIManager::onDestroy() {
    releaseInstance(this);
}

void AIManager::DoAIActionWithDelay(bool isPrize) {
    startRoutine(DoAIAction(isPrize));
}

eng::Routine AIManager::DoAIAction(bool isPrize) {
    float delay = isPrize ? eng::Random::Range(AIReactiinPrizeMinimum, AIReactiinPrizeMaximum)
                          : eng::Random::Range(AIReactiinMinimumDelay, AIReactiinMaximumDelay);
    co_await eng::WaitSeconds{delay};
    // The state is checked after the delay because it may have changed meanwhile. A missing
    // gameplay manager also keeps the routine waiting, frame by frame.
    while (GameplayManager::instance == nullptr ||
           GameplayManager::instance->gameState != GameState::BoardPlay) {
        // A lost connection or a turn switch holds the move; any other state means its match is over.
        // This object outlives the match, so a move left waiting would be played in the next one.
        if (GameplayManager::instance != nullptr &&
            GameplayManager::instance->gameState != GameState::ConnectionLost &&
            GameplayManager::instance->gameState != GameState::SwitchingTurns) {
            co_return;
        }
        co_await eng::NextFrame{};
    }
    GameplayManager* gameplay = GameplayManager::instance;
    // The tutorial comes first, so its scripted line is played whatever strength is set.
    if (gameplay->IsInTutorialMode()) {
        gameplay->scene().FillNextLine();
    } else if (BoardManager::instance != nullptr && expert_ != nullptr) {
        PlayExpertLine();
    } else if (BoardManager::instance != nullptr) {
        SelectBox(BoardManager::instance->boardMatrix, false);
    }
}

void AIManager::SetHardness(int value) {
    // A plain hardness value switches the expert off; otherwise DoAIAction would go on preferring
    // it.
    expert_.reset();
    AIHardness = value;
    // This resets the reaction delays as well, so tutorial mode has to be chosen after the
    // hardness, not before.
    GoToNormalMode();
    // Below the bot set-up's minimum the root would be of zero or less; such a value counts as the minimum.
    float steps = std::max(static_cast<float>(AIHardness) - MinHardness() + 1.0f, 1.0f);
    // The chances fall with the square root of the steps above the minimum. With a minimum of 15,
    // hardness 15 is 1 step and gives 40 and 20; hardness 30 is 16 steps and gives 10 and 5.
    possibilityToMakeMistakePhaseOne = 40.0f / std::sqrt(steps);
    possibilityToMakeMistakePhaseTwo = 20.0f / std::sqrt(steps);
}

void AIManager::SetStrength(OpponentStrength strength) {
    // A strength without a hardness number is the one played by the expert.
    if (std::optional<int> hardness = HardnessOf(strength)) {
        SetHardness(*hardness);
        return;
    }
    SetHardness(*HardnessOf(OpponentStrength::Hard));
    // Created after SetHardness, which would throw it away again.
    expert_ = std::make_unique<ExpertPlayer>();
}

LineBoard AIManager::ReadLines(const BoardManager& board) {
    LineBoard lines(board.boardWidth, board.boardHeight);
    for (int x = 0; x < board.boardWidth; ++x) {
        for (int y = 0; y < board.boardHeight; ++y) {
            const Box* box = board.GetBox(x, y);
            if (box == nullptr) {
                continue;
            }
            for (LineSide side : box->filledSidesPhysically) {
                int line = lines.LineOf(XY(x, y), side);
                // A line between two boxes can be listed by both of them, so the second sighting
                // is skipped instead of being drawn twice.
                if (!lines.IsDrawn(line)) {
                    lines.Draw(line);
                }
            }
        }
    }
    return lines;
}

void AIManager::PlayExpertLine() {
    LineBoard lines = ReadLines(*BoardManager::instance);
    // On a full board there is no line to choose, so the expert is not asked.
    if (lines.FreeLines() == 0) {
        return;
    }
    auto [box, side] = lines.SideOf(expert_->ChooseLine(lines));
    PlayLine(box, side);
}

void AIManager::GoToNormalMode() {
    AIReactiinMinimumDelay = AIReactiinMinimumDelay_NormalMode;
    AIReactiinMaximumDelay = AIReactiinMaximumDelay_NormalMode;
}

void AIManager::GoToTutorialMode() {
    AIReactiinMinimumDelay = AIReactiinMinimumDelay_TutorialMode;
    AIReactiinMaximumDelay = AIReactiinMaximumDelay_TutorialMode;
}

AIManager::BoxLists AIManager::FillLists(const BoardMatrix& matrix) {
    BoxLists lists;
    FillLists(matrix, lists);
    return lists;
}

void AIManager::FillLists(const BoardMatrix& matrix, BoxLists& lists) {
    // The lists are reused from one decision to the next, so leftovers of the previous board have
    // to go first.
    lists.boxesWithOneFilledSideOrLess.clear();
    lists.badBoxes.clear();
    lists.boxesWithThreeFilledSides.clear();
    for (int x = 0; x <= BoardManager::GetBoardMaxX(matrix); ++x) {
        for (int y = 0; y <= BoardManager::GetBoardMaxY(matrix); ++y) {
            int value = matrix.At(x, y);
            switch (value) {
                // These boxes can take one more line and still have at most two sides, so drawing
                // on them does not offer them to the opponent.
                case 0:
                case 1:
                    lists.boxesWithOneFilledSideOrLess.emplace_back(x, y);
                    break;
                // One more line gives such a box its third side, and the other player can then
                // close it.
                case 2:
                    lists.badBoxes.emplace_back(x, y);
                    break;
                case 3:
                    lists.boxesWithThreeFilledSides.emplace_back(x, y);
                    break;
                // Closed boxes go into no list; when all three lists stay empty there is no move
                // left.
                case 4:
                    break;
                default:
                    eng::Log::error("A box with wrong value Found, box coordinate :", x, " ,", y,
                                    " with value of ", value);
                    break;
            }
        }
    }
}

bool AIManager::MistakeChanced(float chance) {
    int r = eng::Random::Range(0, 100);
    return static_cast<float>(r) <= chance;
}

// For a real decision this plays at most one line and returns 1 for an attempted capture,
// otherwise 0. For a virtual one it plays nothing and returns the length of the chain that the
// matrix offers.
int AIManager::SelectBox(const BoardMatrix& matrix, bool isVirtual) {
    if (matrix.Empty()) {
        return 0;
    }
    if (isVirtual) {
        return CountChainInLookAhead(matrix);
    }
    BoxLists& lists = lists_;
    FillLists(matrix, lists);
    if (lists.boxesWithOneFilledSideOrLess.empty() && lists.badBoxes.empty() &&
        lists.boxesWithThreeFilledSides.empty()) {
        return 0;
    }
    int captured = 0;
    if (!isVirtual && !ShowTutorial()) {
        bool mistakeMade = false;
        // With nothing to capture, the first-phase chance applies. With a capture on offer, the
        // second-phase chance applies, but only while a box with one side or less remains; once
        // just boxes with two and three sides are left, the capture is always tried.
        if (lists.boxesWithThreeFilledSides.empty()) {
            mistakeMade = CalculateAndFillBoxes_ByMistakeIfChanced_FirstPhase(lists);
        } else if (!lists.boxesWithOneFilledSideOrLess.empty()) {
            mistakeMade = CalculateAndFillBoxes_ByMistakeIfChanced_SecondPhase(lists);
        }
        if (mistakeMade) {
            return captured;
        }
    }
    // The search for a harmless line takes the first one it finds, so without this shuffle it
    // would favour the low columns.
    ShuffleList(lists.boxesWithOneFilledSideOrLess);
    if (!lists.boxesWithThreeFilledSides.empty()) {
        return CalculateAndFillBoxesWithThreeFilledSides(lists.boxesWithThreeFilledSides, captured);
    }
    // A sacrifice is considered only after this search fails. By then it has added the boxes
    // without a harmless side to badBoxes, so the next step weighs them too.
    if (CalculateAndFillBoxesWithOneFilledSidesOrLess(matrix, lists.boxesWithOneFilledSideOrLess,
                                                      lists.badBoxes)) {
        return 0;
    }
    return CalculateAndFillBadBoxesBasedOnAIHardness(lists.badBoxes, matrix, captured);
}

int AIManager::CountChainInLookAhead(const BoardMatrix& start) {
    // A decision in a look-ahead takes a box with three sides, fills its free side virtually and decides
    // again on the new matrix, until no box can be taken: the boxes taken in a row. It only reads whether
    // the box lists are empty and which boxes have three sides, so those are kept up to date from the
    // (at most two) boxes each line changes instead of rebuilding the lists from the whole matrix. The
    // shuffle of the list of boxes with one side or less still draws its numbers, so every decision is
    // the same as with the full lists.
    LookAhead& la = lookAhead_;
    // Works on a copy, because the chain is played out line by line and the caller's matrix has to
    // stay as it was.
    la.matrix = start;
    la.threes.clear();
    la.ones = 0;
    la.twos = 0;
    const int* counts = la.matrix.Data();
    const int height = la.matrix.GetLength1();
    for (int i = 0; i < la.matrix.Size(); ++i) {
        switch (counts[i]) {
            case 0:
            case 1:
                ++la.ones;
                break;
            case 2:
                ++la.twos;
                break;
            case 3:
                // The matrix is stored column by column, so index = x * height + y. With a height
                // of 4, index 9 is box (2, 1).
                la.threes.emplace_back(i / height, i % height);
                break;
            case 4:
                break;
            default:
                eng::Log::error("A box with wrong value Found, box coordinate :", i / height, " ,",
                                i % height, " with value of ", counts[i]);
                break;
        }
    }
    BoardManager* board = BoardManager::instance;
    int captured = 0;
    while (la.ones > 0 || la.twos > 0 || !la.threes.empty()) {
        // Stands in for shuffling la.ones boxes, which takes one draw fewer than there are boxes.
        // Dropping these unused draws would shift every later random choice.
        for (int i = 0; i < la.ones - 1; ++i) {
            eng::Random::Range(i, la.ones);
        }
        if (la.threes.empty()) {
            break;
        }
        // The pick shuffles its list, so it gets a copy; la.threes has to keep its column order
        // for the next round.
        la.order = la.threes;
        XY box = PickBoxToTake(la.order);
        captured += 1;
        Box* target = board->GetBox(box);
        // Asks for the free side with the virtual lines counted, since the lines of this chain
        // exist only virtually.
        std::optional<LineSide> side = target != nullptr ? target->GetFirstFreeSide(true) : std::nullopt;
        if (!side) {
            eng::Log::error("AI: box (", box.x, ", ", box.y, ") has three sides but no free side");
            break;
        }
        ApplyInLookAhead(box, *side);
        // A line belongs to the boxes on both of its sides, so the neighbour gets it as well, seen
        // from the opposite side. This is what carries the chain on: a neighbour with two sides
        // now has three and can be taken next. At the board's edge there is no neighbour.
        if (std::optional<XY> neighbour = BoardManager::GetSpecificSideOfABox(la.matrix, box, *side)) {
            ApplyInLookAhead(*neighbour, BoardManager::GetOppositeSideLineSide(*side));
        }
    }
    return captured;
}

void AIManager::ApplyInLookAhead(XY xy, LineSide side) {
    LookAhead& la = lookAhead_;
    // The old count has to be read before the update, as it tells which group the box leaves.
    int before = la.matrix.At(xy);
    BoardManager::instance->UpdateOneBox(la.matrix, xy.x, xy.y, side, true, playerSide_);
    int after = la.matrix.At(xy);
    auto classOf = [](int count) { return count <= 1 ? 1 : count; };  // 1: one side or less
    // The box leaves its old group here and joins the new one below. Going from 2 to 3 lowers
    // la.twos and adds the box to la.threes; going from 0 to 1 takes one off la.ones and puts it
    // back.
    if (before >= 0 && before <= 1) {
        --la.ones;
    } else if (before == 2) {
        --la.twos;
    } else if (before == 3) {
        // The box is certain to be found, because la.threes is filled from the same matrix and
        // changed along with it for each line.
        la.threes.erase(std::find(la.threes.begin(), la.threes.end(), xy));
    }
    switch (classOf(after)) {
        case 1:
            ++la.ones;
            break;
        case 2:
            ++la.twos;
            break;
        case 3: {
            // Column order, as a scan of the matrix would list them.
            auto at = std::find_if(la.threes.begin(), la.threes.end(), [&](const XY& other) {
                return other.x > xy.x || (other.x == xy.x && other.y > xy.y);
            });
            // Inserting (1, 3) into (0, 2), (2, 1) puts it between them. The order matters because
            // the shuffle's result depends on it: the same random numbers on another order would
            // pick another box.
            la.threes.insert(at, xy);
            break;
        }
        case 4:
            break;
        default:
            eng::Log::error("A box with wrong value Found, box coordinate :", xy.x, " ,", xy.y,
                            " with value of ", after);
            break;
    }
}

// Needs a list with at least one box. The shuffle makes the choice random, and SetNextGoalBox then
// overrules it when the box behind the last captured line can be taken.
XY AIManager::PickBoxToTake(std::vector<XY>& boxesWithThreeFilledSides) {
    ShuffleList(boxesWithThreeFilledSides);
    SetNextGoalBox(boxesWithThreeFilledSides);
    return boxesWithThreeFilledSides.front();
}

bool AIManager::CalculateAndFillBoxes_ByMistakeIfChanced_FirstPhase(const BoxLists& lists) {
    if (!MistakeChanced(possibilityToMakeMistakePhaseOne)) {
        return false;
    }
    // The caller gets here only with no box of three sides and at least one open box, so the
    // candidates cannot be empty. The line is drawn blindly from them, so it may still happen to
    // be a harmless one.
    std::vector<XY> candidates = lists.boxesWithOneFilledSideOrLess;
    candidates.insert(candidates.end(), lists.badBoxes.begin(), lists.badBoxes.end());
    XY box = PickOne(candidates);
    std::vector<LineSide> sides =
        BoardManager::instance->GetFreeSidesOf(box, false).value_or(std::vector<LineSide>{});
    PlayLine(box, PickOne(sides));
    return true;
}

bool AIManager::CalculateAndFillBoxes_ByMistakeIfChanced_SecondPhase(const BoxLists& lists) {
    if (!MistakeChanced(possibilityToMakeMistakePhaseTwo)) {
        return false;
    }
    // Passes over the box that could be captured and draws a random line on a box with few sides.
    // If that line happens to be the missing side of a neighbour, it captures after all.
    XY box = PickOne(lists.boxesWithOneFilledSideOrLess);
    std::vector<LineSide> sides =
        BoardManager::instance->GetFreeSidesOf(box, false).value_or(std::vector<LineSide>{});
    PlayLine(box, PickOne(sides));
    return true;
}

int AIManager::CalculateAndFillBoxesWithThreeFilledSides(std::vector<XY>& boxesWithThreeFilledSides,
                                                         int captured) {
    XY box = PickBoxToTake(boxesWithThreeFilledSides);
    captured += 1;
    Box* target = BoardManager::instance->GetBox(box);
    // This is a real move, so only lines really drawn count; virtual lines left by a look-ahead
    // must not hide the free side.
    std::optional<LineSide> side = target != nullptr ? target->GetFirstFreeSide(false) : std::nullopt;
    if (!side) {
        // The side lists disagree with the matrix; nothing can be played from this box.
        eng::Log::error("AI: box (", box.x, ", ", box.y, ") has three sides but no free side");
        return captured;
    }
    // The capture earns an extra move; the next decision prefers the box behind this line.
    PlayLine(XY(box.x, box.y), *side);
    // Remembered for SetNextGoalBox. Only real captures are stored here, so a look-ahead uses the
    // last real capture as its hint and does not change it.
    previousSelectedBoxXY = XY(box.x, box.y);
    previousSelectedLine = *side;
    return captured;
}

void AIManager::SetNextGoalBox(std::vector<XY>& boxesWithThreeFilledSides) const {
    if (!previousSelectedBoxXY) {
        return;
    }
    // Finds the box on the other side of the last captured line; y grows downwards, so Top means y
    // - 1. After taking (2, 3) by its Right side the target is (3, 3), which that line may have
    // just brought to three sides.
    XY target = *previousSelectedBoxXY;
    switch (previousSelectedLine) {
        case LineSide::Top:
            target.y -= 1;
            break;
        case LineSide::Bottom:
            target.y += 1;
            break;
        case LineSide::Right:
            target.x += 1;
            break;
        case LineSide::Left:
            target.x -= 1;
            break;
    }
    // If the target cannot be taken now, or lies off the board, it is not in the list and the
    // shuffled order stands.
    auto it = std::find(boxesWithThreeFilledSides.begin(), boxesWithThreeFilledSides.end(), target);
    if (it != boxesWithThreeFilledSides.end()) {
        std::iter_swap(boxesWithThreeFilledSides.begin(), it);
    }
}

bool AIManager::CalculateAndFillBoxesWithOneFilledSidesOrLess(
    const BoardMatrix& matrix, const std::vector<XY>& boxesWithOneFilledSideOrLess,
    std::vector<XY>& badBoxes) {
    BoardManager* board = BoardManager::instance;
    for (const XY& box : boxesWithOneFilledSideOrLess) {
        std::vector<LineSide> sides = board->GetFreeSidesOf(box, false).value_or(std::vector<LineSide>{});
        ShuffleList(sides);
        for (LineSide side : sides) {
            std::optional<XY> neighbour = BoardManager::GetSpecificSideOfABox(matrix, box, side);
            // A line is harmless when it leaves neither box with three sides. The box itself has
            // at most one side now, so only the neighbour needs checking: one with 1 side goes to
            // 2, while one with 2 would go to 3. At the edge there is no neighbour to spoil.
            if (!neighbour || matrix.At(*neighbour) <= 1) {
                PlayLine(XY(box.x, box.y), side);
                return true;
            }
        }
        // Each free side of this box would give a neighbour its third side, so the box joins those
        // weighed as sacrifices.
        badBoxes.emplace_back(box.x, box.y);
    }
    return false;
}

int AIManager::CalculateAndFillBadBoxesBasedOnAIHardness(std::vector<XY>& badBoxes, const BoardMatrix& matrix,
                                                         int /*captured*/) {
    // Shuffled here, and the sides below, so that lines of equal cost end up in random order; the
    // later sort keeps that order among equals.
    ShuffleList(badBoxes);
    BoardManager* board = BoardManager::instance;
    std::vector<VirtualSearchResult> results;
    for (const XY& box : badBoxes) {
        std::vector<LineSide> sides = board->GetFreeSidesOf(box, false).value_or(std::vector<LineSide>{});
        ShuffleList(sides);
        for (LineSide side : sides) {
            // Each trial starts from the real board. Virtual lines of the previous trial would
            // make sides look taken and distort the chain's length.
            board->ClearVirtualLines();
            board->UpdateBoardBoxInto(matrix, box, side, true, PlayersSide::PlayerTwo, tried_);
            // The gain is what the other player could take in a row after this line, so a low
            // value means a cheap sacrifice.
            int gain = SelectBox(tried_, true);
            results.push_back(VirtualSearchResult{gain, XY(box.x, box.y), side});
        }
    }
    // ChooseSacrificeIndex reads the first and last result, so it must not get an empty list.
    if (results.empty()) {
        return 0;
    }
    SelectProperBoxBasedOnAIHardness(results);
    return 0;
}

// Returns an index into the results as sorted here, and replaces their gains with a score from 0
// (cheapest) up to 100. The caller has to index this same vector afterwards.
int AIManager::ChooseSacrificeIndex(std::vector<VirtualSearchResult>& results, int hardness) {
    std::stable_sort(results.begin(), results.end(),
                     [](const VirtualSearchResult& a, const VirtualSearchResult& b) {
                         return a.howManyWillBeGain < b.howManyWillBeGain;
                     });
    int count = static_cast<int>(results.size());
    int min = results.front().howManyWillBeGain;
    int max = results.back().howManyWillBeGain;
    for (VirtualSearchResult& result : results) {
        // The division is done first and in whole numbers: gains of 1, 2 and 4 give a factor of
        // 100 / 3 = 33 and scores of 0, 33 and 99. When all gains are equal the scores are 0,
        // which also avoids dividing by zero.
        result.howManyWillBeGain = max != min ? (100 / (max - min)) * (result.howManyWillBeGain - min) : 0;
    }
    int threshold = 100 - hardness;
    int withinThreshold = static_cast<int>(std::count_if(
        results.begin(), results.end(),
        [threshold](const VirtualSearchResult& r) { return r.howManyWillBeGain <= threshold; }));
    int upper = count;
    int lower = 0;
    // Above 50 the choice is kept to the cheap results, otherwise to the costly ones. With scores
    // of 0, 33 and 99, hardness 70 has a threshold of 30 and one result within it, so lo and hi
    // are both 0; hardness 40 has a threshold of 60 and two within it, so both are 2, the
    // costliest.
    if (hardness > 50) {
        upper = withinThreshold;
    } else {
        lower = withinThreshold;
    }
    // The clamps keep both bounds valid indices: lower equals count when every score is within the
    // threshold, and upper is 0 when the hardness is above 100 and none is.
    int hi = std::clamp(upper - 1, 0, count - 1);
    int lo = std::clamp(lower, 0, count - 1);
    return eng::Random::Range(lo, hi);
}

void AIManager::SelectProperBoxBasedOnAIHardness(std::vector<VirtualSearchResult>& results) {
    int index = ChooseSacrificeIndex(results, AIHardness);
    const VirtualSearchResult& chosen = results[static_cast<size_t>(index)];
    PlayLine(XY(chosen.xy.x, chosen.xy.y), chosen.lineSide);
}

// Each line this class chooses itself goes through here and is played for its own side; the
// tutorial's scripted lines do not. The board has to exist, which DoAIAction checks before it
// decides.
void AIManager::PlayLine(XY xy, LineSide side) {
    BoardManager::instance->LineClicked(xy, side, playerSide_, false);
}
