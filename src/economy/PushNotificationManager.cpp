// The energy reminder through the device's local notifications.
#include "economy/PushNotificationManager.h"

#include "platform/scene/Engine.h"
#include "ui/LanguageManager.h"
#include "ui/TextType.h"

// Alarms go through one notification service, which the first accepted request builds and later
// requests, cancelling and polling then share. A request made while the game is focused and not
// paused ends before the service is touched, so without an earlier accepted request there is no
// service, and cancelling or polling does nothing.
eng::LocalNotificationService& PushNotificationManager::service() {
    if (!nativeObj) {
        nativeObj =
            createService ? createService(appName) : std::make_unique<eng::LocalNotificationService>(appName);
    }
    return *nativeObj;
}

bool PushNotificationManager::applicationIsRunning() const {
    const eng::Input& input = engine().input();
    return input.focused() && !input.paused();
}

void PushNotificationManager::newOfflineEnergyNotification(int delayTime) {
    if (applicationIsRunning()) {
        return;
    }
    // Logical order: the desktop lays out the Persian text itself.
    std::string text =
        LanguageManager::Get().GetLanguageText(TextType::FromCode_NotificationEnergyFilled).text;
    // The start time comes from the same wall clock that update passes to poll, so setting and
    // checking use one time base.
    service().startAlarm(kTitle, kCategory, text, delayTime, engine().wallClock().nowTicks());
}

void PushNotificationManager::cancelOfflineEnergyNotification() {
    if (nativeObj) {
        nativeObj->cancelAlarm(kTitle);
    }
}

void PushNotificationManager::update() {
    if (nativeObj) {
        nativeObj->poll(engine().wallClock().nowTicks());
    }
}
