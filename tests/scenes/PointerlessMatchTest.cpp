// A whole match played without a pointer, through SDL: a virtual controller plugged into SDL, or the
// keyboard's keys as SDL events, press Play in the real main menu, walk the board's cursor and draw
// lines until the match is over, and take the result dialog's button back to the menu.
#include <gtest/gtest.h>

#include <SDL.h>

#include "MainMenuFixture.h"
#include "match/GameplayManager.h"
#include "platform/input/SdlInputPump.h"
#include "support/VirtualController.h"
#include "ui/Dialog.h"

namespace dc::test {
namespace {

// A virtual controller attached to SDL for the life of the test; its presses reach the engine through
// the real SDL pump.
class VirtualPad {
public:
    explicit VirtualPad(MainMenuFixture& f) : f_(f), pad_("Match pad") {
        f_.harness().advanceFrames(1);  // plugged in: the pump opens it
    }
    ~VirtualPad() {
        pad_.unplug();
        f_.harness().advanceFrames(1);
    }
    bool plugged() const { return pad_.attached(); }
    void press(SDL_GameControllerButton button) {
        pad_.setButton(button, true);
        f_.harness().advanceFrames(1);
        pad_.setButton(button, false);
        f_.harness().advanceFrames(1);
    }

private:
    MainMenuFixture& f_;
    VirtualController pad_;
};

// The keyboard's keys for the pad's buttons, queued as SDL key events.
class Keyboard {
public:
    explicit Keyboard(MainMenuFixture& f) : f_(f) {}
    bool plugged() const { return true; }
    void press(SDL_GameControllerButton button) {
        const SDL_Keycode key = button == SDL_CONTROLLER_BUTTON_A            ? SDLK_RETURN
                                : button == SDL_CONTROLLER_BUTTON_DPAD_DOWN  ? SDLK_DOWN
                                : button == SDL_CONTROLLER_BUTTON_DPAD_RIGHT ? SDLK_RIGHT
                                                                             : SDLK_UNKNOWN;
        push(SDL_KEYDOWN, key);
        f_.harness().advanceFrames(1);
        push(SDL_KEYUP, key);
        f_.harness().advanceFrames(1);
    }

private:
    static void push(Uint32 type, SDL_Keycode key) {
        SDL_Event event{};
        event.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = key;
        event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        SDL_PushEvent(&event);
    }
    MainMenuFixture& f_;
};

template <typename Device>
class PointerlessMatch : public ::testing::Test {};
using Devices = ::testing::Types<VirtualPad, Keyboard>;
TYPED_TEST_SUITE(PointerlessMatch, Devices);

TYPED_TEST(PointerlessMatch, PlayFromTheMenuDrawLinesToTheEndAndComeBackToTheMenu) {
    MainMenuFixture f("update UserProfile set totalPlayedCount = 1, nickname = 'Keys'");
    f.engine().setInputPump(eng::SdlInputPump(nullptr));
    f.harness().advance(1.0);
    TypeParam pad(f);
    ASSERT_TRUE(pad.plugged()) << SDL_GetError();

    pad.press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);  // the first step shows the focus on Play
    pad.press(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(f.reaches(SearchScene::kName, 3));
    ASSERT_TRUE(f.reaches(MainGameScene::kName, 30));

    // Lines drawn by A (Enter) on the cursor's line; a step right after each one finds a free line.
    // The match's own clock ends it in any case (a turn that runs out is drawn for the player), so the
    // pad must have drawn lines itself.
    const GameplayManager& gameplay = *GameplayManager::instance;
    int drawnByPad = 0;
    bool over = false;
    for (int frame = 0; frame < 60 * 600 && !over; ++frame) {
        over = f.dialogs().getActiveDialog(DialogTypes::WinDialog) != nullptr ||
               f.dialogs().getActiveDialog(DialogTypes::LooseDialog) != nullptr;
        const bool padsTurn = gameplay.gameState == GameState::BoardPlay &&
                              gameplay.GetCurrentPlayerSide() == PlayersSide::PlayerOne &&
                              f.dialogs().getActiveDialogs().empty();
        if (!padsTurn) {
            f.harness().advanceFrames(1);
            continue;
        }
        const int before = gameplay.stats.lines;
        pad.press(SDL_CONTROLLER_BUTTON_A);
        drawnByPad += gameplay.stats.lines > before;
        pad.press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    }
    ASSERT_TRUE(over) << "the match did not end";
    EXPECT_GT(drawnByPad, 3) << "no line was drawn by the device";

    f.harness().advance(2.0);  // the result dialog's entrance
    pad.press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_TRUE(f.reaches(MainMenuScene::kName, 10));
}

}  // namespace
}  // namespace dc::test
