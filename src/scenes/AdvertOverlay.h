// Assembles the game's adverts: the ADManager with its two advert units and their full-screen overlays
// of our own art (a canvas over every scene that survives scene changes).
#pragma once

class ADManager;
namespace eng {
class Node;
}

namespace AdvertOverlay {

// Creates the manager under `parent`; when one already runs, the new copy removes itself and the running
// one is returned.
ADManager& Create(eng::Node& parent);

}  // namespace AdvertOverlay
