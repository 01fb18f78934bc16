// The sound set-up shared by the scenes: clips, fader tuning, the switch's layout and colours.
#include "scenes/SoundSetup.h"

#include "platform/audio/AudioSource.h"
#include "platform/input/TapArea.h"
#include "platform/render/FillSprite.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "shell/AmbientAudioPlayer.h"
#include "shell/FadingAudioSource.h"
#include "shell/musicManager.h"

namespace SoundSetup {
namespace {

// Creates ready-configured sound nodes under whatever parent a scene passes in, and returns the
// main component of each so that the scene can adjust it further. Playback and switching happen in
// the components; this code only adds them, sets their values and links them by pointer. Each
// source is tied to a mixer parameter, "MusicVolume" for the music and "SFXVolume" for both
// ambience sources, so a channel's level acts on its sources together.
constexpr float kKnobTravel = 32;  // px from the switch's centre to either end

eng::Node& spriteNode(eng::Node& parent, const std::string& name, const std::string& picture,
                      eng::Vec2 size) {
    eng::Node& n = parent.createChild(name);
    auto& s = n.addComponent<eng::Sprite>();
    s.picture = picture;
    s.size = size;
    return n;
}

}  // namespace

musicManager& createMusicElement(eng::Node& parent) {
    eng::Node& n = parent.createChild("Music");
    auto& source = n.addComponent<eng::AudioSource>();
    source.mixerParameter = "MusicVolume";
    source.loop = true;
    auto& fader = n.addComponent<FadingAudioSource>();
    fader.FadeSpeed = kFadeSpeed;
    fader.FadeOutThreshold = kFadeOutThreshold;
    // The clips go to the manager just added, which need not be the one returned: if an earlier
    // manager holds the instance, the caller gets that one, and these assignments do not reach it.
    auto& manager = n.addComponent<musicManager>();
    manager.mainMenuMusic = kMenuMusic;
    manager.inGameMusics = {kMatchMusic1, kMatchMusic2};
    return musicManager::Get();
}

VolumeSwitcher& createVolumeSwitcher(eng::Node& parent, const std::string& name, VolumeSwitcherTypes type,
                                     eng::Vec3 localPosition) {
    eng::Node& root = parent.createChild(name);
    root.setLocalPosition(localPosition);
    spriteNode(root, "Back", "Dialogs/toggle_back", {120, 56});

    eng::Node& fillerNode = root.createChild("Filler");
    auto& filler = fillerNode.addComponent<eng::FillSprite>();
    filler.picture = "Dialogs/toggle_fill";
    filler.size = {106, 40};
    filler.fillMethod = eng::FillMethod::Horizontal;

    // Two empty nodes mark where the knob rests. At 32 px from the centre, the 52 px knob reaches
    // 58 px out, just inside the 60 px half-width of the back.
    eng::Node& onPos = root.createChild("OnPos");
    onPos.setLocalPosition({kKnobTravel, 0, 0});
    eng::Node& offPos = root.createChild("OffPos");
    offPos.setLocalPosition({-kKnobTravel, 0, 0});
    eng::Node& knobNode = spriteNode(root, "Knob", "Dialogs/toggle_knob", {52, 52});

    auto& area = root.addComponent<eng::TapArea>();
    // The tap area matches the back picture, so the whole switch reacts and not just the knob.
    area.size = {120, 56};
    root.addComponent<eng::Button>();

    auto& switcher = root.addComponent<VolumeSwitcher>();
    switcher.type = type;
    switcher.onColor = eng::Color::parse("#6DB33FFF");
    switcher.offColor = eng::Color::parse("#8C857AFF");
    switcher.fillerSprite = &filler;
    switcher.toggleSprite = knobNode.getComponent<eng::Sprite>();
    switcher.toggleSpriteOnPos = &onPos;
    switcher.toggleSpriteOffPos = &offPos;
    switcher.tweenDuration = 0.25f;
    switcher.tweenEase = eng::Ease::OutBack;
    return switcher;
}

AmbientAudioPlayer& createAmbience(eng::Node& parent) {
    eng::Node& n = parent.createChild("Ambience");
    // The wind and the birds use separate sources, so a bird call can play at its own volume
    // without interrupting the loop.
    auto& loop = n.createChild("BackgroundLoop").addComponent<eng::AudioSource>();
    loop.mixerParameter = "SFXVolume";
    loop.loop = true;
    loop.volume = 0.6f;
    auto& singles = n.createChild("RandomBased").addComponent<eng::AudioSource>();
    singles.mixerParameter = "SFXVolume";
    singles.volume = 0.8f;
    auto& player = n.addComponent<AmbientAudioPlayer>();
    player.backgroundLoopAmbientAudioSource = &loop;
    player.randomBasedAmbientAudioSource = &singles;
    player.minimumDelayForRandomBasedClips = 6;
    player.maximumDelayForRandomBasedClips = 14;
    // The list holds one set of clips: first the looping sounds, then those picked at random.
    // Another ambience would be a further pair of lists.
    player.ambientSoundClips = {
        {{"sounds/ambient_wind_loop.ogg"},
         {"sounds/ambient_bird_1.ogg", "sounds/ambient_bird_2.ogg", "sounds/ambient_bird_3.ogg"}}};
    return player;
}

}  // namespace SoundSetup
