// Ambient loop and randomly timed single sounds of the match scene.
#include "shell/AmbientAudioPlayer.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace {

// Plays a looping background clip and a self-renewing chain of single sounds from one arena's set.
// start picks arena 0 and calls PlayAmbientAudio, which starts the loop and schedules the first
// single sound; each one played schedules the next. The name below ties scheduling and cancelling
// together, so both must use the same one.
constexpr const char* kNextClipCall = "PlayRandomBasedClip";
constexpr float kShortestDelay = 0.05f;  // seconds

// The list must not be empty, since there would be no valid index to draw; the callers test for
// that first.
const std::string& drawClip(const std::vector<std::string>& clips) {
    return clips[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(clips.size())))];
}

}  // namespace

void AmbientAudioPlayer::start() {
    playerArena = 0;
    PlayAmbientAudio();
}

const AmbientSoundClips* AmbientAudioPlayer::currentSet() const {
    if (playerArena < 0 || playerArena >= static_cast<int>(ambientSoundClips.size())) {
        eng::Log::warning("AmbientAudioPlayer: no ambient sound set for arena ", playerArena, " (",
                          ambientSoundClips.size(), " sets)");
        return nullptr;
    }
    return &ambientSoundClips[static_cast<size_t>(playerArena)];
}

void AmbientAudioPlayer::PlayAmbientAudio() {
    // Cancelling before the set is looked up means that an arena without a set ends the old chain
    // too.
    cancelInvoke(kNextClipCall);
    const AmbientSoundClips* set = currentSet();
    if (!set) {
        return;
    }
    if (backgroundLoopAmbientAudioSource && !set->backgroundLoop.empty()) {
        backgroundLoopAmbientAudioSource->clip = drawClip(set->backgroundLoop);
        backgroundLoopAmbientAudioSource->loop = true;
        backgroundLoopAmbientAudioSource->play();
    } else {
        eng::Log::warning("AmbientAudioPlayer: no background loop source or clip; no loop plays");
    }
    // Independent of the loop: single sounds still start when the loop's source or clips are
    // missing.
    if (randomBasedAmbientAudioSource && !set->randomBased.empty()) {
        ScheduleNextRandomBasedClip();
    }
}

void AmbientAudioPlayer::ScheduleNextRandomBasedClip() {
    const float drawn = eng::Random::Range(minimumDelayForRandomBasedClips, maximumDelayForRandomBasedClips);
    // A delay of 0 would play the next sound within the same call, over and over.
    const float delay = std::max(drawn, kShortestDelay);
    invoke(kNextClipCall, delay, [this] { PlayRandomBasedClip(); });
}

void AmbientAudioPlayer::PlayRandomBasedClip() {
    // The set is looked up again for each sound, so a changed playerArena takes effect here
    // without a restart. Returning early schedules nothing, which ends the chain until
    // PlayAmbientAudio is called again.
    const AmbientSoundClips* set = currentSet();
    if (!set || set->randomBased.empty() || !randomBasedAmbientAudioSource) {
        return;
    }
    randomBasedAmbientAudioSource->clip = drawClip(set->randomBased);
    randomBasedAmbientAudioSource->loop = false;
    randomBasedAmbientAudioSource->play();
    // The next delay counts from this clip's start, not from its end.
    ScheduleNextRandomBasedClip();
}
