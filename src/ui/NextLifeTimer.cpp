// The next-life timer's switch to the full mark.
#include "ui/NextLifeTimer.h"

#include "economy/EnergyManager.h"
#include "platform/scene/Node.h"

void NextLifeTimer::start() {
    energy_ = EnergyManager::instance;
    if (energy_ != nullptr) {
        listener_ = energy_->onEnergyChanged.add([this] { Show(); });
    }
    Show();
}

void NextLifeTimer::onDestroy() {
    // The energy manager lives for the whole run; at shutdown it may have gone first.
    if (energy_ != nullptr && EnergyManager::instance == energy_) {
        energy_->onEnergyChanged.remove(listener_);
    }
    energy_ = nullptr;
}

void NextLifeTimer::Show() {
    const bool full = energy_ == nullptr || energy_->OfflineEnergyIsMax();
    if (timer != nullptr) {
        timer->setActive(!full);
    }
    if (fullMark != nullptr) {
        fullMark->setActive(full);
    }
}
