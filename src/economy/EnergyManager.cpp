// Energy and its timed refill.
#include "economy/EnergyManager.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "data/ORMLayer.h"
#include "economy/PushNotificationManager.h"
#include "match/GameplayManager.h"
#include "platform/core/Ticks.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"

namespace {

constexpr const char* kCheckInvoke = "CheckForAddingOfflineEnergy";
constexpr const char* kNotificationHost = "/Managers_Public/GameplayManager";
constexpr std::int64_t kPeriodExtra = 5 * eng::Ticks::perSecond;

ORMLayer& orm() {
    if (!ORMLayer::instance) {
        throw std::logic_error(
            "EnergyManager needs the data access layer: create the ORMLayer at start-up first");
    }
    return *ORMLayer::instance;
}

// The node at an absolute path ("/Root/Child") among the persistent nodes and the active scene.
eng::Node* findByPath(eng::Engine& engine, std::string_view path) {
    if (path.starts_with('/')) {
        path.remove_prefix(1);
    }
    if (eng::Node* node = engine.scenes().persistentRoot().find(path)) {
        return node;
    }
    eng::Scene* scene = engine.scenes().activeScene();
    return scene != nullptr ? scene->root().find(path) : nullptr;
}

}  // namespace

void EnergyManager::awake() {
    claimInstance(this);
}

void EnergyManager::onDestroy() {
    if (instance == this) {
        engine().input().onFocusChanged.remove(focusListener_);
        engine().input().onPauseChanged.remove(pauseListener_);
    }
    releaseInstance(this);
}

std::int64_t EnergyManager::RefillPeriodTicks() const {
    return static_cast<std::int64_t>(std::llround(static_cast<double>(interval) * eng::Ticks::perMinute)) +
           kPeriodExtra;
}

void EnergyManager::start() {
    if (instance != this) {
        return;
    }
    if (pushNotificationScript == nullptr) {
        eng::Node* host = findByPath(engine(), kNotificationHost);
        if (host == nullptr && GameplayManager::instance != nullptr) {
            host = &GameplayManager::instance->node();
        }
        if (host != nullptr) {
            pushNotificationScript = host->getComponent<PushNotificationManager>();
        }
        if (pushNotificationScript == nullptr) {
            pushNotificationScript = node().getComponent<PushNotificationManager>();
        }
        if (pushNotificationScript == nullptr) {
            pushNotificationScript = &node().addComponent<PushNotificationManager>();
        }
    }
    offlineEnergyTimer = engine().wallClock().nowTicks();
    // From here on the stored energy is read within 0..maxOfflineEnergy (a damaged save is mended).
    orm().SetMaxOfflineEnergy(maxOfflineEnergy);
    lastOfflineEnergyCheckPoint = orm().GetOfflineRefillEnergyCheckPoint();
    if (lastOfflineEnergyCheckPoint == 0) {
        // First start: the refill clock begins now.
        lastOfflineEnergyCheckPoint = offlineEnergyTimer + RefillPeriodTicks();
        orm().SetOfflineRefillEnergyCheckPoint(lastOfflineEnergyCheckPoint);
    }
    currentOfflineEnergy = orm().GetOfflineEnergy();
    onEnergyChanged.raise();
    invokeRepeating(kCheckInvoke, 0, kCheckPeriod, [this] { CheckForAddingOfflineEnergy(); });

    eng::Input& input = engine().input();
    focusListener_ = input.onFocusChanged.add([this](bool focused) { OnApplicationHidden(!focused); });
    pauseListener_ = input.onPauseChanged.add([this](bool paused) { OnApplicationHidden(paused); });
}

void EnergyManager::update() {
    offlineEnergyTimer = engine().wallClock().nowTicks();
}

void EnergyManager::CheckForAddingOfflineEnergy() {
    const std::int64_t period = RefillPeriodTicks();
    // The local clock went back (daylight saving ended, the time was corrected): the next life is still
    // never more than one period away, instead of waiting for the old time to come round again.
    if (lastOfflineEnergyCheckPoint - offlineEnergyTimer > period) {
        lastOfflineEnergyCheckPoint = offlineEnergyTimer + period;
        orm().SetOfflineRefillEnergyCheckPoint(lastOfflineEnergyCheckPoint);
        return;
    }
    if (offlineEnergyTimer < lastOfflineEnergyCheckPoint) {
        return;
    }
    if (currentOfflineEnergy >= maxOfflineEnergy) {
        // Full: there is no life to catch up, so the checkpoint goes on to the first one after now in one
        // step, on the same beat. Step by step, a life lost after days away would come back 3 s later.
        lastOfflineEnergyCheckPoint +=
            ((offlineEnergyTimer - lastOfflineEnergyCheckPoint) / period + 1) * period;
    } else {
        lastOfflineEnergyCheckPoint += period;
    }
    orm().SetOfflineRefillEnergyCheckPoint(lastOfflineEnergyCheckPoint);
    IncreaseOfflineEnergy(1);
}

void EnergyManager::IncreaseOfflineEnergy(int amount) {
    if (currentOfflineEnergy >= maxOfflineEnergy) {
        return;
    }
    // Stored first: a refused write must not leave lives in memory that the next start takes away.
    orm().IncreaseOfflineEnergy(amount, maxOfflineEnergy);
    LivesAddedOnDisk(amount);
}

void EnergyManager::LivesAddedOnDisk(int amount) {
    if (currentOfflineEnergy >= maxOfflineEnergy) {
        return;
    }
    currentOfflineEnergy =
        std::min(currentOfflineEnergy + std::clamp(amount, 0, maxOfflineEnergy), maxOfflineEnergy);
    SetPlayerOneEnergy();
    onEnergyChanged.raise();
    // The reminder says energy is full: asked for when it has just become full.
    if (currentOfflineEnergy == maxOfflineEnergy && pushNotificationScript != nullptr) {
        pushNotificationScript->newOfflineEnergyNotification(0);
    }
}

void EnergyManager::ReduceOfflineEnergy() {
    orm().ReduceOfflineEnergy();
    LifeTakenOnDisk();
}

void EnergyManager::LifeTakenOnDisk() {
    currentOfflineEnergy = std::max(currentOfflineEnergy - 1, 0);
    SetPlayerOneEnergy();
    onEnergyChanged.raise();
    // A match lost behind another window: the reminder asked for on leaving would now come too early.
    if (pushNotificationScript != nullptr && !pushNotificationScript->applicationIsRunning()) {
        AddPushNotificationOnRemainingOfflineTime();
    }
}

void EnergyManager::FullOfflineEnergy() {
    currentOfflineEnergy = maxOfflineEnergy;
    orm().FullOfflineEnergy(maxOfflineEnergy);
    SetPlayerOneEnergy();
    onEnergyChanged.raise();
}

std::int64_t EnergyManager::GetRemainedTimeToNextLife() const {
    if (offlineEnergyTimer > lastOfflineEnergyCheckPoint || currentOfflineEnergy >= maxOfflineEnergy) {
        return 0;
    }
    return lastOfflineEnergyCheckPoint - offlineEnergyTimer;
}

void EnergyManager::AddPushNotificationOnRemainingOfflineTime() {
    if (pushNotificationScript == nullptr) {
        return;
    }
    std::optional<UserProfile> profile = orm().GetProfile(false);
    if (!profile || !profile->offlineEnergyNotification) {
        return;
    }
    // The moment energy is really full: the next checkpoint, then one period per further missing life.
    // Whole minutes of interval x missing lives would ignore the checkpoint and the 5 s per life, so the
    // "full" reminder could come before energy is full, and once more when it fills. Rounded up, and a
    // check period later, so the refill itself (which replaces the alarm) always comes first.
    const std::int64_t missing = maxOfflineEnergy - currentOfflineEnergy;
    const std::int64_t toFull = std::max<std::int64_t>(lastOfflineEnergyCheckPoint - offlineEnergyTimer, 0) +
                                (missing - 1) * RefillPeriodTicks() +
                                static_cast<std::int64_t>(kCheckPeriod * eng::Ticks::perSecond);
    const int delay = static_cast<int>((toFull + eng::Ticks::perMinute - 1) / eng::Ticks::perMinute);
    pushNotificationScript->newOfflineEnergyNotification(delay);
}

void EnergyManager::OnApplicationHidden(bool hidden) {
    if (pushNotificationScript == nullptr) {
        return;
    }
    if (!hidden) {
        pushNotificationScript->cancelOfflineEnergyNotification();
    } else if (currentOfflineEnergy < maxOfflineEnergy) {
        AddPushNotificationOnRemainingOfflineTime();
    }
}

void EnergyManager::SetPlayerOneEnergy() {
    if (GameplayManager::instance == nullptr) {
        return;
    }
    if (Player* player = GameplayManager::instance->GetPlayer(PlayersSide::PlayerOne)) {
        player->userProfile.offlineEnergy = currentOfflineEnergy;
    }
}
