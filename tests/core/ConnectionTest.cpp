// Scoped connections: a subscription or a lent part is taken back when its handle goes, also during a
// raise, and a handle that outlives the other end does nothing.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Port.h"

namespace {

TEST(Connection, ASubscriptionListensUntilItsHandleGoes) {
    eng::Event<int> e;
    std::vector<int> heard;
    {
        eng::Connection c = e.subscribe([&](int v) { heard.push_back(v); });
        EXPECT_TRUE(c.connected());
        e.raise(1);
    }
    e.raise(2);
    EXPECT_EQ(heard, (std::vector<int>{1}));
    EXPECT_TRUE(e.empty());
}

TEST(Connection, AListenerThatDropsItsOwnSubscriptionDuringARaiseIsNotCalledAgain) {
    eng::Event<> e;
    int self = 0, later = 0;
    std::optional<eng::Connection> own;
    own = e.subscribe([&] {
        ++self;
        own.reset();  // the owner goes from inside its own call
    });
    eng::Connection other = e.subscribe([&] { ++later; });
    e.raise();
    e.raise();
    EXPECT_EQ(self, 1);
    EXPECT_EQ(later, 2);
    EXPECT_EQ(e.listenerCount(), 1u);
}

TEST(Connection, AListenerThatDropsALaterSubscriptionDuringARaiseSkipsItInThatRaise) {
    eng::Event<> e;
    int second = 0;
    eng::Connection later;
    eng::Connection first = e.subscribe([&] { later.disconnect(); });
    later = e.subscribe([&] { ++second; });
    e.raise();
    EXPECT_EQ(second, 0);
    EXPECT_FALSE(later.connected());
}

TEST(Connection, AListenerThatDestroysTheEventDuringARaiseEndsTheRaiseSafely) {
    auto e = std::make_unique<eng::Event<>>();
    int after = 0;
    eng::Connection a = e->subscribe([&] { e.reset(); });
    eng::Connection b = e->subscribe([&] { ++after; });
    e->raise();
    EXPECT_EQ(e, nullptr);
    EXPECT_EQ(after, 1) << "the raise finishes on the listeners it started with";
    EXPECT_FALSE(a.connected());
    a.disconnect();  // the event is gone: nothing to take back
}

TEST(Connection, AHandleThatOutlivesItsEventDoesNothing) {
    eng::Connection c;
    {
        eng::Event<> e;
        c = e.subscribe([] {});
        EXPECT_TRUE(c.connected());
    }
    EXPECT_FALSE(c.connected());
}  // the handle's destructor runs here, after the event

TEST(Connection, AFreshEventAssignedOverAnOldOneDropsItsSubscriptions) {
    eng::Event<> e;
    int heard = 0;
    eng::Connection c = e.subscribe([&] { ++heard; });
    e = {};
    e.raise();
    EXPECT_EQ(heard, 0);
    EXPECT_FALSE(c.connected());
    eng::Connection fresh = e.subscribe([&] { ++heard; });
    c.disconnect();  // the old handle must not take the new listener away
    e.raise();
    EXPECT_EQ(heard, 1);
}

TEST(Connection, AMovedHandleKeepsTheSubscriptionAndTheEmptyOneTakesNothing) {
    eng::Event<> e;
    int heard = 0;
    eng::Connection a = e.subscribe([&] { ++heard; });
    eng::Connection b = std::move(a);
    a.disconnect();
    e.raise();
    EXPECT_EQ(heard, 1);
    b = eng::Connection{};
    e.raise();
    EXPECT_EQ(heard, 1);
}

struct Part {
    int value = 0;
};

TEST(Port, APartIsReachableOnlyWhileItsLenderKeepsTheConnection) {
    eng::Port<Part> port;
    EXPECT_EQ(port.get(), nullptr);
    Part part{7};
    {
        eng::Connection lease = port.attach(part);
        ASSERT_EQ(port.get(), &part);
    }
    EXPECT_EQ(port.get(), nullptr);
}

TEST(Port, ALaterPartReplacesTheEarlierOneWhoseConnectionThenTakesNothingBack) {
    eng::Port<Part> port;
    Part old{1}, next{2};
    eng::Connection oldLease = port.attach(old);
    eng::Connection nextLease = port.attach(next);
    oldLease.disconnect();  // the old scene goes after the new one lent its part
    EXPECT_EQ(port.get(), &next);
    nextLease.disconnect();
    EXPECT_EQ(port.get(), nullptr);
}

TEST(Port, AConnectionThatOutlivesItsPortDoesNothing) {
    Part part;
    eng::Connection lease;
    {
        eng::Port<Part> port;
        lease = port.attach(part);
    }
    EXPECT_FALSE(lease.connected());
}

}  // namespace
