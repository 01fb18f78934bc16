// Scheduled calls, routines and tweens on virtual time: they run on the expected frame, in the frame
// order, and never after their owner is gone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/Node.h"
#include "support/HeadlessHarness.h"

using dc::test::HeadlessHarness;

namespace {

// A bare component to own timing work in tests.
class Owner : public eng::Component {};

// Drives scheduled calls, routines and tweens through a headless engine whose time moves only when
// a test advances it, 60 frames to the second, so effects can be pinned to an exact frame. The
// three kinds of work are started on a component and end with it, and the tests mostly start
// something, advance, and read counters or logs that the callbacks wrote. The same fixture serves
// the scheduler, routine and tween tests under different names. A last test puts all three into
// one frame and checks their order.
struct TimingFixture : ::testing::Test {
    // Counters that routines write to outlive the engine, which ends the routines when it goes.
    int a = 0, b = 0, da = 0, db = 0;
    HeadlessHarness h;
    eng::Node& node = h.root().createChild("owner");
    Owner& owner = node.addComponent<Owner>();
    uint64_t frame() { return h.engine().clock().frameCount(); }
};

}  // namespace

using SchedulerTest = TimingFixture;

TEST_F(SchedulerTest, ADelayedCallRunsOnTheFrameItsDelayEnds) {
    uint64_t start = frame();
    uint64_t ranAt = 0;
    owner.invoke("Fire", 0.5, [&] { ranAt = frame(); });
    h.advance(1);
    // 0.5 s at 60 frames a second is 30 frames.
    EXPECT_EQ(ranAt, start + 30);
}

TEST_F(SchedulerTest, ADelayOfZeroCallsAtOnce) {
    int calls = 0;
    owner.invoke("Now", 0, [&] { ++calls; });
    // No frame has been advanced: the call ran inside invoke itself.
    EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTest, ARepeatingCallRunsEveryPeriodUntilCancelled) {
    int calls = 0;
    // The first 0.5 is the delay and the second the period, so within 2 s it runs at 0.5, 1.0, 1.5
    // and 2.0: four times.
    owner.invokeRepeating("Tick", 0.5, 0.5, [&] { ++calls; });
    h.advance(2.0);
    EXPECT_EQ(calls, 4);
    owner.cancelInvoke("Tick");
    h.advance(2.0);
    EXPECT_EQ(calls, 4);
}

// Names belong to the component that used them. Both of the owner's "Step" calls must go, while
// its "Keep" and the other component's "Step" still run.
TEST_F(SchedulerTest, CancellingByNameRemovesEveryPendingCallOfThatNameOnThatComponentOnly) {
    Owner& other = h.root().createChild("other").addComponent<Owner>();
    int mine = 0, kept = 0, theirs = 0;
    owner.invoke("Step", 0.2, [&] { ++mine; });
    owner.invoke("Step", 0.4, [&] { ++mine; });
    owner.invoke("Keep", 0.4, [&] { ++kept; });
    other.invoke("Step", 0.2, [&] { ++theirs; });
    EXPECT_TRUE(owner.isInvoking("Step"));
    owner.cancelInvoke("Step");
    EXPECT_FALSE(owner.isInvoking("Step"));
    h.advance(1);
    EXPECT_EQ(mine, 0);
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(theirs, 1);
}

TEST_F(SchedulerTest, DestroyingTheComponentRemovesAllItsCalls) {
    int calls = 0;
    owner.invoke("Later", 0.5, [&] { ++calls; });
    owner.invokeRepeating("Often", 0.1, 0.1, [&] { ++calls; });
    node.destroy();
    h.advance(1);
    EXPECT_EQ(calls, 0);
    // Counts the whole engine's calls, so the repeating one must be gone too and not just silent.
    EXPECT_EQ(h.engine().scheduler().pendingCount(), 0u);
}

TEST_F(SchedulerTest, ACallMayCancelAnotherDueInTheSameFrame) {
    int second = 0;
    // Both calls are due on the same frame and this one was added first. The cancellation must
    // hold even though the other call's time has already come.
    owner.invoke("First", 0.1, [&] { owner.cancelInvoke("Second"); });
    owner.invoke("Second", 0.1, [&] { ++second; });
    h.advance(0.5);
    EXPECT_EQ(second, 0);
}

using RoutineTest = TimingFixture;

namespace {

// A coroutine keeps reference parameters as references, so the mark and the clock must outlive the
// routine, not just the call that starts it.
eng::Routine waitThenMark(double seconds, uint64_t& markFrame, const eng::FrameClock& clock) {
    co_await eng::WaitSeconds{seconds};
    markFrame = clock.frameCount();
}

eng::Routine child(std::vector<std::string>& log) {
    log.push_back("child start");
    co_await eng::NextFrame{};
    log.push_back("child end");
}

eng::Routine parent(std::vector<std::string>& log) {
    log.push_back("parent start");
    // The child starts at once, up to its own first wait, and this routine goes on in the same
    // frame in which the child ends.
    co_await child(log);
    log.push_back("parent after child");
}

// Lives as a local inside a routine and counts its own destruction, which shows when the routine's
// frame is really freed. The counter it points to must outlive the routine.
struct Guard {
    int* destroyed;
    ~Guard() { ++*destroyed; }
};

// The loop has no exit, so the guard can be destroyed only when the engine discards the suspended
// routine. The step is counted before the wait, so starting the routine already makes it 1.
eng::Routine forever(int& steps, int& destroyed) {
    Guard g{&destroyed};
    for (;;) {
        ++steps;
        co_await eng::NextFrame{};
    }
}

}  // namespace

TEST_F(SchedulerTest, NothingOwnedRunsOnTheFramesBetweenDestroyingTheOwnerAndItsRemoval) {
    // The node goes at the end of the frame, but its calls, routines and tweens end when it is destroyed:
    // once from outside a frame, once from the owner's own update.
    struct SelfDestroying : eng::Component {
        bool armed = false;
        void update() override {
            // Waits for the flag, so that the component lives until the test has given it its
            // work.
            if (armed) {
                node().destroy();
            }
        }
    };
    for (bool fromUpdate : {false, true}) {
        SCOPED_TRACE(fromUpdate ? "destroyed from its own update" : "destroyed between frames");
        eng::Node& n = h.root().createChild("doomed");
        auto& doomed = n.addComponent<SelfDestroying>();
        int calls = 0, steps = 0, destroyed = 0, tweenUpdates = 0;
        // Due on the very next frame, the one in which the owner may destroy itself, so it would
        // run if the destruction did not end it.
        doomed.invoke("Soon", HeadlessHarness::kFrame, [&] { ++calls; });
        doomed.startRoutine(forever(steps, destroyed));
        doomed.tweenFloat(0, 1, 1, [&](float) { ++tweenUpdates; });
        // Already 1 here, as the routine ran up to its first wait when it was started.
        int stepsBefore = steps;
        if (fromUpdate) {
            doomed.armed = true;
        } else {
            n.destroy();
        }
        // Two frames take in both the one in which the node is removed and the one after it.
        h.advanceFrames(2);
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(steps, stepsBefore);
        EXPECT_EQ(tweenUpdates, 0);
        // Exactly once: 0 would mean a leaked routine, 2 a double release.
        EXPECT_EQ(destroyed, 1);
    }
}

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWaitAndResumesOnTheExpectedFrame) {
    uint64_t start = frame();
    uint64_t mark = 0;
    owner.startRoutine(waitThenMark(1.0, mark, h.engine().clock()));
    EXPECT_EQ(mark, 0u);
    h.advance(2);
    // 1 s is 60 frames, counted from the frame in which the routine was started.
    EXPECT_EQ(mark, start + 60);
}

TEST_F(RoutineTest, WaitsForAnotherRoutineAndThenGoesOn) {
    std::vector<std::string> log;
    owner.startRoutine(parent(log));
    // No frame has passed: both routines got this far inside startRoutine.
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start"}));
    h.advanceFrames(1);
    EXPECT_EQ(log,
              (std::vector<std::string>{"parent start", "child start", "child end", "parent after child"}));
}

TEST_F(RoutineTest, WaitUntilResumesOnTheFirstFrameTheConditionHolds) {
    bool flag = false, resumed = false;
    // The variables come in as parameters and not as captures. The lambda object is a temporary
    // that is gone after this statement, and a coroutine resumed later would reach its captures
    // through a dangling object.
    owner.startRoutine([](bool& f, bool& r) -> eng::Routine {
        co_await eng::WaitUntil{[&f] { return f; }};
        r = true;
    }(flag, resumed));
    h.advanceFrames(5);
    EXPECT_FALSE(resumed);
    flag = true;
    h.advanceFrames(1);
    EXPECT_TRUE(resumed);
}

TEST_F(RoutineTest, EndsWithItsOwnerAndNothingOfItRunsAfterwards) {
    owner.startRoutine(forever(a, da));
    h.advanceFrames(3);
    int seen = a;
    node.destroy();
    h.advanceFrames(1);
    int afterDestroy = a;
    h.advanceFrames(5);
    EXPECT_EQ(a, afterDestroy);
    // Tolerates one last step around the destroy; from then on the count must stand still.
    EXPECT_LE(afterDestroy, seen + 1);
    EXPECT_EQ(da, 1);
    EXPECT_EQ(h.engine().routines().runningCount(), 0u);
}

TEST_F(RoutineTest, StoppingByIdEndsOnlyThatRoutine) {
    auto idA = owner.startRoutine(forever(a, da));
    owner.startRoutine(forever(b, db));
    owner.stopRoutine(idA);
    h.advanceFrames(3);
    // One step from the start and none after the stop. The other routine has its first step and
    // one for each of the three frames, 4 in all.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 4);
    EXPECT_EQ(da, 1);
}

TEST_F(RoutineTest, ARoutineThatThrowsEndsAndTheGameGoesOn) {
    owner.startRoutine([]() -> eng::Routine {
        // The wait comes first, so the exception is thrown while the engine resumes the routine
        // and not inside startRoutine.
        co_await eng::NextFrame{};
        throw std::out_of_range("no such row");
    }());
    h.advanceFrames(2);
    EXPECT_EQ(h.engine().routines().runningCount(), 0u);
}

TEST_F(RoutineTest, RealTimeWaitsIgnoreTheTimeScale) {
    h.engine().clock().setTimeScale(0);
    bool real = false, game = false;
    owner.startRoutine([](bool& r) -> eng::Routine {
        co_await eng::WaitRealSeconds{0.5};
        r = true;
    }(real));
    owner.startRoutine([](bool& g) -> eng::Routine {
        co_await eng::WaitSeconds{0.5};
        g = true;
    }(game));
    // 40 frames are about 0.67 s of real time, past the 0.5 s wait, while the game clock stands
    // still at a scale of 0.
    h.advanceFrames(40);
    EXPECT_TRUE(real);
    EXPECT_FALSE(game);
}

using TweenTest = TimingFixture;

TEST_F(TweenTest, MovesFromStartToEndAndCompletesOnce) {
    float value = -1;
    int completions = 0;
    owner.tweenFloat(0, 10, 1, [&](float v) { value = v; }, {.onComplete = [&] { ++completions; }});
    h.advance(0.5);
    // One frame moves the value by 10 / 60, about 0.17, so the tolerance allows for being one
    // frame off.
    EXPECT_NEAR(value, 5, 0.2);
    h.advance(1);
    // The time has run past the end, yet the value is the end value itself, with no overshoot.
    EXPECT_FLOAT_EQ(value, 10);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, WaitsForItsDelayBeforeTheFirstUpdate) {
    int updates = 0;
    owner.tweenFloat(0, 1, 1, [&](float) { ++updates; }, {.delay = 0.5f});
    // 27 frames, just short of the 30 that the delay takes. The next 6 frames pass it.
    h.advance(0.45);
    EXPECT_EQ(updates, 0);
    h.advance(0.1);
    EXPECT_GT(updates, 0);
}

TEST_F(TweenTest, PingPongForCyclesEndsAtTheStartAndEndlessNeverCompletes) {
    float value = -1;
    bool done = false, endlessDone = false;
    owner.tweenFloat(0, 1, 0.5f, [&](float v) { value = v; },
                     {.pingPongCycles = 2, .onComplete = [&] { done = true; }});
    // A negative cycle count means endless, and a tween may do without an update function.
    owner.tweenFloat(0, 1, 0.5f, nullptr, {.pingPongCycles = -1, .onComplete = [&] { endlessDone = true; }});
    h.advance(0.5);
    EXPECT_NEAR(value, 1, 0.05);  // at the far end after one leg
    h.advance(0.5);
    EXPECT_NEAR(value, 0, 0.05);  // back after one cycle
    EXPECT_FALSE(done);
    // One cycle is there and back, 2 * 0.5 s, so two cycles take 2 s. The time is now 2.1 s, just
    // past the end.
    h.advance(1.1);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(value, 0);
    h.advance(10);
    EXPECT_FALSE(endlessDone);
    // Only the endless tween is left; the finished one has been dropped.
    EXPECT_EQ(h.engine().tweens().runningCount(), 1u);
}

TEST_F(TweenTest, RealTimeTweensRunWhileGameTimeIsStopped) {
    h.engine().clock().setTimeScale(0);
    float real = 0, game = 0;
    owner.tweenFloat(0, 1, 0.5f, [&](float v) { real = v; }, {.realTime = true});
    owner.tweenFloat(0, 1, 0.5f, [&](float v) { game = v; });
    h.advance(1);
    EXPECT_FLOAT_EQ(real, 1);
    EXPECT_FLOAT_EQ(game, 0);
}

TEST_F(TweenTest, CancellingStopsItAndUnknownOrFinishedHandlesAreIgnored) {
    int updates = 0;
    bool completed = false;
    eng::TweenId id =
        owner.tweenFloat(0, 1, 1, [&](float) { ++updates; }, {.onComplete = [&] { completed = true; }});
    h.advance(0.2);
    int seen = updates;
    owner.cancelTween(id);
    // Cancelling again, or with an id that was never given out, must do nothing.
    owner.cancelTween(id);
    owner.cancelTween(987654);
    h.advance(2);
    EXPECT_EQ(updates, seen);
    // A cancelled tween does not report completion.
    EXPECT_FALSE(completed);
    EXPECT_FALSE(owner.isTweenRunning(id));
}

TEST_F(TweenTest, ATweenMayCancelItselfFromItsUpdate) {
    int updates = 0;
    // Captured by reference before it has its value. That works because the first update comes
    // with a later frame, not inside tweenFloat.
    eng::TweenId id = 0;
    id = owner.tweenFloat(0, 1, 1, [&](float) {
        ++updates;
        owner.cancelTween(id);
    });
    h.advance(1);
    EXPECT_EQ(updates, 1);
}

TEST_F(TweenTest, DestroyingTheOwnerOrTheTargetNodeCancelsItsTweens) {
    eng::Node& target = h.root().createChild("target");
    Owner& mover = h.root().createChild("mover").addComponent<Owner>();
    // Owned by one node's component but moving another node. The mover stays alive, so this tween
    // can end early only because its target is destroyed.
    eng::TweenId move = mover.moveTo(target, {5, 0, 0}, 1);
    int ownerUpdates = 0;
    owner.tweenFloat(0, 1, 1, [&](float) { ++ownerUpdates; });
    h.advance(0.2);
    target.destroy();
    node.destroy();
    h.advance(0.1);
    int seen = ownerUpdates;
    h.advance(1);
    EXPECT_FALSE(h.engine().tweens().isRunning(move));
    EXPECT_EQ(ownerUpdates, seen);
}

TEST_F(TweenTest, NodeTweensEaseTheTransform) {
    eng::Node& target = h.root().createChild("target");
    target.setLocalScale({1, 1, 1});
    owner.scaleTo(target, {2, 2, 2}, 0.5f, {.ease = eng::Ease::InQuad});
    owner.moveYTo(target, 3, 0.5f);
    h.advance(0.25);
    // InQuad at half time is 0.5 * 0.5 = 0.25, so the scale is 1 + 0.25 = 1.25. A linear tween
    // would be at 1.5 and fail.
    EXPECT_NEAR(target.localScale().x, 1.25f, 0.05f);
    h.advance(0.5);
    EXPECT_FLOAT_EQ(target.localScale().x, 2);
    EXPECT_FLOAT_EQ(target.localPosition().y, 3);
}

TEST(FrameOrder, UpdatesThenScheduledCallsThenRoutinesThenTweens) {
    HeadlessHarness h;
    std::vector<std::string> order;
    struct Recorder : eng::Component {
        std::vector<std::string>* order;
        // Lets update write just once, in the single frame under test.
        bool armed = false;
        void update() override {
            if (!armed) {
                return;
            }
            order->push_back("update");
            armed = false;
        }
    };
    auto& rec = h.root().createChild("rec").addComponent<Recorder>();
    rec.order = &order;
    rec.tweenFloat(0, 1, 1,
                   [&](float) {
                       // A tween updates on each frame, so it writes only when the other three are
                       // already in the list. If it ran before one of them, its entry would be
                       // missing and the comparison would fail.
                       if (order.size() == 3)
                           order.push_back("tween");
                   },
                   {.delay = 0.4f});
    // The tween was set up before this call, and the routine comes last. That differs from the
    // expected order, so the result shows the frame's order and not the order of the set-up.
    rec.invoke("call", 0.4, [&] { order.push_back("scheduled"); });
    rec.startRoutine([](std::vector<std::string>& o) -> eng::Routine {
        co_await eng::WaitSeconds{0.4};
        o.push_back("routine");
    }(order));
    // Stops one frame before 0.4 s, so that the call, the routine and the tween all fall due in
    // the next frame.
    h.advance(0.4 - HeadlessHarness::kFrame);
    rec.armed = true;
    h.advanceFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"update", "scheduled", "routine", "tween"}));
}
