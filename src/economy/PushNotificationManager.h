// The game's side of the device's local notifications: the reminder that energy has refilled.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/device/LocalNotificationService.h"
#include "platform/scene/Component.h"

class PushNotificationManager : public eng::Component {
public:
    // Setting: the receiver the notifications are addressed to.
    std::string appName = "dots-and-castles";

    // The device's notification service, created on first use.
    std::unique_ptr<eng::LocalNotificationService> nativeObj;
    // Builds nativeObj; the device's own service unless a test or another platform replaces it.
    std::function<std::unique_ptr<eng::LocalNotificationService>(const std::string& appName)> createService;

    // The reminder's fixed title and category.
    static constexpr const char* kTitle = "card game";
    static constexpr const char* kCategory = "notification";

    // Asks for the energy reminder delayTime minutes from now (0: now). While the game is in front of the
    // player (focused and not paused) nothing is asked: the life bar says it already. A new request
    // replaces a pending one.
    void newOfflineEnergyNotification(int delayTime);
    // Drops a pending reminder (the player is back in the game).
    void cancelOfflineEnergyNotification();

    // Delivers alarms that have come due on the local clock.
    void update() override;

    // The game is in front of the player.
    bool applicationIsRunning() const;

private:
    eng::LocalNotificationService& service();
};
