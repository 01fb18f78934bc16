// The music player: scene music with cross-fades, and the music and effect switches kept in the profile.
#include "shell/musicManager.h"

#include <exception>
#include <optional>

#include "data/ORMLayer.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"
#include "shell/FadingAudioSource.h"

namespace {

// Chooses the music for each scene and keeps the music and effect switches in step between the
// audio mixer, the status flags and the profile row. Scene changes arrive by announcement or from
// the engine's scene-loaded event, and announcedScene_ keeps the two from starting the same music
// twice. Switches set the mixer and the flag first and store the choice last, while start goes the
// other way, from profile to mixer. The fader and the audio source are looked up on the manager's
// own node when first needed.
constexpr const char* kMusicParameter = "MusicVolume";
constexpr const char* kSFXParameter = "SFXVolume";
constexpr const char* kMatchScene = "mainGame";
constexpr const char* kMenuScene = "mainMenu";

// The stored profile, or none (logged) when there is no database or no profile row.
std::optional<UserProfile> storedProfile(bool fresh) {
    if (!ORMLayer::instance) {
        eng::Log::warning("musicManager: no game database is open; the sound switches keep their default");
        return std::nullopt;
    }
    try {
        // A missing row and a failed read both reach the caller as an empty result, so one test
        // covers every failure and the caller leaves flag and mixer as they were.
        std::optional<UserProfile> profile = ORMLayer::instance->GetProfile(fresh);
        if (!profile) {
            eng::Log::warning("musicManager: the profile row is missing; the sound switches stay on");
        }
        return profile;
    } catch (const std::exception& e) {
        eng::Log::error("musicManager: the profile could not be read: ", e.what());
        return std::nullopt;
    }
}

// Stores a switch; a refused write leaves the mixer as set (the choice then lasts for this run only).
template <class Write>
void storeSwitch(const char* what, Write write) {
    if (!ORMLayer::instance) {
        eng::Log::warning("musicManager: no game database is open; the ", what, " setting is not kept");
        return;
    }
    try {
        write(*ORMLayer::instance);
    } catch (const std::exception& e) {
        eng::Log::error("musicManager: the ", what, " setting could not be stored: ", e.what());
    }
}

}  // namespace

musicManager& musicManager::Get() {
    if (instance == nullptr) {
        eng::Node& n = eng::Engine::current().scenes().persistentRoot().createChild("Music");
        auto& source = n.addComponent<eng::AudioSource>();
        source.mixerParameter = kMusicParameter;
        source.loop = true;
        n.addComponent<FadingAudioSource>();
        // Added last because takeParts looks for the other two on this node. Its awake has to
        // claim the instance during this call, since the return below dereferences it.
        n.addComponent<musicManager>();
    }
    return *instance;
}

void musicManager::awake() {
    // A manager that loses the claim stops before it registers a scene listener, which is why
    // onDestroy can return early for it.
    if (!claimInstance(this)) {
        return;
    }
    masterMixer = &engine().mixer();
    sceneListener_ =
        engine().scenes().onSceneLoaded.add([this](const std::string& name) { onSceneLoaded(name); });
}

void musicManager::start() {
    // The result is ignored on purpose: the switches act on the mixer, so they work even without a
    // source or a fader.
    takeParts();
    setSFXVolumeFromDB();
    setMusicVolumeFromDB();
}

void musicManager::onDestroy() {
    if (instance != this) {
        return;
    }
    // At shutdown the engine may already be gone, and the scene list must not be reached through
    // it then.
    if (sceneListener_ && eng::Engine::exists()) {
        engine().scenes().onSceneLoaded.remove(sceneListener_);
    }
    releaseInstance(this);
}

// Each music method calls this instead of relying on start, because Get can hand out a new manager
// that is used before its start has run. Parts already found are kept.
bool musicManager::takeParts() {
    if (!audioSource) {
        audioSource = node().getComponent<eng::AudioSource>();
    }
    if (!musicFader) {
        musicFader = node().getComponent<FadingAudioSource>();
    }
    if (!audioSource || !musicFader) {
        eng::Log::error(
            "musicManager on \"", node().name(),
            "\" needs an eng::AudioSource and a FadingAudioSource on its node; add them before it");
        return false;
    }
    return true;
}

// ---- scene music ----

void musicManager::changeSceneMusicIfNeeded(const std::string& sceneName) {
    // Recorded for every name, even one without music of its own, so that the scene's arrival can
    // be matched in onSceneLoaded.
    announcedScene_ = sceneName;
    if (sceneName == kMatchScene) {
        switchToInGameMusic();
    } else if (sceneName == kMenuScene) {
        switchToMainMenuMusic();
    }
}

void musicManager::onSceneLoaded(const std::string& sceneName) {
    // Say mainGame is announced and a loading scene arrives first: the names differ, so the
    // announcement is saved, overwritten by the call below and put back. When mainGame arrives it
    // matches and is cleared, and no second random piece is drawn.
    if (sceneName == announcedScene_) {
        announcedScene_.clear();
        return;
    }
    const std::string stillAnnounced = announcedScene_;
    changeSceneMusicIfNeeded(sceneName);
    // A scene on the way (the loading scene) keeps the announcement of the one that follows it.
    announcedScene_ = stillAnnounced;
}

void musicManager::switchToInGameMusic() {
    if (!takeParts()) {
        return;
    }
    // The piece must be drawn before the fade, which takes inGameMusic as its target.
    randomlySetInGameMusic();
    musicFader->Fade(inGameMusic, 1, true);
    PlayMusic();
}

void musicManager::switchToMainMenuMusic() {
    if (!takeParts()) {
        return;
    }
    musicFader->Fade(mainMenuMusic, 1, true);
}

void musicManager::randomlySetInGameMusic() {
    if (inGameMusics.empty()) {
        eng::Log::warning("musicManager: no match music is set (inGameMusics is empty)");
        inGameMusic.clear();
        return;
    }
    // The upper bound is the size itself, so this relies on Range leaving it out: two pieces give
    // index 0 or 1.
    inGameMusic =
        inGameMusics[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(inGameMusics.size())))];
}

void musicManager::PlayMusic() {
    if (takeParts() && !audioSource->isPlaying()) {
        audioSource->play();
    }
}

void musicManager::StopMusic() {
    if (takeParts()) {
        audioSource->stop();
    }
}

// ---- switches ----

void musicManager::setMixer(const char* parameter, float decibels) {
    if (!masterMixer) {
        masterMixer = &engine().mixer();
    }
    masterMixer->setFloat(parameter, decibels);
}

void musicManager::muteMusicVolume() {
    // Mixer and flag change before the write, so the player hears the switch even when storing
    // fails. The other three switch methods keep the same order.
    setMixer(kMusicParameter, kOffDb);
    MusicStatus = false;
    storeSwitch("music", [](ORMLayer& orm) { orm.setMusicVolume(0); });
}

void musicManager::unmuteMusicVolume() {
    setMixer(kMusicParameter, kOnDb);
    MusicStatus = true;
    storeSwitch("music", [](ORMLayer& orm) { orm.setMusicVolume(1); });
}

void musicManager::muteSFXVolume() {
    setMixer(kSFXParameter, kOffDb);
    SFXStatus = false;
    storeSwitch("sound", [](ORMLayer& orm) { orm.setSFXVolume(0); });
}

void musicManager::unmuteSFXVolume() {
    setMixer(kSFXParameter, kOnDb);
    SFXStatus = true;
    storeSwitch("sound", [](ORMLayer& orm) { orm.setSFXVolume(1); });
}

void musicManager::switchMusicStatus() {
    // The flag decides, not the mixer level. During a temporary mute MusicStatus can still be
    // true, and a switch then mutes for good and stores 0.
    if (MusicStatus) {
        muteMusicVolume();
    } else {
        unmuteMusicVolume();
    }
}

void musicManager::switchSFXStatus() {
    if (SFXStatus) {
        muteSFXVolume();
    } else {
        unmuteSFXVolume();
    }
}

void musicManager::muteMusicVolumeTemporary() {
    // MusicStatus and the profile stay untouched; the undo relies on the stored value to know
    // whether music was wanted.
    setMixer(kMusicParameter, kOffDb);
}

void musicManager::unMuteMusicVolumeTemporary() {
    // Read fresh: the cached profile still holds the setting from before the last switch.
    std::optional<UserProfile> profile = storedProfile(true);
    // With a stored 0 the mixer stays at -80 dB.
    if (profile && profile->musicVolume) {
        setMixer(kMusicParameter, kOnDb);
    }
}

void musicManager::setSFXVolumeFromDB() {
    std::optional<UserProfile> profile = storedProfile(true);
    if (!profile) {
        return;
    }
    // Set the mixer without writing the same value back.
    SFXStatus = profile->sfxVolume;
    setMixer(kSFXParameter, SFXStatus ? kOnDb : kOffDb);
}

void musicManager::setMusicVolumeFromDB() {
    std::optional<UserProfile> profile = storedProfile(false);
    if (!profile) {
        return;
    }
    // Flag and mixer are set together so that the next switchMusicStatus flips what is actually
    // heard.
    MusicStatus = profile->musicVolume;
    setMixer(kMusicParameter, MusicStatus ? kOnDb : kOffDb);
}
