// Local notifications: alarms on the wall clock, posted to the device's sink or the log.
#include "platform/device/LocalNotificationService.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Ticks.h"

namespace eng {

// Keeps pending alarms in a list and hands them to a sink when their time comes. startAlarm()
// queues an alarm or posts it at once, and poll() must be called with the current ticks for queued
// ones to go out, as no timer runs here. The device sink tries the desktop first and falls back to
// the log.
bool LogNotificationSink::post(const LocalNotification& notification) {
    Log::info("Notification for ", notification.appName, " [", notification.title, " / ",
              notification.category, "]: ", notification.text);
    return true;
}

bool DeviceNotificationSink::post(const LocalNotification& notification) {
    lastWentToDesktop_ = desktop_.post(notification);
    return lastWentToDesktop_ || log_.post(notification);
}

LocalNotificationService::LocalNotificationService(std::string appName,
                                                   std::unique_ptr<NotificationSink> sink)
    : appName_(std::move(appName)), sink_(std::move(sink)) {}

void LocalNotificationService::startAlarm(const std::string& title, const std::string& category,
                                          const std::string& text, int delayMinutes, int64_t nowTicks) {
    // Done before the delay is looked at, so an immediate notification also drops the pending one
    // of its title.
    cancelAlarm(title);
    LocalNotification notification{appName_, title, category, text};
    if (delayMinutes <= 0) {
        sink_->post(notification);
        return;
    }
    pending_.push_back({nowTicks + delayMinutes * Ticks::perMinute, std::move(notification)});
}

void LocalNotificationService::cancelAlarm(const std::string& title) {
    std::erase_if(pending_, [&](const Alarm& alarm) { return alarm.notification.title == title; });
}

void LocalNotificationService::poll(int64_t nowTicks) {
    std::vector<Alarm> due;
    for (const Alarm& alarm : pending_) {
        if (alarm.due <= nowTicks) {
            due.push_back(alarm);
        }
    }
    if (due.empty()) {
        return;
    }
    // Taken off the list before posting, so an alarm is posted once and not retried if the sink
    // returns false.
    std::erase_if(pending_, [&](const Alarm& alarm) { return alarm.due <= nowTicks; });
    // Alarms due at the same tick keep the order they were started in. With alarms due at 30, 20
    // and 10, a poll at 20 posts 10, then 20, and leaves 30 pending.
    std::stable_sort(due.begin(), due.end(), [](const Alarm& a, const Alarm& b) { return a.due < b.due; });
    for (const Alarm& alarm : due) {
        sink_->post(alarm.notification);
    }
}

int64_t LocalNotificationService::dueTicks(const std::string& title) const {
    for (const Alarm& alarm : pending_) {
        if (alarm.notification.title == title) {
            return alarm.due;
        }
    }
    return 0;
}

}  // namespace eng
