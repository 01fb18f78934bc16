// Local notifications: alarms on the local clock, and delivery to a real freedesktop notification
// service on a private session bus (a dbus-daemon started for the test), else to the log.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include <dbus/dbus.h>

#include "platform/core/Ticks.h"
#include "platform/device/LocalNotificationService.h"
#include "support/MatchScene.h"

namespace {

using eng::Ticks::perMinute;

// The service takes ownership of its sink, so the notifications are kept in a vector that belongs
// to the test. That vector is declared before the service and outlives it.
struct RecordingSink : eng::NotificationSink {
    std::vector<eng::LocalNotification>* posted;
    explicit RecordingSink(std::vector<eng::LocalNotification>* out) : posted(out) {}
    bool post(const eng::LocalNotification& n) override {
        posted->push_back(n);
        return true;
    }
};

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    // A null value removes the variable for the scope. The old value is copied because setenv may
    // invalidate the pointer that getenv returned, and had_ tells a variable that was unset from
    // one that was empty. The name is kept as a pointer, so it has to outlive the object; the
    // callers pass literals.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            had_ = true;
            old_ = old;
        }
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { had_ ? setenv(name_, old_.c_str(), 1) : unsetenv(name_); }

private:
    const char* name_;
    bool had_ = false;
    std::string old_;
};

// A private session bus: dbus-daemon in the foreground, its address read from its standard output.
class PrivateBus {
public:
    // On any failure address_ stays empty, which the tests take as the sign to skip.
    PrivateBus() {
        int fds[2];
        if (pipe(fds) != 0) {
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            // The daemon is told to print its address on descriptor 1, so that descriptor has to
            // be the pipe before exec.
            dup2(fds[1], 1);
            close(fds[0]);
            execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1",
                   "--address=unix:tmpdir=/tmp", static_cast<char*>(nullptr));
            // Reached only if exec failed. _exit leaves without running the exit handlers or
            // flushing the buffers that the child copied from the test process.
            _exit(127);
        }
        // The parent must give up its write end, or the read below would never see the end of the
        // pipe when the daemon fails to start.
        close(fds[1]);
        char c;
        // Reads up to the newline instead of to the end of the pipe, because a running daemon
        // keeps its output open and the read would block. If exec failed, read returns 0 and the
        // address stays empty.
        while (read(fds[0], &c, 1) == 1 && c != '\n') {
            address_ += c;
        }
        close(fds[0]);
    }
    ~PrivateBus() {
        // The check matters because pid_ is -1 when pipe or fork failed, and kill with -1 would
        // signal every process the user may signal. waitpid then collects the child so that no
        // zombie remains.
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& address() const { return address_; }

private:
    pid_t pid_ = -1;
    std::string address_;
};

// Owns org.freedesktop.Notifications on a bus and reads the Notify calls that reach it.
class FakeNotificationService {
public:
    // The connection is private because libdbus allows closing only those; a shared one belongs to
    // the whole process. Registering has to come before a name can be requested. An early return
    // leaves owned_ false.
    explicit FakeNotificationService(const std::string& address) {
        bus_ = dbus_connection_open_private(address.c_str(), nullptr);
        if (bus_ == nullptr || !dbus_bus_register(bus_, nullptr)) {
            return;
        }
        // Without queueing, a name that is already taken is refused at once, and only primary
        // ownership counts as success.
        owned_ = dbus_bus_request_name(bus_, "org.freedesktop.Notifications", DBUS_NAME_FLAG_DO_NOT_QUEUE,
                                       nullptr) == DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER;
    }
    ~FakeNotificationService() {
        if (bus_ != nullptr) {
            // A private connection has to be closed before its last reference is dropped.
            dbus_connection_close(bus_);
            dbus_connection_unref(bus_);
        }
    }
    bool owned() const { return owned_; }

    // The summary and body of the next Notify call, waiting at most two seconds for it.
    bool nextNotify(std::string& appName, std::string& summary, std::string& body) {
        // Twenty rounds of up to 100 ms each give the two seconds.
        for (int i = 0; i < 20; ++i) {
            dbus_connection_read_write(bus_, 100);
            // One read may bring several messages, so the queue is emptied each round. Others,
            // such as the bus's own signals, are released and passed over.
            while (DBusMessage* m = dbus_connection_pop_message(bus_)) {
                bool found = dbus_message_is_method_call(m, "org.freedesktop.Notifications", "Notify");
                if (found) {
                    const char *app, *icon, *sum, *text;
                    dbus_uint32_t replaces;
                    // Takes the first five arguments of Notify and leaves the actions, hints and
                    // timeout unread. The strings point into the message, so they are copied
                    // before it is released.
                    dbus_message_get_args(m, nullptr, DBUS_TYPE_STRING, &app, DBUS_TYPE_UINT32, &replaces,
                                          DBUS_TYPE_STRING, &icon, DBUS_TYPE_STRING, &sum, DBUS_TYPE_STRING,
                                          &text, DBUS_TYPE_INVALID);
                    appName = app;
                    summary = sum;
                    body = text;
                }
                dbus_message_unref(m);
                if (found) {
                    return true;
                }
            }
        }
        return false;
    }

private:
    DBusConnection* bus_ = nullptr;
    bool owned_ = false;
};

const eng::LocalNotification kReminder{"dots-and-castles", "card game", "notification", "انرژی پر شد"};

}  // namespace

TEST(LocalNotificationService, AnAlarmIsPostedWhenItsDelayHasPassedOnTheLocalClock) {
    std::vector<eng::LocalNotification> posted;
    eng::LocalNotificationService service("app", std::make_unique<RecordingSink>(&posted));
    const int64_t t0 = eng::Ticks::fromDateTime({2026, 1, 1, 12, 0, 0});
    service.startAlarm("card game", "notification", "full", 40, t0);
    // One tick before the 40 minutes are up nothing may be posted; at exactly 40 minutes the alarm
    // is due, so the limit itself counts as passed.
    service.poll(t0 + 40 * perMinute - 1);
    EXPECT_TRUE(posted.empty());
    service.poll(t0 + 40 * perMinute);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].appName, "app");
    EXPECT_EQ(posted[0].text, "full");
    EXPECT_EQ(service.pendingCount(), 0u);
}

TEST(LocalNotificationService, ANewAlarmOfTheSameTitleReplacesThePendingOneAndZeroDelayPostsAtOnce) {
    std::vector<eng::LocalNotification> posted;
    eng::LocalNotificationService service("app", std::make_unique<RecordingSink>(&posted));
    service.startAlarm("card game", "notification", "later", 40, 0);
    service.startAlarm("other", "notification", "kept", 10, 0);
    // Posts from within startAlarm, without a poll, and removes the pending "later" alarm of the
    // same title. What remains is "other", hence a pending count of 1.
    service.startAlarm("card game", "notification", "now", 0, 0);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].text, "now");
    EXPECT_EQ(service.pendingCount(), 1u);
    service.cancelAlarm("other");
    // At 100 minutes both the 40 and the 10 minute alarm would be due, so a replaced or cancelled
    // alarm that survived would be posted here.
    service.poll(100 * perMinute);
    EXPECT_EQ(posted.size(), 1u);
}

TEST(DeviceNotificationSink, WithoutASessionBusTheNotificationBecomesALogLine) {
    ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/dots-and-castles-bus");
    // Removed as well, so that a session bus in the machine's runtime folder cannot be picked up
    // instead.
    ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
    dc::test::LogCapture log;
    eng::DeviceNotificationSink sink;
    // Writing to the log still counts as delivered. lastWentToDesktop is what tells the two routes
    // apart.
    EXPECT_TRUE(sink.post(kReminder));
    EXPECT_FALSE(sink.lastWentToDesktop());
    EXPECT_TRUE(log.Contains("انرژی پر شد"));
}

TEST(DeviceNotificationSink, ABusWithoutANotificationServiceFallsBackToTheLog) {
    PrivateBus bus;
    if (bus.address().empty()) {
        GTEST_SKIP() << "dbus-daemon did not start";
    }
    // Declared after the bus, so the variable is restored before the daemon is stopped.
    ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str());
    dc::test::LogCapture log;
    eng::DeviceNotificationSink sink;
    EXPECT_TRUE(sink.post(kReminder));
    EXPECT_FALSE(sink.lastWentToDesktop());
    EXPECT_TRUE(log.Contains("card game"));
}

TEST(DesktopNotificationSink, PostsNotifyToTheFreedesktopNotificationService) {
    PrivateBus bus;
    if (bus.address().empty()) {
        GTEST_SKIP() << "dbus-daemon did not start";
    }
    FakeNotificationService service(bus.address());
    // Stops the test here on failure, because nextNotify needs a working connection.
    ASSERT_TRUE(service.owned());
    ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str());
    eng::DesktopNotificationSink sink;
    // The fake service never replies and reads the bus only in nextNotify, on this same thread.
    // The post therefore has to succeed without an answer.
    ASSERT_TRUE(sink.post(kReminder));
    std::string app, summary, body;
    ASSERT_TRUE(service.nextNotify(app, summary, body));
    EXPECT_EQ(app, "dots-and-castles");
    EXPECT_EQ(summary, "card game");
    EXPECT_EQ(body, "انرژی پر شد");
}
