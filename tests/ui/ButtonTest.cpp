// Buttons: looks for normal, pressed and disabled, and clicks from taps.
#include <gtest/gtest.h>

#include "platform/input/TapArea.h"
#include "platform/render/Canvas.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "support/HeadlessHarness.h"

namespace {

// Drives one button on a canvas through the engine's pointer input and checks its state, its
// sprite's look and its click count. Each test builds its own scene, and the constructor runs one
// frame before any input arrives. press() and release() hand the input a pointer event and then
// run a frame, so the checks after them see the engine's reaction. The click listener captures
// this, so the scene has to stay where it was built.
struct ButtonScene {
    dc::test::HeadlessHarness h;
    eng::Sprite* sprite = nullptr;
    eng::Button* button = nullptr;
    int clicks = 0;

    ButtonScene() {
        eng::Node& canvas = h.root().createChild("Canvas");
        canvas.addComponent<eng::Canvas>();
        eng::Node& n = canvas.createChild("Play");
        n.setLocalPosition({640, 600, 0});
        sprite = &n.addComponent<eng::Sprite>();
        sprite->picture = "UI/play";
        sprite->size = {200, 80};
        button = &n.addComponent<eng::Button>();
        button->pressed.picture = "UI/play_down";
        button->onClick.add([this] { ++clicks; });
        h.advanceFrames(1);
    }
    void press(eng::Vec2 at) {
        h.engine().input().pointerDown(0, at);
        h.advanceFrames(1);
    }
    void release(eng::Vec2 at) {
        h.engine().input().pointerUp(0, at);
        h.advanceFrames(1);
    }
};

TEST(Button, GetsATapAreaOfItsSpritesSize) {
    ButtonScene s;
    // The scene adds no tap area itself: the button has to supply one by the end of the first
    // frame and take its 200 by 80 from the sprite.
    eng::TapArea* area = s.button->node().getComponent<eng::TapArea>();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->size, (eng::Vec2{200, 80}));
}

TEST(Button, ShowsThePressedLookWhileHeldAndClicksOnceOnRelease) {
    ButtonScene s;
    // With the node at (640, 600) this point lies 10 off the centre both ways, well inside the 200
    // by 80 button.
    s.press({650, 610});
    EXPECT_EQ(s.button->state(), eng::Button::State::Pressed);
    EXPECT_EQ(s.sprite->picture, "UI/play_down");
    EXPECT_EQ(s.sprite->color, s.button->pressed.color);
    EXPECT_FLOAT_EQ(s.button->node().localScale().x, s.button->pressed.scale);
    EXPECT_EQ(s.clicks, 0);
    s.release({650, 610});
    EXPECT_EQ(s.clicks, 1);
    s.h.advanceFrames(1);
    EXPECT_EQ(s.button->state(), eng::Button::State::Normal);
    EXPECT_EQ(s.sprite->picture, "UI/play");
    EXPECT_FLOAT_EQ(s.button->node().localScale().x, 1);
}

TEST(Button, DoesNotClickWhenTheFingerSlidesOffBeforeLifting) {
    ButtonScene s;
    s.press({650, 610});
    // The finger is still down here; leaving the button alone already takes the pressed look away.
    s.h.engine().input().pointerMove(0, {100, 100});
    s.h.advanceFrames(1);
    EXPECT_EQ(s.button->state(), eng::Button::State::Normal);
    s.release({100, 100});
    EXPECT_EQ(s.clicks, 0);
}

TEST(Button, IgnoresTapsAndShowsTheDisabledLookWhileNotInteractable) {
    ButtonScene s;
    s.button->setInteractable(false);
    s.h.advanceFrames(1);
    EXPECT_EQ(s.button->state(), eng::Button::State::Disabled);
    EXPECT_EQ(s.sprite->color, s.button->disabled.color);
    s.press({650, 610});
    EXPECT_EQ(s.button->state(), eng::Button::State::Disabled);
    s.release({650, 610});
    // A click from code obeys the same switch as a tap: this one adds nothing, while the same call
    // after setInteractable(true) counts.
    s.button->click();
    EXPECT_EQ(s.clicks, 0);
    s.button->setInteractable(true);
    s.h.advanceFrames(1);
    EXPECT_EQ(s.sprite->color, s.button->normal.color);
    s.button->click();
    EXPECT_EQ(s.clicks, 1);
}

TEST(Button, DoesNotClickWhileItsNodeIsHidden) {
    ButtonScene s;
    // No frame runs between hiding and the press, so the button has to be out of reach in the very
    // frame that handles the tap.
    s.button->node().setActive(false);
    s.press({650, 610});
    s.release({650, 610});
    EXPECT_EQ(s.clicks, 0);
}

}  // namespace
