// Energy (lives): one life back every refill interval on the device's local clock, also across the
// time the game was closed, and one life less for every lost match. Kept in the profile row.
#pragma once

#include <cstdint>

#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/SingleInstance.h"

class PushNotificationManager;

// Lives for the whole run (the first one claims EnergyManager::instance, a later one destroys itself).
// Reads and writes the profile through ORMLayer::instance, which must exist before it starts.
// Points in time and time spans are ticks (100 ns, see platform/core/Ticks.h) on the local clock.
class EnergyManager : public eng::Component, public eng::SingleInstance<EnergyManager> {
public:
    // Settings.
    float interval = 20;  // minutes from one life to the next (plus 5 s, see CheckForAddingOfflineEnergy)
    int maxOfflineEnergy = 5;  // the life bar draws five slots

    int currentOfflineEnergy = 0;                  // 0 .. maxOfflineEnergy
    std::int64_t lastOfflineEnergyCheckPoint = 0;  // when the next life is due
    std::int64_t offlineEnergyTimer = 0;           // the local time, sampled every frame
    // After every change of currentOfflineEnergy, and once at start.
    eng::Event<> onEnergyChanged;
    // The reminder that energy is full; found on the match controller's object at start when not set.
    PushNotificationManager* pushNotificationScript = nullptr;

    static constexpr double kCheckPeriod = 3;  // seconds of game time between refill checks

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    // Adds at most one life per call: the checkpoint moves on by one period; when energy is full, on to the
    // first checkpoint after now. A checkpoint more than one period ahead (the clock went back) is pulled in.
    void CheckForAddingOfflineEnergy();
    // Adds up to maxOfflineEnergy; at the maximum nothing changes and no event fires.
    void IncreaseOfflineEnergy(int amount);
    // The same in memory only, for lives already stored by a caller's own transaction (the energy store
    // pays and gives in one): call it once that transaction is committed.
    void LivesAddedOnDisk(int amount);
    // One life less, never below 0; the event fires even at 0.
    void ReduceOfflineEnergy();
    // The same in memory only, for a life already taken in the file by the match end's own transaction.
    void LifeTakenOnDisk();
    void FullOfflineEnergy();

    // Zero at full energy or once the checkpoint has passed (lives still being caught up).
    std::int64_t GetRemainedTimeToNextLife() const;
    bool OfflineEnergyLeft() const { return currentOfflineEnergy > 0; }
    bool OfflineEnergyIsMax() const { return currentOfflineEnergy == maxOfflineEnergy; }
    std::int64_t NextOfflineRefillTime() const { return lastOfflineEnergyCheckPoint; }

    // Asks for the reminder at the moment energy will be full, when the player wants reminders. Called
    // when the game leaves the player's sight (focus lost or paused); returning cancels it.
    void AddPushNotificationOnRemainingOfflineTime();

    // One refill period in ticks: interval minutes and 5 seconds.
    std::int64_t RefillPeriodTicks() const;

private:
    void SetPlayerOneEnergy();
    void OnApplicationHidden(bool hidden);

    eng::ListenerId focusListener_ = 0;
    eng::ListenerId pauseListener_ = 0;
};
