// The listeners a screen element keeps on the events of a match player or a run-long manager, taken back
// when the element goes. Each one is a connection to its event's own lifetime: a player rebuilt for the
// next match takes its listeners with it, and a listener is never taken back from an object that merely
// stands where the old one stood.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/Connection.h"
#include "platform/core/Event.h"

class PlayerSubscriptions {
public:
    PlayerSubscriptions() = default;
    PlayerSubscriptions(const PlayerSubscriptions&) = delete;
    PlayerSubscriptions& operator=(const PlayerSubscriptions&) = delete;

    void Add(eng::Event<>& event, std::function<void()> listener);
    // Takes every listener back from the events that still stand.
    void Clear() { connections_.clear(); }
    bool empty() const { return connections_.empty(); }

private:
    std::vector<eng::Connection> connections_;
};
