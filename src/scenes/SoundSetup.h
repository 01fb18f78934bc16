// How scenes put together the game's sound: the persistent music element, the on/off switches of a
// settings or pause panel, and the match scene's ambience, with the clips and tuning values they use.
#pragma once

#include <string>

#include "platform/core/Vec.h"
#include "shell/VolumeSwitcher.h"

namespace eng {
class Node;
}
class AmbientAudioPlayer;
class musicManager;

namespace SoundSetup {

// Music pieces and ambience (files written by tools/sfxgen, listed in docs/assets.md).
inline constexpr const char* kMenuMusic = "sounds/music_menu.ogg";
inline constexpr const char* kMatchMusic1 = "sounds/music_match_1.ogg";
inline constexpr const char* kMatchMusic2 = "sounds/music_match_2.ogg";
// The cross-fade's speed (volume per second) and the volume at which the pieces are swapped.
inline constexpr float kFadeSpeed = 0.2f;
inline constexpr float kFadeOutThreshold = 0.05f;

// The music element: node "Music" with the music source, its fader and the musicManager, created under
// `parent` (the persistent root at start-up, or any scene node: the manager moves itself to the
// persistent root). Returns the manager that claimed the instance (an earlier one if there was one).
musicManager& createMusicElement(eng::Node& parent);

// An on/off switch for one channel under a Canvas, centred at `localPosition` (logical pixels), 120 x 56
// px, with its tap area and button wired: tapping it mutes or unmutes the channel and stores the choice.
// Name it e.g. "MusicSwitch" / "SoundSwitch".
VolumeSwitcher& createVolumeSwitcher(eng::Node& parent, const std::string& name, VolumeSwitcherTypes type,
                                     eng::Vec3 localPosition);

// The match scene's ambience: wind loop and birds at random times (every 6 to 14 s).
AmbientAudioPlayer& createAmbience(eng::Node& parent);

}  // namespace SoundSetup
