// The run's managers and their settings, in one place for every scene that may come first.
#include "scenes/RunManagers.h"

#include "board/AIManager.h"
#include "economy/EnergyManager.h"
#include "economy/PushNotificationManager.h"
#include "economy/StoreManager.h"
#include "match/BotManager.h"
#include "match/GameplayManager.h"
#include "online/NetworkCoreManager.h"
#include "platform/scene/Node.h"
#include "scenes/AdvertOverlay.h"

namespace RunManagers {

void Create(eng::Node& root) {
    eng::Node& gameplayNode = root.createChild("GameplayManager");
    gameplayNode.addComponent<GameplayManager>();
    gameplayNode.addComponent<PushNotificationManager>();  // the energy reminder
    root.createChild("AIManager").addComponent<AIManager>();
    root.createChild("BotManager").addComponent<BotManager>();
    // The opponent is built from the bot table wherever the players are set up (the opponent search
    // comes before the match scene); the run's instances, whichever scene made them.
    BotManager::instance->ConnectTo(*GameplayManager::instance);
    root.createChild("NetworkCoreManager").addComponent<NetworkCoreManager>();
    auto& energy = root.createChild("EnergyManager").addComponent<EnergyManager>();
    energy.interval = kMinutesPerLife;
    energy.maxOfflineEnergy = kMaxLives;
    root.createChild("StoreManager").addComponent<StoreManager>();  // the daily reward's clock
    AdvertOverlay::Create(root);
}

}  // namespace RunManagers
