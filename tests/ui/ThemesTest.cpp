// Arena themes and castle pictures: the ten themes and their changes, pictures that follow the theme
// while enabled, the castle picture paths and layers, and menu castle images that follow upgrades.
#include <gtest/gtest.h>

#include <string>

#include "data/Castle.h"
#include "match/GameplayManager.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Node.h"
#include "support/HeadlessHarness.h"
#include "support/MatchScene.h"
#include "support/TestDatabase.h"
#include "ui/display/CastleThemeSetter.h"
#include "ui/display/ThemeManager.h"
#include "ui/display/ThemeSetter.h"

namespace {

// Checks which picture paths arena and castle sprites show as the theme, the castle or the active
// state changes. ThemeManager holds the current theme and raises On_Arena_ThemeChanged; a
// ThemeSetter listens while enabled and writes a path made of the theme and its type into its
// node's sprite. CastleThemeSetter builds its path from the castle's idx and level, the place, the
// layer and the state, and in menus it follows the player's upgrades. Components need a frame to
// start before their sprites are read.
Castle CastleRow(int idx, int level) {
    Castle c;
    c.idx = idx;
    c.level = level;
    return c;
}

TEST(ThemeManager, HoldsTenThemesNamedAfterTheirPositionAndStartsWithNone) {
    dc::test::HeadlessHarness h;
    auto& themes = h.root().createChild("Themes").addComponent<ThemeManager>();
    // A wrong size ends the test here, because the loop below indexes ten entries.
    ASSERT_EQ(themes.arena_Themes.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        const Arena_Theme& t = themes.arena_Themes[static_cast<size_t>(i)];
        EXPECT_EQ(t.themeKey, i);
        EXPECT_EQ(t.id(), i);
        EXPECT_EQ(t.arenaForTheme.arenaID, i);
        EXPECT_EQ(t.arenaForTheme.name(), "Arena" + std::to_string(i));
    }
    EXPECT_FALSE(themes.getCurrent_Arena_Theme().has_value());
}

TEST(ThemeManager, EveryChangeAndRefreshRaisesTheEventWithTheThemeCurrent) {
    dc::test::HeadlessHarness h;
    auto& themes = h.root().createChild("Themes").addComponent<ThemeManager>();
    std::vector<int> seen;
    // The listener reads the current theme during the event, so the new theme has to be in place
    // before the event is raised.
    themes.On_Arena_ThemeChanged.add([&] { seen.push_back(themes.Current_Arena_Theme->themeKey); });
    themes.refresh_Arena_Theme();  // none yet: nothing to re-apply
    themes.change_Arena_Theme(3);
    themes.change_Arena_Theme(3);
    themes.refresh_Arena_Theme();
    themes.change_Arena_Theme(0);
    // Choosing theme 3 twice and refreshing it once gives three events: a change to the theme
    // already shown is not skipped.
    EXPECT_EQ(seen, (std::vector<int>{3, 3, 3, 0}));
}

TEST(ThemeManager, ArenasPastTheLastThemeWearTheLastOneAndANegativeIndexTheFirst) {
    dc::test::HeadlessHarness h;
    auto& themes = h.root().createChild("Themes").addComponent<ThemeManager>();
    struct Case {
        int arena;
        const char* theme;
        bool warned;
    };
    // Themes cover arenas 0 to 9. Arena 9 has its own, 12 falls back to theme 9 without a warning,
    // and -1 falls back to theme 0 with one.
    for (const Case& c : {Case{9, "Arena9", false}, Case{12, "Arena9", false}, Case{-1, "Arena0", true}}) {
        // A fresh capture for each case keeps the warning of one from being counted in another.
        dc::test::LogCapture log;
        themes.change_Arena_Theme(c.arena);
        EXPECT_EQ(themes.Current_Arena_Theme->arenaForTheme.arenaName, c.theme) << c.arena;
        EXPECT_EQ(log.Contains("no arena theme"), c.warned) << c.arena;
    }
}

TEST(ThemeSetter, PicturesFollowTheThemeOnlyWhileEnabledAndKeepTheirDefaultUntilTheFirstChange) {
    dc::test::HeadlessHarness h;
    // The pictures are made before the scene's manager, as a builder may do.
    eng::Node& symbolNode = h.root().createChild("Symbol");
    auto& symbol = symbolNode.addComponent<eng::Sprite>();
    symbol.picture = "default";
    symbolNode.addComponent<ThemeSetter>().type = ThemeSetterTypes::ArenaSymbol;
    eng::Node& backNode = h.root().createChild("Background");
    auto& back = backNode.addComponent<eng::Sprite>();
    backNode.addComponent<ThemeSetter>().type = ThemeSetterTypes::arenaBackground;
    auto& themes = h.root().createChild("Themes").addComponent<ThemeManager>();
    h.advanceFrames(1);
    EXPECT_EQ(symbol.picture, "default");

    themes.change_Arena_Theme(3);
    EXPECT_EQ(symbol.picture, "DotsAndBoxes/Themes/Arenas/Arena3/ArenaSymbol");
    EXPECT_EQ(back.picture, "DotsAndBoxes/Themes/Arenas/Arena3/arenaBackground");

    // While inactive, the symbol misses the change to theme 5 and the background takes it.
    symbolNode.setActive(false);
    themes.change_Arena_Theme(5);
    EXPECT_EQ(symbol.picture, "DotsAndBoxes/Themes/Arenas/Arena3/ArenaSymbol");
    EXPECT_EQ(back.picture, "DotsAndBoxes/Themes/Arenas/Arena5/arenaBackground");
    symbolNode.setActive(true);
    // The refresh raises the event again for the current theme, so the symbol, listening once
    // more, goes from Arena3 to Arena5.
    themes.refresh_Arena_Theme();
    EXPECT_EQ(symbol.picture, "DotsAndBoxes/Themes/Arenas/Arena5/ArenaSymbol");
}

TEST(ThemeSetter, APictureStartedInASceneWithAThemeShowsItAtOnce) {
    dc::test::HeadlessHarness h;
    auto& themes = h.root().createChild("Themes").addComponent<ThemeManager>();
    // The theme is chosen before the picture exists, so no event will reach the picture; it has to
    // read the current theme when it starts.
    themes.change_Arena_Theme(7);
    eng::Node& n = h.root().createChild("Symbol");
    auto& sprite = n.addComponent<eng::Sprite>();
    n.addComponent<ThemeSetter>();
    h.advanceFrames(1);
    EXPECT_EQ(sprite.picture, "DotsAndBoxes/Themes/Arenas/Arena7/ArenaSymbol");
}

TEST(CastleThemeSetter, PicturePathsGroupTheCastleRowsByFour) {
    struct Case {
        int idx, level, layer, state;
        const char* path;
    };
    // The castle number is idx / 4 in whole numbers, so idx 7 gives castle01 and idx 19 gives
    // castle04. The layer number is the layer plus one. State 0 reads Healthy, 1 to 3 read
    // Damaged1 to Damaged3, and 4 reads Destroyed. All rows use a layer that exists at Pos2 for
    // their level, as the path would otherwise be empty.
    const Case cases[] = {
        {5, 1, 1, 1, "DotsAndBoxes/Themes/Castles/castle01/Castle01_Layer02_Damaged1"},
        {7, 3, 0, 0, "DotsAndBoxes/Themes/Castles/castle01/Castle01_Layer01_Healthy"},
        {8, 0, 0, 4, "DotsAndBoxes/Themes/Castles/castle02/Castle02_Layer01_Destroyed"},
        {0, 0, 0, 3, "DotsAndBoxes/Themes/Castles/castle00/Castle00_Layer01_Damaged3"},
        {19, 3, 3, 2, "DotsAndBoxes/Themes/Castles/castle04/Castle04_Layer04_Damaged2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CastleThemeSetter::PicturePath(CastleRow(c.idx, c.level), CastlePos::Pos2,
                                                 static_cast<CastleLayer>(c.layer), c.state),
                  c.path)
            << "idx " << c.idx;
    }
}

TEST(CastleThemeSetter, TheLayersOfACastleFollowItsPlaceAndLevel) {
    // Per place and level: which of Layer01..Layer04 exist ('x').
    struct Case {
        CastlePos pos;
        int level;
        const char* layers;
    };
    // Layers do not simply add up with the level: at Pos2, Layer02 appears at level 1, gives way
    // to Layer03 at level 2, and Layer04 joins at level 3. Pos1 and Pos4 share one pattern, Pos2
    // and Pos3 another. Levels 4 and 7 show all four layers.
    const Case cases[] = {
        {CastlePos::Pos1, 0, "x..."}, {CastlePos::Pos1, 1, "x..."}, {CastlePos::Pos1, 2, "xx.."},
        {CastlePos::Pos1, 3, "x.xx"}, {CastlePos::Pos4, 2, "xx.."}, {CastlePos::Pos4, 3, "x.xx"},
        {CastlePos::Pos2, 0, "x..."}, {CastlePos::Pos2, 1, "xx.."}, {CastlePos::Pos2, 2, "x.x."},
        {CastlePos::Pos2, 3, "x.xx"}, {CastlePos::Pos3, 1, "xx.."}, {CastlePos::Pos3, 2, "x.x."},
        {CastlePos::Pos1, 4, "xxxx"}, {CastlePos::Pos3, 7, "xxxx"},
    };
    for (const Case& c : cases) {
        for (int layer = 0; layer < 4; ++layer) {
            const bool exists = c.layers[layer] == 'x';
            EXPECT_EQ(CastleThemeSetter::LayerExists(c.pos, c.level, static_cast<CastleLayer>(layer)), exists)
                << "place " << static_cast<int>(c.pos) << " level " << c.level << " layer " << layer + 1;
            // A missing layer must give an empty path and an existing one a path with text, so
            // that LayerExists and PicturePath agree.
            EXPECT_EQ(CastleThemeSetter::PicturePath(CastleRow(4, c.level), c.pos,
                                                     static_cast<CastleLayer>(layer), 0)
                          .empty(),
                      !exists);
        }
    }
}

// Menu castle images of the stored player: the current and the next castle.
class MenuCastleImages : public ::testing::Test {
protected:
    dc::test::HeadlessHarness harness{2};
    dc::test::TestDatabase db;
    // Null until Open() has run; one() follows it unchecked.
    GameplayManager* gameplay = nullptr;

    // Adds a new castle image on a node of its own. The sprite starts with "before", so a test can
    // tell an untouched picture from one that was cleared. The setter needs a frame after this
    // call before the picture can be read.
    eng::Sprite& Image(CastleLayer layer, bool next) {
        eng::Node& n = harness.root().createChild("Castle");
        auto& sprite = n.addComponent<eng::Sprite>();
        sprite.picture = "before";
        auto& setter = n.addComponent<CastleThemeSetter>();
        setter.castleLayer = layer;
        setter.castlePos = CastlePos::Pos2;
        setter.isForMenu = true;
        setter.nextCastleOrCurrentCastle = next;
        return sprite;
    }
    // Writes the player's state before the GameplayManager is created, so the manager starts from
    // it. Castles up to castleIdx count as purchased, and the coins are there to pay for an
    // upgrade. Call it once, before one() is used.
    void Open(int castleIdx) {
        db.exec("update Castle set purchased = 1 where idx <= " + std::to_string(castleIdx));
        db.exec(
            "update UserProfile set coin = 100000, currentCastleId = (select id from Castle where idx = " +
            std::to_string(castleIdx) + ")");
        gameplay = &harness.root().createChild("GameplayManager").addComponent<GameplayManager>();
        harness.advanceFrames(1);
    }
    Player& one() { return *gameplay->GetPlayer(PlayersSide::PlayerOne); }
};

TEST_F(MenuCastleImages, CurrentAndNextCastleImagesAreHealthyAndFollowAnUpgrade) {
    Open(5);  // castle01, level 1; the next is idx 6, level 2
    eng::Sprite& current = Image(CastleLayer::Layer02, false);
    eng::Sprite& next = Image(CastleLayer::Layer03, true);
    eng::Sprite& nextTurrets = Image(CastleLayer::Layer02, true);
    harness.advanceFrames(1);
    EXPECT_EQ(current.picture, "DotsAndBoxes/Themes/Castles/castle01/Castle01_Layer02_Healthy");
    EXPECT_EQ(next.picture, "DotsAndBoxes/Themes/Castles/castle01/Castle01_Layer03_Healthy");
    EXPECT_FALSE(nextTurrets.enabled());  // a Pos2 castle of level 2 has no second layer

    // No frame follows, so both images have to change inside UpgradeCastle. The path of the next
    // castle stays the same because Layer03 exists at levels 2 and 3 alike, and 6 / 4 and 7 / 4
    // are both 1.
    one().UpgradeCastle();                 // now idx 6 (level 2), next idx 7 (level 3)
    EXPECT_TRUE(current.picture.empty());  // level 2 at Pos2: no Layer02
    EXPECT_FALSE(current.enabled());
    EXPECT_EQ(next.picture, "DotsAndBoxes/Themes/Castles/castle01/Castle01_Layer03_Healthy");
}

TEST_F(MenuCastleImages, WithTheLastCastleOwnedTheNextCastleImageKeepsItsPicture) {
    // Idx 19 is the last castle, so there is no next one to show. The setter then leaves the
    // picture as it was and does not clear it.
    Open(19);
    eng::Sprite& next = Image(CastleLayer::Layer01, true);
    eng::Sprite& current = Image(CastleLayer::Layer01, false);
    harness.advanceFrames(1);
    EXPECT_EQ(next.picture, "before");
    EXPECT_EQ(current.picture, "DotsAndBoxes/Themes/Castles/castle04/Castle04_Layer01_Healthy");
}

}  // namespace

namespace {

TEST(ThemeManager, AMenuShowsTheStoredPlayersArenaWhenItStarts) {
    dc::test::HeadlessHarness h;
    dc::test::TestDatabase db;
    // The stored arena must be in the database before the GameplayManager is created below.
    db.exec("update UserProfile set level = 6, currentArenaId = (select id from Arena where idx = 6)");
    h.root().createChild("GameplayManager").addComponent<GameplayManager>();
    eng::Node& symbolNode = h.root().createChild("ArenaSymbol");
    auto& symbol = symbolNode.addComponent<eng::Sprite>();
    symbolNode.addComponent<ThemeSetter>();
    // The flag is set before the first frame, so it is in place when the manager starts. The test
    // never calls change_Arena_Theme, so Arena6 can come only from the stored player.
    h.root().createChild("Themes").addComponent<ThemeManager>().showPlayerOneArenaOnStart = true;
    h.advanceFrames(2);
    EXPECT_EQ(symbol.picture, "DotsAndBoxes/Themes/Arenas/Arena6/ArenaSymbol");
}

}  // namespace

namespace {

TEST(ThemeSetter, ACopyOfAFollowingPictureFollowsOnItsOwnAndLeavesTheOriginalSubscribed) {
    dc::test::HeadlessHarness h;
    auto& themes = h.root().createChild("Themes").addComponent<ThemeManager>();
    eng::Node& original = h.root().createChild("Symbol");
    auto& first = original.addComponent<eng::Sprite>();
    original.addComponent<ThemeSetter>();
    // The original starts and subscribes here, so the copy below is made from a setter that is
    // already listening.
    h.advanceFrames(1);
    eng::Node& copy = eng::Node::instantiate(original, h.root(), {0, 0, 0});
    h.advanceFrames(1);
    // Destroying the copy must end the copy's own subscription and leave the original's alone.
    copy.destroy();
    h.advanceFrames(1);
    themes.change_Arena_Theme(2);
    EXPECT_EQ(first.picture, "DotsAndBoxes/Themes/Arenas/Arena2/ArenaSymbol");
    // A count of one shows both halves: the copy has left no listener behind, and the original
    // still has its own.
    EXPECT_EQ(themes.On_Arena_ThemeChanged.listenerCount(), 1u);
}

}  // namespace
