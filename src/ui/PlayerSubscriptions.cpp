// Listeners of screen elements on players and managers.
#include "ui/PlayerSubscriptions.h"

void PlayerSubscriptions::Add(eng::Event<>& event, std::function<void()> listener) {
    connections_.push_back(event.subscribe(std::move(listener)));
}
