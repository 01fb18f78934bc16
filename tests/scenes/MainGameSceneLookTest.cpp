// What a player sees of the match scene: the screen's edges stay covered while the cameras move, every
// opponent name fits its label beside the enlarged flag, the result is written on the result dialog's
// ribbon, each soldier shows its side, the castles' health shows during the battle, and the in-match
// menu says that the match goes on behind it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "MainGameFixture.h"
#include "battle/BattleManager.h"
#include "battle/CastleObject.h"
#include "battle/CharacterScript.h"
#include "platform/render/FillSprite.h"
#include "platform/render/Label.h"
#include "platform/render/Sprite.h"
#include "platform/render/TextRenderer.h"
#include "scenes/Battlefield.h"
#include "ui/Dialog.h"
#include "ui/HudManager.h"
#include "ui/LanguageManager.h"
#include "ui/PersianShaper.h"

namespace dc::test {

namespace {

// A rectangle on the screen with y growing downwards, so top is the smaller number. The
// comparisons are strict: boxes that merely touch, such as 0 to 10 and 10 to 20, do not overlap.
struct Box {
    float left, top, right, bottom;
    bool overlaps(const Box& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
};

// A node's picture on the screen (canvas nodes: logical pixels), at the node's world scale.
Box ScreenBox(const eng::Node& node, eng::Vec2 size) {
    // The node's position is taken as the centre of its picture. A picture 100 wide at x 200 with
    // scale 1.5 spans 125 to 275. The absolute scale keeps left below right for a mirrored node,
    // whose scale is negative.
    const eng::Vec3 p = node.worldPosition();
    const eng::Vec3 s = node.worldScale();
    const float w = size.x * std::abs(s.x), h = size.y * std::abs(s.y);
    return {p.x - w / 2, p.y - h / 2, p.x + w / 2, p.y + h / 2};
}

// Edge rows and columns of the frame made only of the clear colour (black): a strip the picture misses.
std::string UncoveredEdges(SDL_Surface* frame) {
    // The conversion gives a known layout of four bytes a pixel, red first, whatever format the
    // frame came in. It is a new surface, freed at the end; the frame itself stays the caller's.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(frame, SDL_PIXELFORMAT_RGBA32, 0);
    auto black = [s](int x, int y) {
        // Rows are stepped by the pitch, as a surface's row may be longer in bytes than four times
        // its width.
        const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
        return p[0] == 0 && p[1] == 0 && p[2] == 0;
    };
    std::string found;
    // The two outermost rows at the top and at the bottom are counted, so a gap one pixel wide is
    // enough to be found.
    for (int y : {0, 1, s->h - 2, s->h - 1}) {
        int n = 0;
        for (int x = 0; x < s->w; ++x)
            n += black(x, y);
        // A few black pixels may belong to the picture, so up to a twentieth of the row is let
        // pass. In a row of 1280 pixels 64 are accepted and 65 are reported.
        if (n > s->w / 20)
            found += "row " + std::to_string(y) + ": " + std::to_string(n) + " black; ";
    }
    // The same for the outer columns, measured against the height: with 720 rows, 37 black pixels
    // are the first to be reported.
    for (int x : {0, 1, s->w - 2, s->w - 1}) {
        int n = 0;
        for (int y = 0; y < s->h; ++y)
            n += black(x, y);
        if (n > s->h / 20)
            found += "column " + std::to_string(x) + ": " + std::to_string(n) + " black; ";
    }
    SDL_FreeSurface(s);
    return found;
}

// Finds a node by its path below the HUD and names the path when the check fails. EXPECT is used
// because gtest's ASSERT macros return without a value, which a function returning a reference
// cannot do.
eng::Node& HudNode(MainGameFixture& f, const std::string& path) {
    eng::Node* n = f.engine().scenes().activeScene()->root().find("HUD/" + path);
    EXPECT_NE(n, nullptr) << path;
    return *n;
}

}  // namespace

TEST(MainGameScene, NeitherTheCastleFlyOverNorTheBattlesShakesUncoverTheScreensEdges) {
    // Drawing is switched on here: without it the fixture has no SDL renderer and there is no
    // frame to capture.
    MainGameFixture f(5, true);
    HudManager& hud = *f.director().hud;
    // The fly-over at the opening, every frame of it.
    for (int frame = 0; frame < 130; ++frame) {
        f.DrawFrame();
        // Each captured surface is released within its own turn of the loop, after its edges have
        // been read.
        SDL_Surface* shot = f.sdl()->capture();
        EXPECT_EQ(UncoveredEdges(shot), "") << "fly-over frame " << frame;
        SDL_FreeSurface(shot);
    }
    // A castle hit (all axes) and soldiers landing (height only), overlapping as in a battle.
    hud.shakeCamera();
    for (int frame = 0; frame < 24; ++frame) {
        if (frame == 5)
            hud.shakeCameraInYDirections();
        f.DrawFrame();
        // A picture is saved just when the environment names a folder, two frames after the second
        // shake has joined the first. Ordinary runs write no file.
        if (const char* dir = std::getenv("DC_SCREENSHOT_DIR"); dir != nullptr && frame == 7)
            f.sdl()->saveScreenshot(std::string(dir) + "/polish-1-shake-edges-covered.png");
        SDL_Surface* shot = f.sdl()->capture();
        EXPECT_EQ(UncoveredEdges(shot), "") << "shake frame " << frame;
        SDL_FreeSurface(shot);
    }
}

TEST(MainGameScene, EveryOpponentNameFitsItsLabelOnOneLineClearOfTheEnlargedFlag) {
    MainGameFixture f(5);
    HudManager& hud = *f.director().hud;
    eng::TextRenderer text;
    // The count serves as the highest id too: the loop below asks for ids 1 to `bots`, so the
    // table's ids must run from 1 without gaps.
    const int bots = static_cast<int>(f.database().value("select count(*) from Bot"));
    ASSERT_GT(bots, 20);
    for (Languages language : {Languages::English, Languages::Persian}) {
        // One frame passes after the switch before the label's font and sizes are read, so that
        // the HUD can take up the new language.
        LanguageManager::Get().SetCurrentLanguage(language);
        f.harness().advanceFrames(1);
        // The index is used both to choose the HUD's path and, cast to PlayersSide, to choose
        // whose turn is shown; 0 must therefore mean PlayerOne.
        for (int s = 0; s < 2; ++s) {
            const std::string side = s == 0 ? "PlayerOneHud/" : "PlayerTwoHud/";
            const eng::Label& label = *HudNode(f, side + "Name").getComponent<eng::Label>();
            // The width is used below both as the limit given to the text renderer and as the
            // bound for the drawn result, so it must be a real one.
            ASSERT_GT(label.fitWidth, 0);
            // The height of one line holding Latin and Persian letters at the label's size.
            eng::TextRequest sample;
            sample.text = PersianShaper::Shape("Ag آب");
            sample.chain = label.font;
            sample.pixelSize = static_cast<int>(label.fontSize);
            sample.outlinePixels = static_cast<int>(label.outlineWidth);
            // This request sets no fitting width, so the sample is drawn at the label's full size
            // and gives the greatest height one line may take.
            SDL_Surface* line = text.renderSurface(sample);
            ASSERT_NE(line, nullptr);
            const int oneLine = line->h;
            SDL_FreeSurface(line);
            for (int id = 1; id <= bots; ++id) {
                const std::string name =
                    f.database().text("select nickname from Bot where id = " + std::to_string(id));
                eng::TextRequest request;
                // Shaped and set up like the sample, with the fitting width added, so that the two
                // heights can be compared.
                request.text = PersianShaper::Shape(name);
                request.chain = label.font;
                request.pixelSize = static_cast<int>(label.fontSize);
                request.outlinePixels = static_cast<int>(label.outlineWidth);
                request.fitPixels = static_cast<int>(label.fitWidth);
                SDL_Surface* drawn = text.renderSurface(request);
                ASSERT_NE(drawn, nullptr) << name;
                EXPECT_LE(drawn->w, label.fitWidth) << name;
                EXPECT_LE(drawn->h, oneLine) << name << " stays on one line";
                // Fitting may shrink the text to stay within the width, but not below 60 percent
                // of the label's size: from 40 down to 24 at the least.
                EXPECT_GE(text.fitted(request).pixelSize, label.fontSize * 0.6f) << name << " stays legible";
                SDL_FreeSurface(drawn);
            }
            // The flag of the side to move grows (and overshoots while it springs): it must stay clear
            // of the name's box and of the time bar at every frame.
            hud.UpdatePlayerHud(static_cast<PlayersSide>(s));
            // The name's box spans the whole fitting width, not just the name now shown, so the
            // result holds for the longest name too. It and the bar's box are measured once, while
            // the flag is measured again each frame.
            const Box name = ScreenBox(label.node(), {label.fitWidth, label.fontSize});
            const Box bar = ScreenBox(HudNode(f, side + "TimeBarBack"),
                                      HudNode(f, side + "TimeBarBack").getComponent<eng::Sprite>()->size);
            float largest = 0;
            for (int frame = 0; frame < 40; ++frame) {
                f.harness().advanceFrames(1);
                eng::Node& flag = HudNode(f, side + "Flag/Frame");
                // The greatest scale is kept because the flag springs: the value at the last frame
                // alone could miss the peak.
                largest = std::max(largest, flag.worldScale().x);
                const Box drawn = ScreenBox(flag, flag.getComponent<eng::Sprite>()->size);
                EXPECT_FALSE(drawn.overlaps(name)) << "frame " << frame;
                EXPECT_FALSE(drawn.overlaps(bar)) << "frame " << frame;
            }
            // Without this, a flag that never grew would pass the overlap checks above and prove
            // nothing.
            EXPECT_GT(largest, 1.45f) << "the flag of the side to move is enlarged";
        }
    }
}

TEST(MainGameScene, TheResultIsWrittenOnTheResultDialogsRibbonAndThePauseButtonGoes) {
    MainGameFixture f(8);
    ASSERT_TRUE(f.FillTheBoard());
    // The full board leads on to the battle, which is given up to 150 simulated seconds to end.
    ASSERT_TRUE(f.harness().advanceUntil([&] { return f.director().finished(); }, 150));
    f.harness().advance(1.2);
    // Either side may win this match, so the expected dialog and its title are chosen from the
    // real winner instead of being fixed by the test.
    const bool won = f.director().winner() == PlayersSide::PlayerOne;
    Dialog* dialog = f.dialogs().getActiveDialog(won ? DialogTypes::WinDialog : DialogTypes::LooseDialog);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(f.director().hud->pauseButtonGo->activeInHierarchy());
    eng::Node* ribbonText = dialog->_instantiatedGO->find("Panel/Banner/TitleLabel");
    ASSERT_NE(ribbonText, nullptr);
    EXPECT_TRUE(ribbonText->activeInHierarchy());
    const TextType key = won ? TextType::Dialog_GameResult_YouWon : TextType::Dialog_GameResult_YouLoose;
    // The language changes while the dialog is open, so the ribbon must be rewritten and not just
    // filled at the opening. Whichever language was set before, at least one of the two steps is a
    // real change.
    for (Languages language : {Languages::Persian, Languages::English}) {
        LanguageManager::Get().SetCurrentLanguage(language);
        f.harness().advanceFrames(1);
        const std::string expected = LanguageManager::Get().GetLanguageTextText(key);
        // An empty expected text would match an empty label and hide a missing entry.
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(ribbonText->getComponent<eng::Label>()->text, expected);
    }
}

TEST(MainGameScene, SoldiersWearTheirSidesColourAndTheCastlesHealthShowsThroughTheBattle) {
    MainGameFixture f(9);
    eng::Node& root = f.engine().scenes().activeScene()->root();
    // Indexed by the value of PlayersSide, as the loops below cast the index back to find each
    // castle's owner.
    eng::Node* health[2] = {root.find("Battlefield/CastlePlayerOne/CastleHealth"),
                            root.find("Battlefield/CastlePlayerTwo/CastleHealth")};
    ASSERT_NE(health[0], nullptr);
    ASSERT_NE(health[1], nullptr);
    ASSERT_TRUE(f.FillTheBoard());
    EXPECT_FALSE(health[0]->activeInHierarchy()) << "no castle health before the battle";
    ASSERT_TRUE(f.harness().advanceUntil([&] { return f.gameplay().gameState == GameState::InBattle; }, 10));

    const eng::Color blue = eng::Color::fromBytes(0x14, 0x28, 0xA5),
                     red = eng::Color::fromBytes(0xD9, 0x26, 0x26);
    int soldiers = 0;
    // The soldiers are looked at as soon as the battle state is reached, before it has had time to
    // run on.
    for (CharacterScript* script : f.director().battlefield->battle->instantiatedCharacters) {
        ++soldiers;
        eng::Node* mark = script->node().find("TeamMark");
        ASSERT_NE(mark, nullptr);
        const eng::Color c = mark->getComponent<eng::Sprite>()->color;
        const eng::Color expected = script->ownerPlayerSide == PlayersSide::PlayerOne ? blue : red;
        EXPECT_NEAR(c.r, expected.r, 0.01f);
        EXPECT_NEAR(c.g, expected.g, 0.01f);
        EXPECT_NEAR(c.b, expected.b, 0.01f);
    }
    // An empty list would skip the colour checks altogether.
    EXPECT_GT(soldiers, 10);

    // Through the battle the number and the bar follow each castle's health.
    bool hit = false;
    // The limit on the engine's clock ends the loop if no winner comes. The check after the loop
    // then fails, so running out of time cannot pass for a finished battle.
    while (!f.director().finished() && f.engine().clock().time() < 600) {
        f.harness().advance(0.5);
        for (int s = 0; s < 2; ++s) {
            EXPECT_TRUE(health[s]->activeInHierarchy());
            const CastleObject& castle =
                *f.gameplay().GetPlayer(static_cast<PlayersSide>(s))->userProfile.castleObject;
            // Stays true once a castle has been seen damaged. Otherwise bars that stayed full from
            // start to end could satisfy the final comparison.
            hit = hit || castle.currentHealth < castle.totalHealth;
        }
    }
    ASSERT_TRUE(f.director().finished());
    ASSERT_TRUE(hit);
    f.harness().advance(0.6);  // the last refresh's tween ends
    for (int s = 0; s < 2; ++s) {
        const CastleObject& castle =
            *f.gameplay().GetPlayer(static_cast<PlayersSide>(s))->userProfile.castleObject;
        EXPECT_TRUE(health[s]->activeInHierarchy()) << "shown with the result";
        // The number is rounded and never below zero: a health of 37.6 is written as "38" and one
        // of -4 as "0".
        EXPECT_EQ(health[s]->find("Number")->getComponent<eng::Label>()->text,
                  std::to_string(static_cast<int>(std::lround(std::max(0.0f, castle.currentHealth)))));
        // The bar shows the share that is left: 30 of 120 gives 0.25. A last blow that takes the
        // health below zero gives 0, not a negative share.
        EXPECT_NEAR(health[s]->find("Fill")->getComponent<eng::FillSprite>()->fillAmount,
                    std::clamp(castle.currentHealth / castle.totalHealth, 0.0f, 1.0f), 0.001f);
    }
}

TEST(MainGameScene, ThePauseMenuSaysThatTheMatchGoesOnBehindItAndTakesThePauseButtonsPlace) {
    MainGameFixture f(4);
    ASSERT_TRUE(f.WaitForHumanTurn(40));
    f.engine().input().pressBackKey();
    f.harness().advance(0.6);
    Dialog* menu = f.dialogs().getActiveDialog(DialogTypes::InGamePauseMenu);
    ASSERT_NE(menu, nullptr);
    eng::Node* note = menu->_instantiatedGO->find("Panel/MatchGoesOn/Label");
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->activeInHierarchy());
    // Both languages are set with the menu open, so the note has to follow the change in place.
    for (Languages language : {Languages::English, Languages::Persian}) {
        LanguageManager::Get().SetCurrentLanguage(language);
        f.harness().advanceFrames(1);
        const std::string expected =
            LanguageManager::Get().GetLanguageTextText(TextType::Dialog_InGamePauseMenu_MatchGoesOn);
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(note->getComponent<eng::Label>()->text, expected);
    }
    // And it does: the turn timer ran out behind the menu and a line was drawn for the human.
    const int lines = f.gameplay().stats.lines;
    // Longer than a whole turn, which lasts about five seconds: the turn limit test finds the bar
    // at half after 2.5.
    f.harness().advance(6);
    // Greater, not exactly one more, because the computer may already have answered within the
    // same time.
    EXPECT_GT(f.gameplay().stats.lines, lines);
    // The forced line must not have closed the menu.
    EXPECT_NE(f.dialogs().getActiveDialog(DialogTypes::InGamePauseMenu), nullptr);
    // The HUD's pause button makes way for the menu's own emblem and comes back when it closes.
    eng::Node& pauseButton = *f.director().hud->pauseButtonGo;
    // The button's own flag is read, not its state in the hierarchy, so a hidden parent could not
    // be mistaken for the button being put away.
    EXPECT_FALSE(pauseButton.activeSelf());
    f.engine().input().pressBackKey();
    f.harness().advance(0.5);
    EXPECT_EQ(f.dialogs().getActiveDialog(DialogTypes::InGamePauseMenu), nullptr);
    EXPECT_TRUE(pauseButton.activeSelf());
}

}  // namespace dc::test
