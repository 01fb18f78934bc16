// Frames that change nothing cost nothing: a still scene is drawn once, every kind of visible change
// draws again (and only while it lasts), and a window without focus draws at most ten frames a second.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "OffscreenScene.h"
#include "platform/core/Routine.h"
#include "platform/render/Animator.h"
#include "platform/render/FillSprite.h"
#include "platform/render/Label.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Engine.h"

namespace {

using dc::test::OffscreenScene;

// A small scene with one of everything the renderer draws; `helper` starts tweens and routines.
struct Still {
    // Members are built in the order they are declared, so scene has to stay first: the canvas,
    // the camera and each make call below already use it. The references point at nodes and
    // components in the scene's tree; once a case destroys a node, the reference to its component
    // must not be used again.
    OffscreenScene scene;
    eng::Node& canvas = scene.addCanvas();
    eng::Node& camera = scene.addCamera();
    eng::Sprite& sprite = make<eng::Sprite>(canvas, "Sprite", {200, 200, 0});
    eng::FillSprite& fill = make<eng::FillSprite>(canvas, "Fill", {500, 200, 0});
    eng::Label& label = make<eng::Label>(canvas, "Label", {640, 500, 0});
    // Placed and sized like the others but switched off in the constructor, so that one case has
    // something to show.
    eng::Sprite& hidden = make<eng::Sprite>(canvas, "Hidden", {900, 200, 0});
    // Ground and Sparks hang from the root, not the canvas, so they are seen through the camera
    // and measured in world units: 3 x 3 here against 80 x 80 for the canvas sprites.
    eng::Sprite& ground = make<eng::Sprite>(scene.root(), "Ground", {0, 0, 0});
    eng::ParticleSystem& sparks = make<eng::ParticleSystem>(scene.root(), "Sparks", {2, 0, 0});
    eng::Component& helper = scene.root().createChild("Helper").addComponent<eng::Component>();

    Still() {
        // Sprites are centred on their position, so the one at (200, 200) covers 160 to 240 both
        // ways, which is the square the still-scene test counts.
        sprite.size = fill.size = hidden.size = {80, 80};
        sprite.color = eng::Color(1, 0.5f, 0);
        fill.fillAmount = 0.5f;
        label.text = "Dots";
        label.color = eng::Color::white();
        hidden.node().setActive(false);
        ground.size = {3, 3};
        sparks.burstCount = 12;
        // Equal limits give each spark the same 0.3 seconds, so the time at which a burst is over
        // is known.
        sparks.lifetimeMin = sparks.lifetimeMax = 0.3f;
    }

    // The member initialisers above call this while the object is still being built. That works
    // because it touches nothing but its arguments, and the parents passed in are declared
    // earlier.
    template <class T>
    T& make(eng::Node& parent, const std::string& name, eng::Vec3 at) {
        eng::Node& n = parent.createChild(name);
        n.setLocalPosition(at);
        return n.addComponent<T>();
    }
    // A running total since the renderer was made, so tests that start in mid-scene compare
    // differences.
    unsigned long presented() { return scene.renderer().presentedFrames(); }
};

// The first draw is presented and the next 30 are counted as unchanged instead, so the two
// counters together account for all 31. At the end more than 6000 of the sprite's 80 x 80 = 6400
// pixels must still be bright, which fails if a skipped frame clears the target.
TEST(SdlRendererRedraw, AStillSceneIsDrawnOnceAndThenNotAgain) {
    Still s;
    s.scene.draw();
    EXPECT_EQ(s.presented(), 1u);
    for (int i = 0; i < 30; ++i)
        s.scene.draw();
    EXPECT_EQ(s.presented(), 1u);
    EXPECT_EQ(s.scene.renderer().unchangedFrames(), 30u);
    // What it shows stays: the last picture is still the one on show.
    EXPECT_GT(s.scene.countBright(160, 160, 80, 80), 6000);
}

// A change is applied to a scene that has already come to rest. The name appears in failure
// messages and, for the parameterised test, in the test's own name, so names in that list must
// differ.
struct Change {
    const char* name;
    std::function<void(Still&)> apply;
};

// Holds no state: the test body builds a new Still for each parameter, so one change can't leak
// into the next.
class SdlRendererRedrawOnce : public ::testing::TestWithParam<Change> {};

// One frame is on show before the change. Two draws later the total must be 2, or 3 when the
// change needs a second frame to take effect, and ten more draws must add nothing.
TEST_P(SdlRendererRedrawOnce, AOneOffChangeDrawsOneFrameAndThenNothing) {
    Still s;
    s.scene.draw();
    s.scene.draw();
    // Without a scene at rest here, the counts below could come from something other than the
    // change.
    ASSERT_EQ(s.presented(), 1u);
    GetParam().apply(s);
    s.scene.draw();
    s.scene.draw();  // a removal takes effect at the end of the frame it was asked in
    const unsigned long after = s.presented();
    EXPECT_GE(after, 2u) << GetParam().name << " was not drawn";
    EXPECT_LE(after, 3u);
    for (int i = 0; i < 10; ++i)
        s.scene.draw();
    EXPECT_EQ(s.presented(), after) << GetParam().name << " keeps drawing";
}

INSTANTIATE_TEST_SUITE_P(
    EveryKindOfChange, SdlRendererRedrawOnce,
    ::testing::Values(Change{"a moved node",
                             [](Still& s) {
                                 s.sprite.node().setLocalPosition({210, 200, 0});
                             }},
                      Change{"a scaled node",
                             [](Still& s) {
                                 s.sprite.node().setLocalScale({1.5f, 1.5f, 1});
                             }},
                      Change{"a turned node",
                             [](Still& s) {
                                 s.sprite.node().setLocalEulerAngles({0, 0, 30});
                             }},
                      Change{"a hidden node", [](Still& s) { s.sprite.node().setActive(false); }},
                      Change{"a shown node", [](Still& s) { s.hidden.node().setActive(true); }},
                      Change{"a disabled sprite", [](Still& s) { s.sprite.setEnabled(false); }},
                      Change{"a tint", [](Still& s) { s.sprite.color = eng::Color(0, 0, 1); }},
                      Change{"a fade", [](Still& s) { s.sprite.color.a = 0.5f; }},
                      Change{"another picture", [](Still& s) { s.sprite.picture = "Fixtures/none"; }},
                      Change{"a fill", [](Still& s) { s.fill.fillAmount = 0.75f; }},
                      Change{"a new text", [](Still& s) { s.label.text = "Castles"; }},
                      Change{"a text colour", [](Still& s) { s.label.color = eng::Color(1, 1, 0); }},
                      Change{"an added node",
                             [](Still& s) {
                                 // The sprite is created and sized between two draws, so the next
                                 // frame meets it complete.
                                 s.make<eng::Sprite>(s.canvas, "New", {300, 600, 0}).size = {20, 20};
                             }},
                      Change{"a removed node", [](Still& s) { s.sprite.node().destroy(); }},
                      Change{"a moved camera",
                             [](Still& s) {
                                 // Ground is the sprite that shows this move, as canvas positions
                                 // do not depend on the camera.
                                 s.camera.setLocalPosition({1, 0, 0});
                             }},
                      Change{"a moved world sprite",
                             [](Still& s) {
                                 s.ground.node().setLocalPosition({0, 0, 1});
                             }}),
    [](const ::testing::TestParamInfo<Change>& info) {
        // Test names may hold only letters, digits and underscores, so "a moved node" becomes
        // "a_moved_node". The cast matters because isalnum is undefined for negative char values.
        std::string name;
        for (const char* c = info.param.name; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

// Changes that last: every frame of them is drawn, and drawing stops when they end.
TEST(SdlRendererRedraw, TweensRoutinesAnimationsAndParticlesDrawEveryFrameWhileTheyRun) {
    // Start only sets the change going; the frames drawn afterwards carry it on.
    struct Lasting {
        const char* name;
        std::function<void(Still&)> start;
    };
    const Lasting cases[] = {
        {"a tween",
         [](Still& s) {
             // Half a second is 30 frames at sixty a second, so the 15 frames drawn below all fall
             // inside the move.
             s.helper.moveTo(s.sprite.node(), {400, 200, 0}, 0.5f);
         }},
        {"a routine",
         [](Still& s) {
             // The sprite is passed as a parameter and not captured: the lambda object is gone
             // once this statement ends, while the coroutine keeps its own copy of its parameters
             // for the later steps.
             s.helper.startRoutine([](eng::Sprite* sprite) -> eng::Routine {
                 for (int i = 0; i < 30; ++i) {
                     // Alpha goes from 1 down to 1 - 29 / 60, about 0.52, so each step differs
                     // from the last and the sprite stays visible.
                     sprite->color.a = 1 - i / 60.0f;
                     co_await eng::WaitSeconds{1.0 / 60.0};
                 }
             }(&s.sprite));
         }},
        {"an animation",
         [](Still& s) {
             auto& animator = s.sprite.node().addComponent<eng::Animator>();
             eng::AnimatorState move{.name = "Move"};
             // The first key equals the sprite's resting place, so the animation starts without a
             // jump and moves 60 pixels in half a second.
             move.tracks.push_back(
                 {"", eng::AnimatedProperty::Position, {{0, {200, 200, 0}}, {0.5f, {260, 200, 0}}}});
             animator.states.push_back(move);
             animator.play("Move");
         }},
        {"particles", [](Still& s) { s.sparks.play(); }},
    };
    // Each case gets its own Still, so no earlier motion is left running. The longest changes last
    // about half a second, so a further 1.5 seconds is well past the end of them all.
    for (const Lasting& c : cases) {
        SCOPED_TRACE(c.name);
        Still s;
        s.scene.draw();
        c.start(s);
        for (int i = 0; i < 15; ++i)
            s.scene.draw();
        // One frame before the start and 15 after it make 16 at best; 14 leaves room for two at
        // the start that show nothing new.
        EXPECT_GE(s.presented(), 14u) << "frames of the change left out";
        s.scene.harness().advance(1.5);  // long after it ended
        const unsigned long ended = s.presented();
        for (int i = 0; i < 10; ++i)
            s.scene.draw();
        EXPECT_EQ(s.presented(), ended);
    }
}

// At ten frames a second, the 120 unfocused draws should present about 20. The range from 18 to 21
// allows for where the two seconds begin and end within the renderer's interval.
TEST(SdlRendererRedraw, AWindowWithoutFocusDrawsAtMostTenFramesASecond) {
    Still s;
    eng::Engine& engine = s.scene.harness().engine();
    // The test draws 153 frames in all, about 2.6 seconds, so a ten-second move is still under way
    // at the last check.
    s.helper.moveTo(s.sprite.node(), {1200, 200, 0}, 10);  // something new on every frame
    s.scene.draw();
    engine.input().setFocus(false);
    // The frame that first sees the lost focus is drawn before the count starts, so it can't blur
    // the rate. The same is done below when focus returns.
    s.scene.draw();
    const unsigned long before = s.presented();
    for (int i = 0; i < 120; ++i)  // two seconds
        s.scene.draw();
    EXPECT_GE(s.presented() - before, 18u);
    EXPECT_LE(s.presented() - before, 21u);
    engine.input().setFocus(true);
    s.scene.draw();
    const unsigned long focused = s.presented();
    for (int i = 0; i < 30; ++i)
        s.scene.draw();
    EXPECT_EQ(s.presented() - focused, 30u) << "with focus every changed frame is drawn";
}

// Ambient motion alone (the play button's endless breathing) is drawn thirty times a second; whatever
// else changes on the screen, input, or a tween on its way draws every frame again.
TEST(SdlRendererRedraw, AnEndlessPulseAloneDrawsThirtyFramesASecondAndAnythingElseEveryFrame) {
    struct Case {
        const char* name;
        std::function<void(Still&, int frame)> alongside;  // called before each frame
        unsigned long drawn;                               // frames drawn in one second
        unsigned long ambient;                             // of them, frames of ambient motion only
    };
    // Each case draws 60 frames. The pulse alone presents 30, all counted as ambient; with company
    // all 60 are presented and none may count as ambient.
    const Case cases[] = {
        {"the pulse alone", [](Still&, int) {}, 30, 30},
        {"a node moved by its own code",
         [](Still& s, int i) {
             // The label rests at x = 640, so starting from 641 makes the very first frame a
             // change too.
             s.label.node().setLocalPosition({641.0f + i, 500, 0});
         },
         60, 0},
        {"a finger held on the screen",
         [](Still& s, int i) {
             // Pressed once and not released, so the later frames bring no new event: the held
             // finger itself has to keep the full rate.
             if (i == 0)
                 s.scene.harness().engine().input().pointerDown(0, {900, 600});
         },
         60, 0},
        {"a mouse moving over the screen",
         [](Still& s, int i) {
             // A new x on each call, so there is fresh input before each frame.
             s.scene.harness().engine().input().pointerMove(-1, {900.0f + i, 600});
         },
         60, 0},
        {"a tween on its way elsewhere",
         [](Still& s, int i) {
             // The callback changes nothing visible, so it is the running tween alone that must
             // lift the limit. Its two seconds outlast the 60 frames counted.
             if (i == 0)
                 s.helper.tweenFloat(0, 1, 2, [](float) {});
         },
         60, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Still s;
        s.scene.draw();
        // The pulse runs on the sprite, which none of the cases touch, so it keeps going beside
        // them throughout.
        s.helper.scaleTo(s.sprite.node(), {1.05f, 1.05f, 1}, 0.8f,
                         {.ease = eng::Ease::InOutSine, .pingPongCycles = -1});
        // Ten frames let the pulse get under way before the counters are read, keeping the first
        // draw and the start of the tween out of the totals.
        for (int i = 0; i < 10; ++i)
            s.scene.draw();
        const unsigned long before = s.presented(), ambient = s.scene.renderer().ambientFrames();
        for (int i = 0; i < 60; ++i) {
            // Called before the draw, so what it does belongs to the frame being counted.
            c.alongside(s, i);
            s.scene.draw();
        }
        EXPECT_EQ(s.presented() - before, c.drawn);
        EXPECT_EQ(s.scene.renderer().ambientFrames() - ambient, c.ambient);
    }
}

// Of four draws the first is presented, the second is not, the third is because it was asked for,
// and the fourth is not again: one request is used up by one frame.
TEST(SdlRendererRedraw, AWindowSystemRequestDrawsTheSamePictureAgain) {
    Still s;
    s.scene.draw();
    s.scene.draw();
    s.scene.renderer().requestRedraw();
    s.scene.draw();
    s.scene.draw();
    EXPECT_EQ(s.presented(), 2u);
}

}  // namespace

namespace {

// Counts cached pictures and texts right after prepare and again once a copy of the dialog has
// been drawn. A raster of another size or a text made anew would add an entry, so equal counts
// mean the prepared ones were used.
TEST(SdlRendererPrepare, APreparedTemplateIsShownWithoutMakingAPictureOrATextAgain) {
    OffscreenScene scene;
    scene.writeArt("Fixtures/panel.svg",
                   "<svg xmlns='http://www.w3.org/2000/svg' width='60' height='40'><rect width='60' "
                   "height='40' rx='8' fill='#F3E3C3'/></svg>");
    eng::Node& canvas = scene.addCanvas();
    // A dialog template kept outside the scene, hidden, as the scenes keep theirs.
    auto templ = std::make_unique<eng::Node>("Dialog");
    eng::Node& panel = templ->createChild("Panel");
    auto& frame = panel.addComponent<eng::Sprite>();
    frame.picture = "Fixtures/panel";
    frame.size = {600, 400};
    auto& title = panel.createChild("Title").addComponent<eng::Label>();
    title.text = "Victory!";
    title.fontSize = 40;
    // Switched off before prepare is called, so prepare has to look into a hidden tree.
    templ->setActive(false);
    scene.draw();
    scene.renderer().prepare(*templ);
    const size_t pictures = scene.renderer().resources().cachedPictureCount();
    const size_t texts = scene.renderer().text().cachedCount();
    // At least one of each shows that prepare itself made them, and not the draw that comes later.
    EXPECT_GE(pictures, 1u);
    EXPECT_GE(texts, 1u);
    // Shown much later (prepared texts are kept however long they wait), then drawn at rest.
    for (int i = 0; i < 400; ++i) {
        // The last value of i is 399, which leaves the canvas at x = 1. The dialog therefore
        // appears one pixel to the right, far too little to matter to the area counted below.
        canvas.setLocalPosition({static_cast<float>(i % 2), 0, 0});  // every frame is drawn
        scene.draw();
    }
    // The template stays hidden outside the scene; it is the copy under the canvas that is
    // switched on and drawn.
    eng::Node& shown = eng::Node::instantiate(*templ, canvas, {640, 360, 0});
    shown.setActive(true);
    scene.draw();
    scene.draw();
    EXPECT_EQ(scene.renderer().resources().cachedPictureCount(), pictures);
    EXPECT_EQ(scene.renderer().text().cachedCount(), texts);
    EXPECT_GT(scene.countBright(400, 200, 480, 320), 10000) << "the panel is drawn";
}

}  // namespace

namespace {

// Pixels that differ between two frames of the same size.
long DifferingPixels(SDL_Surface* a, SDL_Surface* b) {
    // Both frames are converted to the same four-byte format, so one Uint32 comparison covers
    // colour and alpha. The loops take their limits from the first surface, so the second must be
    // at least as large.
    SDL_Surface* ca = SDL_ConvertSurfaceFormat(a, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_Surface* cb = SDL_ConvertSurfaceFormat(b, SDL_PIXELFORMAT_RGBA32, 0);
    long n = 0;
    for (int y = 0; y < ca->h; ++y) {
        // Rows are found by pitch, in bytes, because a row may be padded beyond its width times
        // four.
        const auto* ra =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(ca->pixels) + y * ca->pitch);
        const auto* rb =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(cb->pixels) + y * cb->pitch);
        // The comparison binds tighter than +=, so each differing pixel adds 1 and each equal one
        // adds 0.
        for (int x = 0; x < ca->w; ++x)
            n += ra[x] != rb[x];
    }
    // Frees the converted copies; the two surfaces passed in still belong to the caller.
    SDL_FreeSurface(ca);
    SDL_FreeSurface(cb);
    return n;
}

// Captures the frame after a change, then asks for a whole redraw of the same state and captures
// again. A remnant at the old place, or a neighbour not drawn back, would show as a differing
// pixel.
TEST(SdlRendererRedraw, DrawingOnlyTheChangedPartShowsWhatDrawingTheWholeFrameShows) {
    const Change cases[] = {
        {"a moved sprite over others",
         [](Still& s) {
             // The sprite now covers x from 440 to 520 and Fill from 460 to 540, so the changed
             // part holds two overlapping sprites whose order must come out right.
             s.sprite.node().setLocalPosition({480, 210, 0});
         }},
        {"a hidden sprite", [](Still& s) { s.fill.node().setActive(false); }},
        {"a tint", [](Still& s) { s.sprite.color = eng::Color(0, 1, 0); }},
        {"a longer text", [](Still& s) { s.label.text = "Dots and Castles"; }},
        {"a removed sprite", [](Still& s) { s.sprite.node().destroy(); }},
        {"a moved world sprite",
         [](Still& s) {
             s.ground.node().setLocalPosition({1, 0, 0.5f});
         }},
    };
    for (const Change& c : cases) {
        SCOPED_TRACE(c.name);
        Still s;
        s.scene.draw();
        s.scene.draw();
        c.apply(s);
        // Two draws, because a destroyed node leaves at the end of the frame; the capture must
        // show the scene without it.
        s.scene.draw();
        s.scene.draw();
        SDL_Surface* partial = s.scene.renderer().capture();
        s.scene.renderer().requestRedraw();  // the same frame drawn whole
        s.scene.draw();
        SDL_Surface* whole = s.scene.renderer().capture();
        // Exactly zero: both frames come from the same state and the same renderer, so no
        // tolerance is needed.
        EXPECT_EQ(DifferingPixels(partial, whole), 0);
        SDL_FreeSurface(partial);
        SDL_FreeSurface(whole);
    }
}

}  // namespace
