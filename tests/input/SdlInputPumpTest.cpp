// SDL events reach the engine's input: pointers, the back key, focus, pause, quit and text.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

#include "platform/input/SdlInputPump.h"
#include "support/HeadlessHarness.h"

namespace {

// Each test hands hand-built SDL events straight to the pump and then reads what the engine's
// input made of them, so no window and no real device take part. Every test sets up its own
// harness and pump, which keeps pointers and pause state from leaking between tests. Results are
// read only after a frame or a dispatch has run, because input is looked at frame by frame.
SDL_Event key(SDL_Keycode code, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = code;
    // SDL marks the events it sends while a key is held down with a non-zero repeat, and a test
    // asks for one of those with true.
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// All window events share one SDL type, and the kind sits in the second field, so both must be
// set.
SDL_Event window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

TEST(SdlInputPump, TurnsEscapeAndTheAndroidBackKeyIntoTheBackKeyOncePerPress) {
    dc::test::HeadlessHarness h;
    eng::SdlInputPump pump(nullptr);
    eng::Input& input = h.engine().input();
    int backs = 0;
    input.onBackKey.add([&] { ++backs; });
    pump.handle(key(SDLK_ESCAPE), input);
    // The held key must not count again: three key events go in and two back presses come out.
    pump.handle(key(SDLK_ESCAPE, true), input);
    pump.handle(key(SDLK_AC_BACK), input);
    h.advanceFrames(1);
    EXPECT_EQ(backs, 2);
}

TEST(SdlInputPump, PassesFocusPauseAndQuitOnToTheListeners) {
    dc::test::HeadlessHarness h;
    eng::SdlInputPump pump(nullptr);
    eng::Input& input = h.engine().input();
    std::vector<std::string> seen;
    // All three listeners write into one list, so the test checks the order across the kinds of
    // event as well as each kind.
    input.onFocusChanged.add([&](bool f) { seen.push_back(f ? "focus" : "blur"); });
    input.onPauseChanged.add([&](bool p) { seen.push_back(p ? "pause" : "resume"); });
    input.onQuit.add([&] { seen.push_back("quit"); });
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_Event background{};
    background.type = SDL_APP_WILLENTERBACKGROUND;
    SDL_Event foreground{};
    foreground.type = SDL_APP_DIDENTERFOREGROUND;
    // Eight events give seven entries. The second RESTORED finds the game already resumed and adds
    // nothing, while background and foreground pause and resume it once more.
    for (const SDL_Event& e : {window(SDL_WINDOWEVENT_FOCUS_LOST), window(SDL_WINDOWEVENT_MINIMIZED),
                               window(SDL_WINDOWEVENT_RESTORED), window(SDL_WINDOWEVENT_RESTORED),
                               window(SDL_WINDOWEVENT_FOCUS_GAINED), background, foreground, quit}) {
        pump.handle(e, input);
    }
    h.advanceFrames(1);
    EXPECT_EQ(seen,
              (std::vector<std::string>{"blur", "pause", "resume", "focus", "pause", "resume", "quit"}));
    // Quit is both announced to listeners and kept as a flag that can be asked for later.
    EXPECT_TRUE(input.quitRequested());
}

TEST(SdlInputPump, MakesTheMouseAPointerAndSkipsMouseEventsMadeFromFingers) {
    dc::test::HeadlessHarness h;
    eng::SdlInputPump pump(nullptr);
    eng::Input& input = h.engine().input();
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 100;
    down.button.y = 200;
    // The copy differs only in its source and its x, so a pump that let it through would show a
    // second pointer or one at 999 instead of 100.
    SDL_Event fake = down;
    fake.button.which = SDL_TOUCH_MOUSEID;
    fake.button.x = 999;
    pump.handle(down, input);
    pump.handle(fake, input);
    h.advanceFrames(1);
    ASSERT_EQ(input.pointers().size(), 1u);
    EXPECT_EQ(input.pointers()[0].id, eng::SdlInputPump::kMousePointer);
    EXPECT_EQ(input.pointers()[0].position, (eng::Vec2{100, 200}));
}

TEST(SdlInputPump, TurnsTheMouseWheelIntoNotchesTowardsTheStartOfAList) {
    // The expected y keeps SDL's sign and the expected x is turned round: 1.5 to the right becomes
    // -1.5. A flipped direction reverses the sign again, so y 1 becomes -1.
    struct Case {
        float x, y;
        Uint32 direction;
        Uint32 which;
        eng::Vec2 notches;
    };
    const Case cases[] = {
        {0, 1, SDL_MOUSEWHEEL_NORMAL, 0, {0, 1}},         // away from the user: up the list
        {0, -2, SDL_MOUSEWHEEL_NORMAL, 0, {0, -2}},       // two notches towards the user
        {1.5f, 0, SDL_MOUSEWHEEL_NORMAL, 0, {-1.5f, 0}},  // a touchpad to the right: on along the list
        {0, 1, SDL_MOUSEWHEEL_FLIPPED, 0, {0, -1}},       // "natural" scrolling reports it the other way
        {0, 1, SDL_MOUSEWHEEL_NORMAL, SDL_TOUCH_MOUSEID, {0, 0}},  // made up from fingers: skipped
    };
    for (const Case& c : cases) {
        dc::test::HeadlessHarness h;
        eng::SdlInputPump pump(nullptr);
        eng::Input& input = h.engine().input();
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.which = c.which;
        // Only the precise fields are filled and the whole-number ones stay 0, so the 1.5 can come
        // from nowhere else.
        e.wheel.preciseX = c.x;
        e.wheel.preciseY = c.y;
        e.wheel.direction = c.direction;
        pump.handle(e, input);
        // Dispatching by hand instead of running a frame gives exact control: the first call shows
        // the turn, and the second, with no new event, must clear it.
        input.dispatch();
        EXPECT_EQ(input.wheelThisFrame(), c.notches) << c.x << ", " << c.y;
        input.dispatch();
        EXPECT_EQ(input.wheelThisFrame(), eng::Vec2{}) << "a turn lasts one frame";
    }
}

TEST(SdlInputPump, PlacesFingersOnTheLogicalScreenAndGivesEachItsOwnPointer) {
    dc::test::HeadlessHarness h;
    eng::SdlInputPump pump(nullptr);
    eng::Input& input = h.engine().input();
    SDL_Event a{};
    a.type = SDL_FINGERDOWN;
    a.tfinger.fingerId = 77;
    // SDL gives finger positions as fractions from 0 to 1. On the 1280 by 720 screen they are
    // scaled to the last pixel: 0.5 * 1279 = 639.5 and 0.25 * 719 = 179.75.
    a.tfinger.x = 0.5f;
    a.tfinger.y = 0.25f;
    SDL_Event b = a;
    b.tfinger.fingerId = 78;
    // The far corner is the edge case: 1 must land on 1279, still on the screen, and not on 1280.
    b.tfinger.x = 1;
    b.tfinger.y = 1;
    pump.handle(a, input);
    pump.handle(b, input);
    h.advanceFrames(1);
    ASSERT_EQ(input.pointers().size(), 2u);
    EXPECT_NE(input.pointers()[0].id, input.pointers()[1].id);
    EXPECT_NEAR(input.pointers()[0].position.x, 639.5f, 0.01);
    EXPECT_NEAR(input.pointers()[0].position.y, 179.75f, 0.01);
    EXPECT_NEAR(input.pointers()[1].position.x, 1279, 0.01);
    // Copying the first event keeps finger 77, which is what ties the release to the first
    // pointer. The lifted pointer stays in the list for that frame, flagged as released.
    SDL_Event up = a;
    up.type = SDL_FINGERUP;
    pump.handle(up, input);
    h.advanceFrames(1);
    EXPECT_TRUE(input.pointers()[0].releasedThisFrame);
}

TEST(SdlInputPump, DeliversCommittedTextCompositionAndEditingKeysOnlyWhileTextIsWanted) {
    dc::test::HeadlessHarness h;
    eng::SdlInputPump pump(nullptr);
    eng::Input& input = h.engine().input();
    pump.handle(key(SDLK_BACKSPACE), input);  // no text input focused: ignored
    h.advanceFrames(1);
    EXPECT_TRUE(input.keysThisFrame().empty());

    // The wish must come before the pump runs, and the pump before the text events, since the keys
    // are dropped while no text is wanted.
    input.setTextInputWanted(true);
    pump(input);  // switches SDL text input on
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "\xD9\xBE");  // peh
    SDL_Event edit{};
    edit.type = SDL_TEXTEDITING;
    std::strcpy(edit.edit.text, "ka");
    pump.handle(text, input);
    pump.handle(edit, input);
    // These keys follow the unfinished "ka", so their edits carry true for composing, while the
    // committed letter before them does not.
    pump.handle(key(SDLK_BACKSPACE), input);
    pump.handle(key(SDLK_RETURN), input);
    h.advanceFrames(1);
    EXPECT_EQ(input.composition(), "ka");
    EXPECT_EQ(input.keysThisFrame(), (std::vector<eng::Key>{eng::Key::Backspace, eng::Key::Enter}));
    // In the order they came; the keys came while the input method composed.
    EXPECT_EQ(input.editsThisFrame(),
              (std::vector<eng::TextEdit>{
                  {"\xD9\xBE"}, {{}, eng::Key::Backspace, true}, {{}, eng::Key::Enter, true}}));
    // Edits belong to one frame, so a frame without events leaves the list empty.
    h.advanceFrames(1);
    EXPECT_TRUE(input.editsThisFrame().empty());
    EXPECT_EQ(input.composition(), "ka");  // a composition lasts until it is committed or changed
}

}  // namespace
