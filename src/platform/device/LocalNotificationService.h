// The device's local-notification service: alarms that post a notification after a delay, delivered
// to the desktop's notification service over D-Bus when one runs, otherwise written to the log.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// One notification as the device shows it.
struct LocalNotification {
    std::string appName;  // the receiver the notification is posted for
    std::string title;
    std::string category;
    std::string text;  // UTF-8 in logical order; the desktop lays it out
};

// Where a due notification goes.
class NotificationSink {
public:
    virtual ~NotificationSink() = default;
    // Hands the notification on; false when this sink could not deliver it.
    virtual bool post(const LocalNotification& notification) = 0;
};

// Writes the notification as one line of the debug log.
class LogNotificationSink : public NotificationSink {
public:
    bool post(const LocalNotification& notification) override;
};

// The freedesktop notification service (org.freedesktop.Notifications) on the session bus. Connects on
// first use to the bus named by DBUS_SESSION_BUS_ADDRESS, or $XDG_RUNTIME_DIR/bus; never starts a bus.
// Posting does not wait for the service's answer, so it never blocks the frame on the desktop.
class DesktopNotificationSink : public NotificationSink {
public:
    DesktopNotificationSink();
    ~DesktopNotificationSink() override;
    DesktopNotificationSink(const DesktopNotificationSink&) = delete;
    DesktopNotificationSink& operator=(const DesktopNotificationSink&) = delete;

    // False when there is no session bus or no notification service on it.
    bool post(const LocalNotification& notification) override;

private:
    bool connect();

    struct Connection;
    std::unique_ptr<Connection> connection_;
    bool triedAddress_ = false;
};

// The desktop service first, the log when it cannot deliver.
class DeviceNotificationSink : public NotificationSink {
public:
    bool post(const LocalNotification& notification) override;
    bool lastWentToDesktop() const { return lastWentToDesktop_; }

private:
    DesktopNotificationSink desktop_;
    LogNotificationSink log_;
    bool lastWentToDesktop_ = false;
};

// Alarms on the local wall clock (ticks, see Ticks.h). An alarm lives as long as this object: on the
// desktop nothing posts it once the program has ended. A new alarm of the same app and title replaces
// the pending one, so one reminder is never shown twice.
class LocalNotificationService {
public:
    explicit LocalNotificationService(std::string appName, std::unique_ptr<NotificationSink> sink =
                                                               std::make_unique<DeviceNotificationSink>());

    const std::string& appName() const { return appName_; }
    NotificationSink& sink() { return *sink_; }

    // Posts the notification delayMinutes after nowTicks (at once for 0 or less, within this call).
    void startAlarm(const std::string& title, const std::string& category, const std::string& text,
                    int delayMinutes, int64_t nowTicks);
    // Drops every pending alarm of that title.
    void cancelAlarm(const std::string& title);
    // Posts every alarm that is due at nowTicks, earliest first.
    void poll(int64_t nowTicks);
    size_t pendingCount() const { return pending_.size(); }
    // The moment the pending alarm of that title is due; 0 when there is none.
    int64_t dueTicks(const std::string& title) const;

private:
    struct Alarm {
        int64_t due;
        LocalNotification notification;
    };

    std::string appName_;
    std::unique_ptr<NotificationSink> sink_;
    std::vector<Alarm> pending_;
};

}  // namespace eng
