// Listeners of screen elements on players and managers.
#include "ui/PlayerSubscriptions.h"

#include <algorithm>

#include "data/Player.h"
#include "economy/EnergyManager.h"
#include "match/GameplayManager.h"
#include "ui/LanguageManager.h"

void PlayerSubscriptions::Add(eng::Event<>& event, const void* owner, std::function<void()> listener) {
    entries_.push_back({&event, event.add(std::move(listener)), owner});
}

bool PlayerSubscriptions::IsManager(const void* owner) {
    return owner != nullptr && (owner == GameplayManager::instance || owner == EnergyManager::instance ||
                                owner == LanguageManager::instance);
}

bool PlayerSubscriptions::OwnerAlive(const void* owner) {
    if (IsManager(owner)) {
        return true;
    }
    GameplayManager* gameplay = GameplayManager::instance;
    if (gameplay == nullptr || owner == nullptr) {
        return false;
    }
    return std::any_of(gameplay->players.begin(), gameplay->players.end(),
                       [owner](const auto& p) { return p.get() == owner; });
}

void PlayerSubscriptions::Clear() {
    for (const Entry& e : entries_) {
        if (OwnerAlive(e.owner)) {
            e.event->remove(e.id);
        }
    }
    entries_.clear();
}

void PlayerSubscriptions::ForgetPlayers() {
    std::erase_if(entries_, [](const Entry& e) { return !IsManager(e.owner); });
}
