// The managers that live for the whole run, with their settings, created by whichever scene the run
// starts in (the menu, or a match in tests and tools); later copies remove themselves at once.
#pragma once

namespace eng {
class Node;
}

namespace RunManagers {

inline constexpr float kMinutesPerLife = 20;
inline constexpr int kMaxLives = 5;

// GameplayManager (with the energy reminder), AIManager, BotManager, NetworkCoreManager, EnergyManager,
// StoreManager and ADManager (with the adverts' overlays), each on a child of `root`.
void Create(eng::Node& root);

}  // namespace RunManagers
