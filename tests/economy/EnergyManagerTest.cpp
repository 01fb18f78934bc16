// EnergyManager on a real working database and the harness's local clock: the first checkpoint, one
// life per check while catching up, the caps and events, the stored checkpoint and the reminder.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "economy/EnergyManager.h"
#include "economy/PushNotificationManager.h"
#include "platform/core/Ticks.h"
#include "platform/device/LocalNotificationService.h"
#include "platform/scene/Node.h"
#include "support/HeadlessHarness.h"
#include "support/TestDatabase.h"

namespace {

using eng::Ticks::perMinute;
using eng::Ticks::perSecond;

// Keeps what reached the device instead of showing it.
struct RecordingSink : eng::NotificationSink {
    // Points at the fixture's list, because the sink itself is handed over to the service and the
    // test needs to read the posts from outside.
    std::vector<eng::LocalNotification>* posted;
    explicit RecordingSink(std::vector<eng::LocalNotification>* out) : posted(out) {}
    bool post(const eng::LocalNotification& n) override {
        posted->push_back(n);
        return true;
    }
};

}  // namespace

// Each test writes a save with store(), then calls startManager(), then moves the clock and
// compares the manager's fields with the stored row. The order matters: the manager takes its
// energy and checkpoint from the database when it starts.
class EnergyManagerTest : public ::testing::Test {
protected:
    dc::test::HeadlessHarness harness{5};
    dc::test::TestDatabase db;
    // Both pointers are null until startManager() runs, and a second call points them at the new
    // components.
    EnergyManager* energy = nullptr;
    PushNotificationManager* push = nullptr;
    std::vector<eng::LocalNotification> posted;
    // Counts onEnergyChanged since the test began; startManager() does not reset it, and the event
    // fired at start is included.
    int events = 0;

    int64_t now() { return harness.engine().wallClock().nowTicks(); }
    // Writes the row by SQL behind the manager's back, so a running manager's memory must be set
    // separately if the two are to agree.
    void store(int energyValue, int64_t checkpoint) {
        db.exec("update UserProfile set offlineEnergy = " + std::to_string(energyValue) +
                ", offlineRefillEnergyCheckPoint = " + std::to_string(checkpoint));
    }
    int64_t storedCheckpoint() { return db.value("select offlineRefillEnergyCheckPoint from UserProfile"); }
    int64_t storedEnergy() { return db.value("select offlineEnergy from UserProfile"); }

    // Adds the manager (interval 20 min, 5 lives) and runs its first frame: start and the first check.
    void startManager() {
        // Everything is set up before the one frame at the end: that frame already runs the first
        // check, which needs the interval, the maximum and the listener in place.
        eng::Node& node = harness.root().createChild("EnergyManager");
        push = &node.addComponent<PushNotificationManager>();
        // Replaces the way the service is made, so that reminders end in the posted list.
        push->createService = [this](const std::string& app) {
            return std::make_unique<eng::LocalNotificationService>(app,
                                                                   std::make_unique<RecordingSink>(&posted));
        };
        energy = &node.addComponent<EnergyManager>();
        energy->interval = 20;
        energy->maxOfflineEnergy = 5;
        energy->onEnergyChanged.add([this] { ++events; });
        harness.advanceFrames(1);
    }
    void hideApplication(bool hidden) {
        // Being hidden is played as losing the focus; the frame after it lets the components
        // notice the change.
        harness.engine().input().setFocus(!hidden);
        harness.advanceFrames(1);
    }
};

TEST_F(EnergyManagerTest, FirstStartSetsTheCheckpointOnePeriodAheadAndStoresIt) {
    store(5, 0);
    int64_t before = now();
    startManager();
    // One period is the 20 minute interval plus 5 seconds. It is compared with now() read after
    // the start, since the frame run there moved the clock past the earlier reading.
    EXPECT_EQ(energy->lastOfflineEnergyCheckPoint, now() + 20 * perMinute + 5 * perSecond);
    EXPECT_GT(now(), before);  // the manager started on the frame that was run
    EXPECT_EQ(storedCheckpoint(), energy->lastOfflineEnergyCheckPoint);
    EXPECT_EQ(energy->currentOfflineEnergy, 5);
    EXPECT_EQ(events, 1);  // once at start
}

TEST_F(EnergyManagerTest, ReopenedSixtyFiveMinutesLateGivesOneLifePerCheckUntilCaughtUp) {
    // With a period of 20 min 5 s, the checkpoints c, c + 20:05, c + 40:10 and c + 60:15 have
    // passed after 65 minutes, and c + 80:20 has not. So four lives are owed.
    int64_t c = now() - 65 * perMinute;
    store(0, c);
    startManager();  // the first check comes at once
    std::vector<int> energyAtCheck{energy->currentOfflineEnergy};
    for (int i = 0; i < 4; ++i) {
        harness.advance(EnergyManager::kCheckPeriod);
        energyAtCheck.push_back(energy->currentOfflineEnergy);
    }
    // Five readings for four lives: the first check gives 1, the next three give 2, 3 and 4, and
    // the last finds the checkpoint ahead and adds nothing.
    EXPECT_EQ(energyAtCheck, (std::vector<int>{1, 2, 3, 4, 4}));
    const int64_t period = 20 * perMinute + 5 * perSecond;
    EXPECT_EQ(energy->lastOfflineEnergyCheckPoint, c + 4 * period);  // C + 80 min 20 s
    EXPECT_EQ(storedCheckpoint(), c + 4 * period);
    EXPECT_EQ(storedEnergy(), 4);
    // One event at start and one for each life added.
    EXPECT_EQ(events, 1 + 4);
    // The checkpoint lay 15 min 20 s ahead when the save was written; the frames and checks run
    // since then take some seconds off, hence the range.
    int64_t left = energy->GetRemainedTimeToNextLife();
    EXPECT_GT(left, 15 * perMinute);
    EXPECT_LT(left, 15 * perMinute + 20 * perSecond);
}

TEST_F(EnergyManagerTest, TimeToNextLifeIsZeroWhileLivesAreStillBeingCaughtUp) {
    store(0, now() - 65 * perMinute);
    startManager();
    ASSERT_EQ(energy->currentOfflineEnergy, 1);
    // The first life moved the checkpoint only to about 45 minutes ago. The time left is given as
    // 0 instead of a negative number.
    EXPECT_EQ(energy->GetRemainedTimeToNextLife(), 0);
}

TEST_F(EnergyManagerTest, FullForAnHourThenALossBringsTheLifeBackAtTheNextCheckpoint) {
    store(5, 0);
    startManager();
    EXPECT_EQ(energy->GetRemainedTimeToNextLife(), 0);  // full
    harness.wallClock().jumpSeconds(3600);
    harness.advance(4 * EnergyManager::kCheckPeriod);
    // The checkpoint kept moving while full, and no life was added or event fired.
    EXPECT_GT(energy->lastOfflineEnergyCheckPoint, now());
    EXPECT_EQ(energy->currentOfflineEnergy, 5);
    EXPECT_EQ(events, 1);

    energy->ReduceOfflineEnergy();
    EXPECT_EQ(energy->currentOfflineEnergy, 4);
    EXPECT_EQ(storedEnergy(), 4);
    int64_t left = energy->GetRemainedTimeToNextLife();
    EXPECT_GT(left, 0);
    EXPECT_LT(left, 20 * perMinute + 5 * perSecond);

    // Lives are added only at a check, so a life falling due between two checks waits for the next
    // one. The wait therefore adds a whole check period and a small margin.
    harness.advance(eng::Ticks::toSeconds(left) + EnergyManager::kCheckPeriod + 0.1);
    EXPECT_EQ(energy->currentOfflineEnergy, 5);
    EXPECT_EQ(storedEnergy(), 5);
}

TEST_F(EnergyManagerTest, IncreaseAndReduceKeepEnergyWithinItsCapsAndSayWhenItChanged) {
    struct Case {
        const char* name;
        int stored;
        int increase;  // 0: reduce by one
        int expected;
        int expectedEvents;
    };
    const Case cases[] = {
        {"three at four of five fills up", 4, 3, 5, 1},
        {"three at five of five changes nothing", 5, 3, 5, 0},
        {"one at zero", 0, 1, 1, 1},
        {"a loss at two", 2, 0, 1, 1},
        {"a loss at zero stays at zero and still tells", 0, 0, 0, 1},
    };
    // A checkpoint in the future keeps the first check from adding a life.
    store(0, now() + 60 * perMinute);
    startManager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Memory and database are set to the same value, since both are compared afterwards, and
        // the counter is cleared so that only the call under test is counted.
        store(c.stored, energy->lastOfflineEnergyCheckPoint);
        energy->currentOfflineEnergy = c.stored;
        events = 0;
        if (c.increase > 0) {
            energy->IncreaseOfflineEnergy(c.increase);
        } else {
            energy->ReduceOfflineEnergy();
        }
        EXPECT_EQ(energy->currentOfflineEnergy, c.expected);
        EXPECT_EQ(storedEnergy(), c.expected);
        EXPECT_EQ(events, c.expectedEvents);
    }
}

TEST_F(EnergyManagerTest, FullOfflineEnergyFillsMemoryAndDatabase) {
    store(1, now() + 60 * perMinute);
    startManager();
    energy->FullOfflineEnergy();
    EXPECT_TRUE(energy->OfflineEnergyIsMax());
    EXPECT_EQ(storedEnergy(), 5);
    // The event at start and one for the filling, although four lives were added together.
    EXPECT_EQ(events, 2);
}

TEST_F(EnergyManagerTest, TheStoredCheckpointIsKeptAcrossARestart) {
    store(2, 0);
    startManager();
    int64_t checkpoint = energy->lastOfflineEnergyCheckPoint;
    energy->node().destroy();
    harness.advanceFrames(1);
    db.reopen();
    // A minute is well short of a period, so no life falls due, yet it is enough to show a
    // checkpoint worked out afresh from the current time instead of read from the save.
    harness.wallClock().jumpSeconds(60);
    startManager();
    EXPECT_EQ(energy->lastOfflineEnergyCheckPoint, checkpoint);
    EXPECT_EQ(energy->currentOfflineEnergy, 2);
}

TEST_F(EnergyManagerTest, LeavingTheGameAsksForTheReminderAtTheMomentEnergyIsFull) {
    // Two lives are missing, so the moment of full energy is one period after the checkpoint and
    // not the checkpoint itself.
    store(3, now() + 10 * perMinute);
    startManager();
    hideApplication(true);
    ASSERT_EQ(push->nativeObj->pendingCount(), 1u);
    // Full at the checkpoint (10 min) and one period later (30 min 5 s); whole minutes after the check.
    EXPECT_EQ(push->nativeObj->dueTicks(PushNotificationManager::kTitle), now() + 31 * perMinute);
    EXPECT_TRUE(posted.empty());

    hideApplication(false);  // back in the game: no reminder
    EXPECT_EQ(push->nativeObj->pendingCount(), 0u);
    // 41 minutes is past the 31 at which the reminder was due, so one that had survived the return
    // would show up here.
    harness.wallClock().jumpSeconds(41 * 60);
    harness.advanceFrames(1);
    EXPECT_TRUE(posted.empty());
}

TEST_F(EnergyManagerTest, EnergyFillingUpWhileTheGameIsHiddenPostsTheReminderOnce) {
    // The only missing life is due in one minute; the jump of 61 seconds passes it, and the check
    // that follows fills the energy while the game is still hidden.
    store(4, now() + 1 * perMinute);
    startManager();
    hideApplication(true);
    harness.wallClock().jumpSeconds(61);
    harness.advance(EnergyManager::kCheckPeriod);
    ASSERT_EQ(energy->currentOfflineEnergy, 5);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].title, "card game");
    EXPECT_EQ(posted[0].category, "notification");
    EXPECT_FALSE(posted[0].text.empty());
    // The alarm asked for on leaving was replaced, so nothing comes later.
    harness.wallClock().jumpSeconds(3600);
    harness.advanceFrames(2);
    EXPECT_EQ(posted.size(), 1u);
}

TEST_F(EnergyManagerTest, NoReminderWhileTheGameIsInFrontOrWhenThePlayerTurnedThemOff) {
    store(4, now() + 1 * perMinute);
    startManager();
    harness.wallClock().jumpSeconds(61);
    harness.advance(EnergyManager::kCheckPeriod);
    ASSERT_EQ(energy->currentOfflineEnergy, 5);
    EXPECT_TRUE(posted.empty());

    // Takes a life away again, so that there is a moment of full energy ahead to remind of and
    // only the player's setting can hold the reminder back.
    energy->ReduceOfflineEnergy();
    db.exec("update UserProfile set offlineEnergyNotification = 0");
    db.orm().GetProfile(true);
    hideApplication(true);
    // Either outcome will do: no service was ever made, or there is one with nothing waiting.
    EXPECT_TRUE(push->nativeObj == nullptr || push->nativeObj->pendingCount() == 0u);
}

TEST_F(EnergyManagerTest, AClockSetBackAnHourStillBringsTheNextLifeWithinOnePeriod) {
    // Daylight saving ends (or the clock is corrected) while a life is 10 minutes away.
    store(3, now() + 10 * perMinute);
    startManager();
    // The checkpoint is now about 70 minutes ahead, more than three periods. Left there, the
    // player would wait over an hour for a life, so the next check has to bring it within one
    // period.
    harness.wallClock().jumpSeconds(-3600);
    harness.advance(EnergyManager::kCheckPeriod);
    const int64_t period = 20 * perMinute + 5 * perSecond;
    EXPECT_LE(energy->GetRemainedTimeToNextLife(), period);
    EXPECT_LE(storedCheckpoint(), now() + period);
    EXPECT_EQ(energy->currentOfflineEnergy, 3);  // no life for it either

    harness.wallClock().jumpSeconds(eng::Ticks::toSeconds(period));
    harness.advance(EnergyManager::kCheckPeriod);
    EXPECT_EQ(energy->currentOfflineEnergy, 4);
}

TEST_F(EnergyManagerTest, ALifeSpentAfterAWeekAwayAtFullEnergyComesBackWithinOnePeriodNotAtTheNextCheck) {
    const int64_t period = 20 * perMinute + 5 * perSecond;
    // The week is 604800 s and a period 1205 s. The 502nd period ends 604910 s after c and is the
    // first to end in the future, about 110 s from now.
    int64_t c = now() - 7 * 24 * 60 * perMinute;  // full the whole week
    store(5, c);
    startManager();
    EXPECT_EQ(energy->currentOfflineEnergy, 5);
    EXPECT_GT(energy->lastOfflineEnergyCheckPoint, now());  // caught up in one check
    EXPECT_LE(energy->lastOfflineEnergyCheckPoint, now() + period);
    // A remainder of 0 shows that the checkpoint moved by whole periods and was not restarted from
    // the current time.
    EXPECT_EQ((energy->lastOfflineEnergyCheckPoint - c) % period, 0);  // on the same beat as before
    EXPECT_EQ(storedCheckpoint(), energy->lastOfflineEnergyCheckPoint);

    energy->ReduceOfflineEnergy();
    int64_t left = energy->GetRemainedTimeToNextLife();
    harness.advance(10 * EnergyManager::kCheckPeriod);
    // Ten checks must not bring the life back before its time. Only if the checkpoint was at most
    // 31 s away may it have returned by then.
    EXPECT_EQ(energy->currentOfflineEnergy, left > 31 * perSecond ? 4 : 5);
    EXPECT_GT(left, 0);
}

TEST_F(EnergyManagerTest, TheReminderAskedForOnLeavingNeverComesBeforeEnergyIsFullNorTwice) {
    // One life missing, due 20 min 3 s from now: a reminder after 20 whole minutes would say "full" early.
    const int64_t checkpoint = now() + 20 * perMinute + 3 * perSecond;
    store(4, checkpoint);
    startManager();
    hideApplication(true);
    ASSERT_EQ(push->nativeObj->pendingCount(), 1u);
    EXPECT_GE(push->nativeObj->dueTicks(PushNotificationManager::kTitle), checkpoint);

    // 20 min 1 s is past twenty whole minutes but still before the checkpoint, so a reminder
    // rounded down would already have been posted.
    harness.wallClock().jumpSeconds(20 * 60 + 1);
    harness.advanceFrames(2);
    EXPECT_EQ(energy->currentOfflineEnergy, 4);
    EXPECT_TRUE(posted.empty());

    // Three seconds more pass the checkpoint at 20 min 3 s. The life arrives and the reminder is
    // posted.
    harness.wallClock().jumpSeconds(3);
    harness.advance(EnergyManager::kCheckPeriod);
    ASSERT_EQ(energy->currentOfflineEnergy, 5);
    EXPECT_EQ(posted.size(), 1u);
    // Goes well past 21 minutes, the whole minute above the checkpoint, where a leftover alarm
    // would post a second time.
    harness.wallClock().jumpSeconds(5 * 60);
    harness.advanceFrames(2);
    EXPECT_EQ(posted.size(), 1u);
}

TEST_F(EnergyManagerTest, ALifeLostWhileTheGameIsHiddenMovesTheReminderToTheNewMomentOfFullEnergy) {
    // An unfocused desktop window plays on: the time limit draws the player's lines and the match is lost.
    store(4, now() + 10 * perMinute);
    startManager();
    hideApplication(true);
    energy->ReduceOfflineEnergy();
    ASSERT_EQ(push->nativeObj->pendingCount(), 1u);
    // Full at the checkpoint (10 min) and one period later (30 min 5 s).
    EXPECT_EQ(push->nativeObj->dueTicks(PushNotificationManager::kTitle), now() + 31 * perMinute);

    // Fifteen minutes lies between the old reminder time of about 10 and the new one of 31. The
    // life due at the checkpoint brings 3 up to 4, which is not full, so nothing may be posted.
    harness.wallClock().jumpSeconds(15 * 60);
    harness.advance(EnergyManager::kCheckPeriod);
    EXPECT_EQ(energy->currentOfflineEnergy, 4);
    EXPECT_TRUE(posted.empty());
}

TEST_F(EnergyManagerTest, ADamagedSaveStartsWithEnergyAndCheckpointInsideTheirRanges) {
    const int64_t period = 20 * perMinute + 5 * perSecond;
    struct Case {
        const char* what;
        int storedEnergy;
        int64_t storedCheckpoint;
        int energyAfterStart;  // after the first check, which comes at once
        bool checkpointOnePeriodAhead;
    };
    const std::vector<Case> cases = {
        {"energy above the maximum", 99, 0, 5, true},
        {"energy below zero", -3, 0, 0, true},
        {"a checkpoint before the calendar starts", 2, -7, 2, true},
        {"a checkpoint at the end of the tick range", 2, std::numeric_limits<int64_t>::max(), 2, true},
    };
    // The cases share one database, and store() overwrites what the case before left there.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store(c.storedEnergy, c.storedCheckpoint);
        startManager();
        EXPECT_EQ(energy->currentOfflineEnergy, c.energyAfterStart);
        EXPECT_EQ(storedEnergy(), c.energyAfterStart);
        EXPECT_GT(energy->lastOfflineEnergyCheckPoint, now());
        EXPECT_LE(energy->lastOfflineEnergyCheckPoint, now() + period);
        EXPECT_EQ(storedCheckpoint(), energy->lastOfflineEnergyCheckPoint);
        // One more life arrives within one period; a full bar stays full.
        harness.wallClock().jumpSeconds(eng::Ticks::toSeconds(period));
        harness.advance(EnergyManager::kCheckPeriod);
        // A stored 99 starts at 5 and stays 5, -3 starts at 0 and becomes 1, and 2 becomes 3.
        EXPECT_EQ(energy->currentOfflineEnergy, std::min(c.energyAfterStart + 1, 5));
        // Removes this case's manager, so that it does not go on checking and writing the same row
        // beside the next one.
        energy->node().destroy();
        harness.advanceFrames(1);
    }
}
