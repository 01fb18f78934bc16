// Network reachability for the game.
#include "online/NetworkCoreManager.h"

#include "platform/net/Reachability.h"

bool NetworkCoreManager::checkForConnection() const {
    return eng::Reachability::networkAvailable();
}
