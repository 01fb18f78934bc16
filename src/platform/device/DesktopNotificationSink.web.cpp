// The browser's notifications (the Notification API), shown only when the player has allowed them for
// the page; the game never asks by itself, so a page that was not allowed posts nothing here.
#include <emscripten.h>

#include "platform/device/LocalNotificationService.h"

// clang-format off
EM_JS(bool, notificationsAllowed, (), {
    return typeof Notification !== 'undefined' && Notification.permission === 'granted';
});

// One notice per title: a newer one of the same title replaces the shown one.
EM_JS(bool, showNotification, (const char* title, const char* text), {
    try {
        new Notification(UTF8ToString(title), { body: UTF8ToString(text), tag: UTF8ToString(title) });
        return true;
    } catch (e) {
        return false;
    }
});
// clang-format on

namespace eng {

// The browser keeps no connection.
struct DesktopNotificationSink::Connection {};

DesktopNotificationSink::DesktopNotificationSink() = default;
DesktopNotificationSink::~DesktopNotificationSink() = default;

bool DesktopNotificationSink::connect() {
    return notificationsAllowed();
}

bool DesktopNotificationSink::post(const LocalNotification& notification) {
    return connect() && showNotification(notification.title.c_str(), notification.text.c_str());
}

}  // namespace eng
