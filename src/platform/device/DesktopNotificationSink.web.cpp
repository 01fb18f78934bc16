// The browser's notifications (the Notification API), shown only when the player has allowed them for
// the page; the game never asks by itself, so a page that was not allowed posts nothing here.
#include <emscripten.h>

#include "platform/device/LocalNotificationService.h"

namespace eng {

// The browser keeps no connection.
struct DesktopNotificationSink::Connection {};

DesktopNotificationSink::DesktopNotificationSink() = default;
DesktopNotificationSink::~DesktopNotificationSink() = default;

bool DesktopNotificationSink::connect() {
    return EM_ASM_INT({
               return typeof Notification != = 'undefined' && Notification.permission == = 'granted' ? 1 : 0;
           }) != 0;
}

bool DesktopNotificationSink::post(const LocalNotification& notification) {
    if (!connect()) {
        return false;
    }
    return EM_ASM_INT(
               {
                   try {
                       new Notification(UTF8ToString($0), {body : UTF8ToString($1), tag : UTF8ToString($0)});
                       return 1;
                   } catch (e) {
                       return 0;
                   }
               },
               notification.title.c_str(), notification.text.c_str()) != 0;
}

}  // namespace eng
