// The computer opponent: plays PlayerTwo's turns. Takes what can be taken (following the chain along
// the line just drawn), otherwise plays a side that gives nothing away, otherwise looks ahead at every
// sacrifice and picks one by its hardness; a careless move may replace all of this.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "board/BoardCoordinates.h"
#include "board/BoardMatrix.h"
#include "board/ExpertPlayer.h"
#include "board/LineBoard.h"
#include "board/OpponentStrength.h"
#include "board/VirtualSearchResult.h"
#include "data/PlayersSide.h"
#include "platform/core/Random.h"
#include "platform/core/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/SingleInstance.h"

class BoardManager;

// The opponent of the match plays PlayerTwo and is the single AIManager::instance for the whole run. The
// headless simulator also seats one for PlayerOne; that one claims no instance.
class AIManager : public eng::Component, public eng::SingleInstance<AIManager> {
public:
    explicit AIManager(PlayersSide playerSide = PlayersSide::PlayerTwo);
    void awake() override;
    void onDestroy() override;

    // Think delays in seconds.
    float AIReactiinMinimumDelay_NormalMode = 1;
    float AIReactiinMaximumDelay_NormalMode = 3;
    float AIReactiinMinimumDelay_TutorialMode = 1;
    float AIReactiinMaximumDelay_TutorialMode = 1;
    float AIReactiinPrizeMinimum = 0.1f;
    float AIReactiinPrizeMaximum = 0.3f;

    std::optional<XY> previousSelectedBoxXY;
    LineSide previousSelectedLine = LineSide::Top;
    int AIHardness = 0;
    float AIReactiinMinimumDelay = 0;
    float AIReactiinMaximumDelay = 0;
    float possibilityToMakeMistakePhaseOne = 0;  // percent
    float possibilityToMakeMistakePhaseTwo = 0;  // percent

    // Hardness, normal think delay and both mistake chances (single precision, as 40 and 20 over
    // sqrt(hardness - minimum hardness + 1)). The opponent plays by its hardness from now on.
    void SetHardness(int value);
    // Easy, Medium and Hard set their hardness; Expert keeps the normal think delays and plays every
    // line by ExpertPlayer's search instead (its mistake chances do not apply).
    void SetStrength(OpponentStrength strength);
    bool IsExpert() const { return expert_ != nullptr; }
    // The board of the match as numbered lines: every physically drawn side.
    static LineBoard ReadLines(const BoardManager& board);
    void GoToNormalMode();
    void GoToTutorialMode();
    void ClearPreviousSelectedBox() { previousSelectedBoxXY.reset(); }
    // Starts one move on this object: think, wait for BoardPlay, then decide (or play the tutorial's line).
    void DoAIActionWithDelay(bool isPrize);
    eng::Routine DoAIAction(bool isPrize);
    PlayersSide GetPlayerSide() const { return playerSide_; }

    // Decides and plays one line (real) or counts the boxes the side to move can take in a row on
    // `matrix` (virtual). The real result is not used.
    int SelectBox(const BoardMatrix& matrix, bool isVirtual);

    // Forward Fisher-Yates: for i in 0..n-2, swap i with a random j in [i, n).
    template <typename T>
    static void ShuffleList(std::vector<T>& list) {
        int count = static_cast<int>(list.size());
        for (int i = 0; i < count - 1; ++i) {
            int j = eng::Random::Range(i, count);
            std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
        }
    }

    // The sacrifice choice: stable sort by gain, rescale to 0..100 with integer division and pick an index
    // by hardness. Returns the index into the sorted `results` (which it sorts and rescales in place).
    static int ChooseSacrificeIndex(std::vector<VirtualSearchResult>& results, int hardness);

    // The three box classes of a matrix, each in column order.
    struct BoxLists {
        std::vector<XY> boxesWithOneFilledSideOrLess;
        std::vector<XY> badBoxes;
        std::vector<XY> boxesWithThreeFilledSides;
    };
    static BoxLists FillLists(const BoardMatrix& matrix);
    static void FillLists(const BoardMatrix& matrix, BoxLists& lists);  // reuses the lists' storage

    // Mistake test shared by both phases: r in [0, 100) and a mistake when r <= chance.
    static bool MistakeChanced(float chance);

private:
    bool CalculateAndFillBoxes_ByMistakeIfChanced_FirstPhase(const BoxLists& lists);
    bool CalculateAndFillBoxes_ByMistakeIfChanced_SecondPhase(const BoxLists& lists);
    // Takes the box a capture should take (the chain's next box when there is one) and plays its side.
    int CalculateAndFillBoxesWithThreeFilledSides(std::vector<XY>& boxesWithThreeFilledSides, int captured);
    XY PickBoxToTake(std::vector<XY>& boxesWithThreeFilledSides);
    void SetNextGoalBox(std::vector<XY>& boxesWithThreeFilledSides) const;
    bool CalculateAndFillBoxesWithOneFilledSidesOrLess(const BoardMatrix& matrix,
                                                       const std::vector<XY>& boxesWithOneFilledSideOrLess,
                                                       std::vector<XY>& badBoxes);
    int CalculateAndFillBadBoxesBasedOnAIHardness(std::vector<XY>& badBoxes, const BoardMatrix& matrix,
                                                  int captured);
    void SelectProperBoxBasedOnAIHardness(std::vector<VirtualSearchResult>& results);
    void PlayLine(XY xy, LineSide side);
    void PlayExpertLine();

    // The boxes the side to move can take in a row on `start` (a look-ahead decision).
    int CountChainInLookAhead(const BoardMatrix& start);
    void ApplyInLookAhead(XY xy, LineSide side);

    // Working storage of one decision, kept so that a decision allocates nothing once it has run.
    struct LookAhead {
        BoardMatrix matrix;
        std::vector<XY> threes;  // boxes with three sides, column order
        std::vector<XY> order;   // the same, shuffled for one pick
        int ones = 0;            // boxes with one side or less
        int twos = 0;
    };
    BoxLists lists_;
    BoardMatrix tried_;
    LookAhead lookAhead_;

    PlayersSide playerSide_;
    std::unique_ptr<ExpertPlayer> expert_;  // set while the strength is Expert
};
