// The flag picker in its dialog on the real engine and a real working database: the cells, the marked
// flag, a tap saving at once and telling every flag on screen, re-opening, drags, and a stored flag that
// is not in the catalogue.
#include <gtest/gtest.h>

#include <string>

#include "platform/render/Sprite.h"
#include "platform/ui/DragScrollView.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ScrollView.h"
#include "scenes/FlagPickerDialog.h"
#include "support/DialogScreen.h"
#include "support/MatchScene.h"
#include "support/TestDatabase.h"
#include "ui/display/FlagElementScrollView.h"
#include "ui/display/FlagLoader.h"

namespace {

// Drives the flag picker from the stored profile row to the marks on its cells and back to the
// database. Open writes the flag id, builds the dialog screen, counts flag changes and shows the
// picker; the other helpers look cells up in the shown dialog, so they need Open first. The tests
// then tap, drag, scroll or reopen, and compare the marks, the player's profile and the stored
// row.
class FlagLoaderTest : public ::testing::Test {
protected:
    dc::test::HeadlessHarness harness{3};
    dc::test::TestDatabase db;
    std::unique_ptr<dc::test::DialogScreen> screen;
    int flagChanges = 0;

    // Opens the picker for a player whose stored flag has that id.
    void Open(int storedFlagId) {
        db.exec("update UserProfile set flagId = " + std::to_string(storedFlagId));
        screen = std::make_unique<dc::test::DialogScreen>(harness);
        FlagPickerDialog::Build(screen->uiRoot(), screen->dialogs());
        // Hooked before the dialog is shown, so a change announced merely by opening would be
        // counted too. The tests that expect exact counts rely on there being none.
        screen->playerOne().onFlagChanged.add([this] { ++flagChanges; });
        Show();
    }
    void Show() {
        screen->dialogs().showDialog(DialogTypes::ChangeFlag, true);
        harness.advance(1);  // opening animation and re-centring
    }
    void Hide() {
        screen->dialogs().hideDialog(DialogTypes::ChangeFlag);
        harness.advance(0.5);
    }
    FlagLoader& loader() {
        // Looked up afresh on each call from the dialog's live instance, so no pointer is held
        // across hiding and showing.
        return *screen->dialogs()
                    .findDialog(DialogTypes::ChangeFlag)
                    ->_instantiatedGO->find("Panel/Flags")
                    ->getComponent<FlagLoader>();
    }
    eng::ScrollView& scroll() { return *loader().node().getComponent<eng::ScrollView>(); }
    eng::Node& cell(int i) { return loader().flagElementScrollViews.at(static_cast<size_t>(i))->node(); }
    bool marked(int i) {
        // Both nodes must be active, so a cell showing only one of its two marks does not count as
        // marked.
        return cell(i).find("Selected")->activeSelf() && cell(i).find("Check")->activeSelf();
    }
    int markedCount() {
        int n = 0;
        for (size_t i = 0; i < loader().flagElementScrollViews.size(); ++i) {
            n += marked(static_cast<int>(i)) ? 1 : 0;
        }
        return n;
    }
    int64_t storedFlag() { return db.value("select flagId from UserProfile"); }
};

TEST_F(FlagLoaderTest, EveryCatalogueFlagGetsANamedCellWithItsPatternAndColour) {
    Open(1);
    const int64_t count = db.value("select count(*) from Flag");
    ASSERT_EQ(loader().flagElementScrollViews.size(), static_cast<size_t>(count));
    // Samples the first, an inner and the last cell. The catalogue needs at least 13 flags, or
    // at() throws.
    for (int i : {0, 12, static_cast<int>(count) - 1}) {
        const Flag& flag = loader().flags.at(static_cast<size_t>(i));
        EXPECT_EQ(cell(i).name(), "Flag _ " + std::to_string(i));
        EXPECT_EQ(loader().flagElementScrollViews[static_cast<size_t>(i)]->GetIndex(), i);
        const auto* pattern = cell(i).child(0).getComponent<eng::Sprite>();
        EXPECT_EQ(pattern->picture, flag.flagPattern);
        eng::Color expected;
        ASSERT_TRUE(eng::Color::tryParse(flag.flagColor, expected));
        EXPECT_EQ(pattern->color, expected);
    }
}

TEST_F(FlagLoaderTest, OpeningForAPlayerWithTheThirdFlagMarksAndCentresTheThirdCell) {
    // Offset 2 skips two rows, so this is the id of the third flag, whose cell index is 2. Taking
    // the id from the table keeps the test free of any link between ids and positions.
    const int third = static_cast<int>(db.value("select id from Flag order by rowid limit 1 offset 2"));
    Open(third);
    EXPECT_EQ(loader().lastSelectedIndex, 2);
    EXPECT_TRUE(marked(2));
    EXPECT_EQ(markedCount(), 1);
    // Centring is animated, so the centred cell is only compared once the scroll has come to rest,
    // within 3 virtual seconds.
    ASSERT_TRUE(harness.advanceUntil([&] { return !scroll().isMoving(); }, 3));
    EXPECT_EQ(scroll().centeredChild(), &cell(2));
}

TEST_F(FlagLoaderTest, TappingAnotherCellMovesTheMarksSavesAtOnceAndTellsEveryFlag) {
    Open(1);
    // A flag elsewhere on screen that follows the player's flag, as every flag display does.
    eng::Sprite shown;
    // Reads the profile inside the callback, so the check on its picture also proves that the
    // profile is updated before the change is announced.
    screen->playerOne().onFlagChanged.add(
        [&] { shown.picture = screen->playerOne().userProfile.flag.flagPattern; });
    screen->Tap(cell(4));
    const Flag& chosen = loader().flags.at(4);
    EXPECT_EQ(storedFlag(), chosen.id);
    EXPECT_EQ(screen->playerOne().userProfile.flagId, chosen.id);
    EXPECT_EQ(screen->playerOne().userProfile.flag.flagPattern, chosen.flagPattern);
    EXPECT_EQ(shown.picture, chosen.flagPattern);
    // The counter has been running since Open, so exactly 1 means the tap announced once and
    // opening announced nothing.
    EXPECT_EQ(flagChanges, 1);
    EXPECT_TRUE(marked(4));
    EXPECT_FALSE(marked(0));
    EXPECT_EQ(markedCount(), 1);
}

TEST_F(FlagLoaderTest, TappingTheSelectedCellAgainSavesAndAnnouncesTheSameFlagAgain) {
    Open(1);
    // The first cell is already selected on opening, so both taps land on a marked cell and each
    // must still announce.
    screen->Tap(cell(0));
    screen->Tap(cell(0));
    EXPECT_EQ(flagChanges, 2);
    EXPECT_EQ(storedFlag(), loader().flags.at(0).id);
    EXPECT_TRUE(marked(0));
    EXPECT_EQ(markedCount(), 1);
}

TEST_F(FlagLoaderTest, ClosingAndOpeningAgainKeepsTheCellsAndTheLastChoice) {
    Open(1);
    screen->Tap(cell(7));
    // Keeping the node's address lets the later comparison tell a reused cell from a rebuilt one
    // with the same content.
    eng::Node* seventh = &cell(7);
    const size_t cells = loader().flagElementScrollViews.size();
    Hide();
    Show();
    EXPECT_EQ(loader().flagElementScrollViews.size(), cells);
    // Counts the nodes as well as the loader's list, which would reveal old cells left in the
    // scene beside new ones.
    EXPECT_EQ(loader().node().find("Content")->childCount(), cells);
    EXPECT_EQ(&cell(7), seventh);
    EXPECT_TRUE(marked(7));
    EXPECT_EQ(markedCount(), 1);
}

TEST_F(FlagLoaderTest, AStoredFlagOutsideTheCatalogueShowsTheFirstCellSelectedAndWarns) {
    // Created before Open, because the warning is written while the picker loads.
    dc::test::LogCapture log;
    Open(9999);
    EXPECT_EQ(loader().lastSelectedIndex, 0);
    EXPECT_TRUE(marked(0));
    EXPECT_EQ(markedCount(), 1);
    EXPECT_TRUE(log.Contains("flag id 9999 names no row"));
    EXPECT_EQ(storedFlag(), 9999);  // nothing is written until the player chooses
}

TEST_F(FlagLoaderTest, ADragOverTheCellsScrollsRunsTheDragHooksOnEveryStepAndSavesNothing) {
    Open(1);
    auto* forward = cell(0).getComponent<eng::DragScrollView>();
    ASSERT_NE(forward, nullptr);
    int callbacks = 0, actions = 0;
    forward->dragEventCallback.add([&] { ++callbacks; });
    forward->onDragFinished.push_back([&] { ++actions; });
    const float before = loader().node().find("Content")->localPosition().y;
    const eng::Vec3 at = cell(0).worldPosition();
    screen->Drag({at.x, at.y}, {0, -20}, 6);
    // Bounds are loose on purpose: the content must move by more than 30 and the hook must run at
    // least 4 times, without fixing the exact distance or number of steps.
    EXPECT_LT(loader().node().find("Content")->localPosition().y, before - 30);
    EXPECT_GE(callbacks, 4);
    // Equal counts show that both kinds of hook run together on every step, although one is named
    // for the end of the drag.
    EXPECT_EQ(actions, callbacks);
    EXPECT_EQ(flagChanges, 0);
    EXPECT_EQ(storedFlag(), 1);
}

// The picker's window on screen (logical pixels) and whether a cell's slot shows whole in it.
struct Window {
    // Y grows downwards here, so top is the smaller number.
    float top, bottom;
};
Window WindowOf(const eng::Node& flags) {
    const eng::Panel* panel = flags.getComponent<eng::Panel>();
    // The clip height is local and is scaled to the screen before halving: a clip of 400 at scale
    // 0.5 reaches 100 either side of the centre.
    const float y = flags.worldPosition().y, half = panel->clipSize.y * flags.worldScale().y / 2;
    return {y - half, y + half};
}
bool ShowsWhole(const Window& w, const eng::Node& cell) {
    const auto* slot = cell.find("Slot")->getComponent<eng::Sprite>();
    const float y = cell.worldPosition().y, half = slot->size.y * cell.worldScale().y / 2;
    // The edges count as inside, so a slot that exactly touches the window's border is whole.
    return y - half >= w.top && y + half <= w.bottom;
}

TEST_F(FlagLoaderTest, TheMouseWheelScrollsTheCellsAndAtTheEndTheLastRowShowsWhole) {
    Open(1);
    ASSERT_TRUE(harness.advanceUntil([&] { return !scroll().isMoving(); }, 3));
    eng::Input& input = harness.engine().input();
    const eng::Vec3 over = cell(7).worldPosition();
    input.pointerMove(0, {over.x, over.y});  // the mouse resting over a cell, no button down
    const float before = loader().node().find("Content")->localPosition().y;
    input.wheel({0, -1});
    harness.advanceFrames(1);
    // One notch must move the content by exactly one wheelStep within a single frame, towards the
    // later rows.
    EXPECT_FLOAT_EQ(loader().node().find("Content")->localPosition().y, before - scroll().wheelStep);

    const int count = static_cast<int>(loader().flagElementScrollViews.size());
    const int columns = 6;
    // Integer division rounds down to the first cell of the last row. With 50 cells, 49 / 6 * 6 =
    // 48, so the row holds cells 48 and 49; with 48 cells it is 42, a full row.
    const int lastRow = (count - 1) / columns * columns;
    const Window window = WindowOf(loader().node());
    // Without this check the later ones would pass even if nothing scrolled.
    EXPECT_FALSE(ShowsWhole(window, cell(lastRow))) << "more rows than the window holds";
    // Twenty notches must be enough to reach the end, and any left over must not push the last row
    // out of the window.
    for (int notch = 0; notch < 20; ++notch) {
        input.wheel({0, -1});
        harness.advanceFrames(1);
    }
    for (int i = lastRow; i < count; ++i) {
        EXPECT_TRUE(ShowsWhole(window, cell(i))) << "cell " << i << " of the last row";
    }
    // The first row has to be gone here, so that seeing it whole after the notches back proves a
    // real return.
    EXPECT_FALSE(ShowsWhole(window, cell(0)));
    for (int notch = 0; notch < 20; ++notch) {
        input.wheel({0, 1});
        harness.advanceFrames(1);
    }
    for (int i = 0; i < columns; ++i) {
        EXPECT_TRUE(ShowsWhole(window, cell(i))) << "cell " << i << " of the first row";
    }
    EXPECT_EQ(flagChanges, 0) << "scrolling chooses nothing";
}

}  // namespace
