// The game's music player and its two sound switches (music, sound effects): one instance for the
// whole run, kept across scene changes. The switches live in the profile row and in the audio mixer.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/SingleInstance.h"

namespace eng {
class AudioMixer;
class AudioSource;
}  // namespace eng
class FadingAudioSource;

// Set-up (SoundSetup::createMusicElement in src/scenes does all of it):
//   node "Music" with, in this order,
//     eng::AudioSource  mixerParameter = "MusicVolume", loop = true (every music piece goes here)
//     FadingAudioSource FadeSpeed / FadeOutThreshold as the scene wants
//     musicManager      mainMenuMusic = "sounds/music_menu.ogg",
//                       inGameMusics = {"sounds/music_match_1.ogg", "sounds/music_match_2.ogg"}
//   Effect sources route to "SFXVolume" (eng::AudioSource's default).
// The first musicManager claims `instance` and moves its node to the persistent root; a later one
// destroys its node at once. It needs ORMLayer::instance (the open game database) when it starts and
// whenever a switch is used; without one the switches still set the mixer but store nothing.
//
// Scene changes: changeSceneMusicIfNeeded(sceneName) is for the code that changes scenes (it may be
// called before the new scene is loaded, e.g. when going through the loading scene). The manager also
// listens to the engine's SceneManager::onSceneLoaded, so every loaded scene gets its music even when
// nobody announced it; a scene that was announced is not handled a second time when it arrives.
//
// A pause menu or settings dialog wires its "Music" and "Sound" switches as VolumeSwitcher widgets
// (see VolumeSwitcher.h); plain buttons may call switchMusicStatus() / switchSFXStatus().
class musicManager : public eng::Component, public eng::SingleInstance<musicManager> {
public:
    // Mixer parameter values in decibels.
    static constexpr float kOnDb = 0;
    static constexpr float kOffDb = -80;

    // Settings (clips are paths under assets).
    std::string mainMenuMusic;
    std::vector<std::string> inGameMusics;  // one is drawn at random for every match

    std::string inGameMusic;  // the piece of the current match
    FadingAudioSource* musicFader = nullptr;
    eng::AudioSource* audioSource = nullptr;
    eng::AudioMixer* masterMixer = nullptr;
    // The channels' current switch positions; set from the profile at start and by every switch.
    bool SFXStatus = true;
    bool MusicStatus = true;

    // The running manager; one is created on a persistent node of its own (with a silent music source,
    // no clips) when there is none yet, so that switches work in any scene.
    static musicManager& Get();

    // "mainGame": a random match piece, faded in at full volume and started; "mainMenu": the menu piece
    // faded in at full volume (nothing changes when it already plays); any other scene: no change.
    void changeSceneMusicIfNeeded(const std::string& sceneName);

    // Set the mixer (0 dB on, -80 dB off) and store the choice in the profile (1 on, 0 off).
    void muteMusicVolume();
    void unmuteMusicVolume();
    void muteSFXVolume();
    void unmuteSFXVolume();
    // Flip a channel: mute it when its status was on, unmute it otherwise.
    void switchMusicStatus();
    void switchSFXStatus();
    // Silence the music for a while without storing anything (an advert, a video); the undo turns the
    // music back on only when the stored setting is on, so a player's "off" is never overridden.
    void muteMusicVolumeTemporary();
    void unMuteMusicVolumeTemporary();

    // Start the music source if it is not playing; stop it.
    void PlayMusic();
    void StopMusic();

    void switchToInGameMusic();
    void switchToMainMenuMusic();
    void randomlySetInGameMusic();  // draws inGameMusic uniformly from inGameMusics

    // Set the mixer from the stored profile: effects from a fresh read, music from the cached profile.
    void setSFXVolumeFromDB();
    void setMusicVolumeFromDB();

    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    bool takeParts();
    void onSceneLoaded(const std::string& sceneName);
    void setMixer(const char* parameter, float decibels);

    eng::ListenerId sceneListener_ = 0;
    std::string announcedScene_;  // announced through changeSceneMusicIfNeeded, not yet loaded
};
