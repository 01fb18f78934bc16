// The keyboard and game controllers through the SDL pump: arrows, Enter and Space, the D-pad, the left
// stick and the face buttons become navigation steps and the back key; a held direction repeats; a
// controller plugged in (SDL's virtual joystick) is opened and its buttons reach the game.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "platform/input/SdlInputPump.h"
#include "support/HeadlessHarness.h"
#include "support/VirtualController.h"

namespace {

using eng::Nav;

SDL_Event key(SDL_Keycode code, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event button(Uint8 which, bool down = true) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = which;
    return e;
}

SDL_Event axis(Uint8 which, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = which;
    e.caxis.value = value;
    return e;
}

struct Pump {
    dc::test::HeadlessHarness h;
    eng::SdlInputPump pump{nullptr};
    eng::Input& input = h.engine().input();
    int backs = 0;
    Pump() {
        input.onBackKey.add([this] { ++backs; });
    }
    // The steps that one batch of events makes, as the game reads them in the next frame.
    std::vector<Nav> steps(const std::vector<SDL_Event>& events) {
        for (const SDL_Event& e : events) {
            pump.handle(e, input);
        }
        return frame();
    }
    // The queued input applied as at the start of a frame.
    std::vector<Nav> frame() {
        input.dispatch();
        return input.navThisFrame();
    }
};

TEST(SdlInputPumpNavigation, ArrowsEnterAndSpaceBecomeStepsAndOnlyArrowsRepeat) {
    struct Case {
        SDL_Keycode code;
        bool repeat;
        std::vector<Nav> steps;
    };
    const std::vector<Case> cases = {
        {SDLK_UP, false, {Nav::Up}},
        {SDLK_DOWN, false, {Nav::Down}},
        {SDLK_LEFT, false, {Nav::Left}},
        {SDLK_RIGHT, false, {Nav::Right}},
        {SDLK_RIGHT, true, {Nav::Right}},
        {SDLK_RETURN, false, {Nav::Confirm}},
        {SDLK_KP_ENTER, false, {Nav::Confirm}},
        {SDLK_SPACE, false, {Nav::Confirm}},
        {SDLK_RETURN, true, {}},
        {SDLK_a, false, {}},
    };
    for (const Case& c : cases) {
        Pump p;
        EXPECT_EQ(p.steps({key(c.code, c.repeat)}), c.steps)
            << SDL_GetKeyName(c.code) << " repeat " << c.repeat;
        EXPECT_EQ(p.backs, 0);
    }
}

TEST(SdlInputPumpNavigation, AFocusedTextFieldKeepsItsEditingKeysButUpAndDownStillStep) {
    Pump p;
    p.input.setTextInputWanted(true);
    p.pump(p.input);  // text input on
    const std::vector<Nav> steps = p.steps(
        {key(SDLK_LEFT), key(SDLK_RIGHT), key(SDLK_RETURN), key(SDLK_SPACE), key(SDLK_UP), key(SDLK_DOWN)});
    EXPECT_EQ(steps, (std::vector<Nav>{Nav::Up, Nav::Down}));
    EXPECT_EQ(p.input.keysThisFrame(),
              (std::vector<eng::Key>{eng::Key::Left, eng::Key::Right, eng::Key::Enter}));
    p.input.setTextInputWanted(false);
    p.pump(p.input);
}

TEST(SdlInputPumpNavigation, ControllerButtonsStepConfirmAndGoBack) {
    struct Case {
        Uint8 button;
        std::vector<Nav> steps;
        int backs;
    };
    const std::vector<Case> cases = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, {Nav::Up}, 0},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, {Nav::Down}, 0},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, {Nav::Left}, 0},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, {Nav::Right}, 0},
        {SDL_CONTROLLER_BUTTON_A, {Nav::Confirm}, 0},
        {SDL_CONTROLLER_BUTTON_B, {}, 1},
        {SDL_CONTROLLER_BUTTON_BACK, {}, 1},
        {SDL_CONTROLLER_BUTTON_START, {}, 1},
        {SDL_CONTROLLER_BUTTON_X, {}, 0},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, {}, 0},
    };
    for (const Case& c : cases) {
        Pump p;
        EXPECT_EQ(p.steps({button(c.button), button(c.button, false)}), c.steps) << int(c.button);
        EXPECT_EQ(p.backs, c.backs) << int(c.button);
    }
}

TEST(SdlInputPumpNavigation, AHeldDirectionRepeatsAfterADelayUntilReleased) {
    Pump p;
    EXPECT_EQ(p.steps({button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)}), std::vector<Nav>{Nav::Right});
    const uint64_t t0 = 10'000;
    p.pump.repeatHeld(p.input, t0);
    p.pump.repeatHeld(p.input, t0 + eng::SdlInputPump::kRepeatDelayMs - 1);
    EXPECT_TRUE(p.frame().empty());
    p.pump.repeatHeld(p.input, t0 + eng::SdlInputPump::kRepeatDelayMs);
    EXPECT_EQ(p.frame(), std::vector<Nav>{Nav::Right});
    p.pump.repeatHeld(p.input, t0 + eng::SdlInputPump::kRepeatDelayMs + 1);
    EXPECT_TRUE(p.frame().empty());
    p.pump.repeatHeld(p.input, t0 + eng::SdlInputPump::kRepeatDelayMs + eng::SdlInputPump::kRepeatIntervalMs);
    EXPECT_EQ(p.frame(), std::vector<Nav>{Nav::Right});
    // Another button's release does not stop it; its own does.
    EXPECT_TRUE(p.steps({button(SDL_CONTROLLER_BUTTON_DPAD_UP, false)}).empty());
    p.pump.repeatHeld(p.input, t0 + 5000);
    EXPECT_EQ(p.frame(), std::vector<Nav>{Nav::Right});
    EXPECT_TRUE(p.steps({button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false)}).empty());
    p.pump.repeatHeld(p.input, t0 + 10000);
    EXPECT_TRUE(p.frame().empty());
}

TEST(SdlInputPumpNavigation, TheLeftStickStepsPastItsDeadZoneOncePerLean) {
    Pump p;
    const Sint16 small = eng::SdlInputPump::kStickRelease - 1, far = eng::SdlInputPump::kStickPress + 1;
    EXPECT_TRUE(p.steps({axis(SDL_CONTROLLER_AXIS_LEFTX, small)}).empty());
    EXPECT_EQ(p.steps({axis(SDL_CONTROLLER_AXIS_LEFTX, far)}), std::vector<Nav>{Nav::Right});
    // Leaning on (or a little back, above the release point) is the same lean.
    EXPECT_TRUE(p.steps({axis(SDL_CONTROLLER_AXIS_LEFTX, 32767),
                         axis(SDL_CONTROLLER_AXIS_LEFTX, eng::SdlInputPump::kStickRelease + 1)})
                    .empty());
    EXPECT_TRUE(p.steps({axis(SDL_CONTROLLER_AXIS_LEFTX, 0)}).empty());
    EXPECT_EQ(p.steps({axis(SDL_CONTROLLER_AXIS_LEFTX, far)}), std::vector<Nav>{Nav::Right});
    // The stronger axis decides; up is negative.
    EXPECT_EQ(p.steps({axis(SDL_CONTROLLER_AXIS_LEFTX, 0), axis(SDL_CONTROLLER_AXIS_LEFTY, -32768)}),
              std::vector<Nav>{Nav::Up});
    EXPECT_TRUE(p.steps({axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767)}).empty());  // the other stick is not used
    // Back in the middle the repeat stops.
    EXPECT_TRUE(p.steps({axis(SDL_CONTROLLER_AXIS_LEFTY, 0)}).empty());
    p.pump.repeatHeld(p.input, 1);
    p.pump.repeatHeld(p.input, 100'000);
    EXPECT_TRUE(p.frame().empty());
}

// Through SDL itself: a virtual game controller plugged in, pressed and pulled out again.
TEST(SdlInputPumpNavigation, AVirtualControllerIsOpenedWhenPluggedInAndItsButtonsReachTheGame) {
    Pump p;
    dc::test::VirtualController pad("Test pad");
    ASSERT_TRUE(pad.attached()) << SDL_GetError();
    p.pump(p.input);
    EXPECT_EQ(p.pump.controllerCount(), 1u);
    auto press = [&](SDL_GameControllerButton b) {
        pad.setButton(b, true);
        p.pump(p.input);
        pad.setButton(b, false);
        p.pump(p.input);
        return p.frame();
    };
    EXPECT_EQ(press(SDL_CONTROLLER_BUTTON_DPAD_DOWN), std::vector<Nav>{Nav::Down});
    EXPECT_EQ(press(SDL_CONTROLLER_BUTTON_A), std::vector<Nav>{Nav::Confirm});
    EXPECT_TRUE(press(SDL_CONTROLLER_BUTTON_B).empty());
    EXPECT_EQ(p.backs, 1);
    pad.setAxis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    p.pump(p.input);
    EXPECT_EQ(p.frame(), std::vector<Nav>{Nav::Left});
    ASSERT_TRUE(pad.unplug()) << SDL_GetError();
    p.pump(p.input);
    EXPECT_EQ(p.pump.controllerCount(), 0u);
}

}  // namespace
