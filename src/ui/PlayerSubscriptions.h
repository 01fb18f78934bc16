// The listeners a screen element keeps on the events of a match player or a run-long manager, taken back
// when the element goes. Players are rebuilt for every match and take their events with them, so a
// listener is only taken back from an owner that still stands.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/Event.h"

class PlayerSubscriptions {
public:
    PlayerSubscriptions() = default;
    PlayerSubscriptions(const PlayerSubscriptions&) = delete;
    PlayerSubscriptions& operator=(const PlayerSubscriptions&) = delete;
    ~PlayerSubscriptions() { Clear(); }

    // `owner` is the object whose event it is: a Player of GameplayManager::players, GameplayManager,
    // EnergyManager or LanguageManager.
    void Add(eng::Event<>& event, const void* owner, std::function<void()> listener);
    // Takes every listener back from the owners that still stand.
    void Clear();
    // The match controller built new players: the old ones are gone with their listeners, so their
    // entries are forgotten (never removed: a new player may stand where an old one stood).
    void ForgetPlayers();
    bool empty() const { return entries_.empty(); }

    static bool OwnerAlive(const void* owner);

private:
    static bool IsManager(const void* owner);

    struct Entry {
        eng::Event<>* event;
        eng::ListenerId id;
        const void* owner;
    };
    std::vector<Entry> entries_;
};
