// Events call their listeners in order and stay consistent when listeners change during a raise.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Event.h"

// Raises events whose listeners count their calls or note their order, and changes the list of
// listeners before, between and during the raises. A removal takes effect at once, even for a
// listener still to come in the running raise, while an addition waits for the next raise.
TEST(Event, CallsListenersInTheOrderAdded) {
    eng::Event<> e;
    std::vector<int> calls;
    e.add([&] { calls.push_back(1); });
    e.add([&] { calls.push_back(2); });
    e.add([&] { calls.push_back(3); });
    e.raise();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
}

TEST(Event, RemovesOneListenerOrAll) {
    eng::Event<> e;
    int a = 0, b = 0;
    auto idA = e.add([&] { ++a; });
    e.add([&] { ++b; });
    e.remove(idA);
    e.remove(12345);  // unknown: nothing happens
    e.raise();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    e.removeAll();
    e.raise();
    // Still 1: the raise after removeAll reached nobody.
    EXPECT_EQ(b, 1);
    EXPECT_TRUE(e.empty());
}

TEST(Event, AListenerThatRemovesItselfDuringARaiseIsNotCalledAgain) {
    eng::Event<> e;
    int self = 0, other = 0;
    // Declared first and captured by reference, because add returns the id only after the listener
    // has been made. By the time of the raise it is set.
    eng::ListenerId id = 0;
    id = e.add([&] {
        ++self;
        e.remove(id);
    });
    e.add([&] { ++other; });
    e.raise();
    e.raise();
    EXPECT_EQ(self, 1);
    // The removal in mid-raise must not make the loop skip the listener that follows.
    EXPECT_EQ(other, 2);
}

TEST(Event, AListenerAddedDuringARaiseIsFirstCalledByTheNextRaise) {
    eng::Event<> e;
    int late = 0;
    // Without the flag each raise would add one more listener.
    bool added = false;
    e.add([&] {
        if (!added) {
            added = true;
            e.add([&] { ++late; });
        }
    });
    e.raise();
    EXPECT_EQ(late, 0);
    e.raise();
    EXPECT_EQ(late, 1);
}

TEST(Event, AListenerRemovedByAnEarlierOneIsSkippedInTheSameRaise) {
    eng::Event<> e;
    int second = 0;
    // Filled in below, after the first listener has captured it by reference but before the raise
    // reads it.
    eng::ListenerId secondId = 0;
    e.add([&] { e.remove(secondId); });
    secondId = e.add([&] { ++second; });
    e.raise();
    EXPECT_EQ(second, 0);
}

TEST(Event, PassesItsStringArgument) {
    eng::Event<std::string> e;
    std::string got;
    e.add([&](const std::string& s) { got = s; });
    e.raise("confirmed");
    EXPECT_EQ(got, "confirmed");
}
