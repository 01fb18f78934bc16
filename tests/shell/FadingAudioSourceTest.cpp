// The music fader on the headless engine: fade-in times, the cross-fade's steps and states, ignored
// fades, explicit speeds, and what activation does to its source.
#include <gtest/gtest.h>

#include <vector>

#include "SoundFixture.h"

namespace {

using State = FadingAudioSource::FadeState;
constexpr const char* kMenu = SoundSetup::kMenuMusic;
constexpr const char* kMatch = SoundSetup::kMatchMusic1;

// Gives each test one fader on its own node, with its source, already past its first frame. The
// tests call Fade, step frames and read the fader's state together with the source's clip and
// volume. Volumes move by speed / 60 per frame, which is where the tolerances of a few frames or
// of one step come from.
class FadingAudioSourceTest : public dc::test::SoundFixture {
protected:
    eng::Node* node = nullptr;
    eng::AudioSource* source = nullptr;
    FadingAudioSource* fade = nullptr;

    void SetUp() override {
        node = &h->root().createChild("Music");
        source = &node->addComponent<eng::AudioSource>();
        source->mixerParameter = "MusicVolume";
        fade = &node->addComponent<FadingAudioSource>();
        // The fader sets its starting volume by the end of this frame; the tests take 0.3 and no
        // fade as their starting point.
        h->advanceFrames(1);
    }

    // Frames until the fade is over (at most `limit` seconds); records each new state on the way.
    int framesUntilDone(std::vector<State>* states = nullptr, double limit = 60) {
        int frames = 0;
        // The limit ends the loop if a fade never finishes; the caller then sees too large a
        // count. If no fade is running, the result is 0.
        while (fade->fadeState != State::None && frames < limit * 60) {
            h->advanceFrames(1);
            ++frames;
            // Only changes are added, so a list that already ends with the present state gets no
            // duplicate. The closing None is recorded too.
            if (states && (states->empty() || states->back() != fade->fadeState)) {
                states->push_back(fade->fadeState);
            }
        }
        return frames;
    }
};

TEST_F(FadingAudioSourceTest, StartsAtItsStartingVolumeWithNoFade) {
    EXPECT_FLOAT_EQ(source->volume, 0.3f);
    EXPECT_EQ(fade->fadeState, State::None);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(FadingAudioSourceTest, AFullFadeInFromStartingVolumeAtSpeedFiveHundredthsTakesFourteenSeconds) {
    fade->Fade(kMenu, 1, true);
    EXPECT_EQ(fade->fadeState, State::FadingIn);
    EXPECT_TRUE(source->isPlaying());
    // By now the volume is about 0.3 + 13.9 x 0.05 = 0.995, just short of the target.
    h->advance(13.9);
    EXPECT_EQ(fade->fadeState, State::FadingIn);
    EXPECT_LT(source->volume, 1.f);
    const int more = framesUntilDone();
    // 13.9 s are 834 frames; with those still needed the total must be 14 s, since (1 - 0.3) /
    // 0.05 = 14, give or take 2.5 frames.
    EXPECT_NEAR((13.9 * 60 + more) / 60.0, 14.0, 2.5 / 60);
    // Not clamped: the last step may end a little past the target, never by more than one step.
    EXPECT_GE(source->volume, 1.f);
    EXPECT_LT(source->volume, 1.f + 0.05f / 60 + 1e-4f);
}

TEST_F(FadingAudioSourceTest, WithNothingPlayingTheNewClipStartsAtOnceAndOnlyFadesIn) {
    std::vector<State> states{fade->fadeState};
    fade->Fade(kMenu, 1, true);
    // Taken before any frame runs, so it shows that Fade itself goes straight to FadingIn, with no
    // fading out in between.
    states.push_back(fade->fadeState);
    framesUntilDone(&states);
    EXPECT_EQ(states, (std::vector<State>{State::None, State::FadingIn, State::None}));
    EXPECT_EQ(source->clip, kMenu);
    EXPECT_TRUE(source->loop);
    EXPECT_EQ(h->audio().timesPlayed(kMenu), 1);
}

TEST_F(FadingAudioSourceTest, ACrossFadeGoesDownToTheThresholdSwitchesAndComesUpToTheNewVolume) {
    fade->Fade(kMenu, 1, true);
    framesUntilDone();
    std::vector<State> states{State::None};
    fade->Fade(kMatch, 0.8f, true);
    // The -1 stays if the switch is never caught, and then fails the lower bound below.
    float lowestMenuVolume = 1, volumeAtSwitch = -1;
    while (source->clip == kMenu) {
        h->advanceFrames(1);
        if (source->clip == kMenu) {
            EXPECT_LE(source->volume, lowestMenuVolume + 1e-6f) << "the old piece only goes down";
            lowestMenuVolume = source->volume;
        } else {
            volumeAtSwitch = source->volume;
        }
        if (states.back() != fade->fadeState) {
            states.push_back(fade->fadeState);
        }
    }
    // The switch comes in the first frame at or under the threshold. One step is 0.05 / 60, about
    // 0.0008, so the volume lies between roughly 0.049 and 0.05, and the new piece comes up from
    // there, not from zero.
    EXPECT_LE(volumeAtSwitch, 0.05f);
    EXPECT_GT(volumeAtSwitch, 0.05f - 0.05f / 60 - 1e-4f);
    EXPECT_EQ(h->audio().timesPlayed(kMatch), 1);
    framesUntilDone(&states);
    EXPECT_EQ(states, (std::vector<State>{State::None, State::FadingOut, State::FadingIn, State::None}));
    EXPECT_GE(source->volume, 0.8f);
    EXPECT_LT(source->volume, 0.81f);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(FadingAudioSourceTest, AFadeToTheClipAlreadyOnTheSourceOrToNoClipChangesNothing) {
    fade->Fade(kMenu, 1, true);
    framesUntilDone();
    const float volume = source->volume;
    for (const char* clip : {kMenu, ""}) {
        // Volume and loop differ from those in force, so a fade that was only partly ignored would
        // show in one of them.
        fade->Fade(clip, 0.5f, false);
        EXPECT_EQ(fade->fadeState, State::None) << clip;
        h->advance(1);
        EXPECT_EQ(source->clip, kMenu);
        EXPECT_TRUE(source->loop);
        EXPECT_FLOAT_EQ(source->volume, volume);
    }
    EXPECT_EQ(h->audio().timesPlayed(kMenu), 1);
}

TEST_F(FadingAudioSourceTest, ComingBackToThePieceThatIsFadingOutFadesItBackInsteadOfSwitching) {
    fade->Fade(kMenu, 1, true);
    framesUntilDone();
    fade->Fade(kMatch, 1, true);
    // Two seconds at 0.05 take the volume from 1 to about 0.9, far above the threshold, so the old
    // clip is still on the source.
    h->advance(2);
    ASSERT_EQ(fade->fadeState, State::FadingOut);
    // The clip is already on the source, which would normally make the call do nothing; because it
    // is fading out, the call turns the fade round. The play count of 1 below shows that the piece
    // is not started afresh.
    fade->Fade(kMenu, 1, true);
    EXPECT_EQ(fade->fadeState, State::FadingIn);
    framesUntilDone();
    EXPECT_EQ(source->clip, kMenu);
    EXPECT_GE(source->volume, 1.f);
    EXPECT_EQ(h->audio().timesPlayed(kMatch), 0);
    EXPECT_EQ(h->audio().timesPlayed(kMenu), 1);
}

TEST_F(FadingAudioSourceTest, TheFiveArgumentFadeUsesItsOwnSpeedAndThresholdForThatFadeOnly) {
    fade->Fade(kMenu, 1, true, 0.7f, 0.5f);
    EXPECT_NEAR(framesUntilDone() / 60.0, 1.0, 2.5 / 60);  // 0.3 -> 1 at 0.7 per second
    fade->Fade(kMatch, 1, true, 1.0f, 0.5f);
    // From 1 down to 0.5 at 1.0 per second takes half a second. A step is 1/60, about 0.017, so
    // the volume at the switch cannot be under 0.48.
    h->advanceUntil([&] { return source->clip == kMatch; }, 5);
    EXPECT_LE(source->volume, 0.5f);
    EXPECT_GT(source->volume, 0.48f);
    // A later three-argument fade is back on the fader's settings.
    fade->Fade(kMenu, 1, true);
    // Read with no frame in between, so the call to Fade itself must have put the fader's own
    // settings back.
    EXPECT_FLOAT_EQ(fade->FadeSpeedPrivate, 0.05f);
    EXPECT_FLOAT_EQ(fade->FadeOutThresholdPrivate, 0.05f);
}

TEST_F(FadingAudioSourceTest, SceneSettingsSetAfterCreationApplyToTheFades) {
    // A second fader is needed because the fixture's has already had its first frame.
    auto& other = h->root().createChild("Other");
    auto& otherSource = other.addComponent<eng::AudioSource>();
    auto& otherFade = other.addComponent<FadingAudioSource>();
    otherFade.FadeSpeed = 0.35f;
    h->advanceFrames(1);
    otherFade.Fade(kMenu, 1, true);
    int frames = 0;
    while (otherFade.fadeState != State::None && frames < 600) {
        h->advanceFrames(1);
        ++frames;
    }
    // (1 - 0.3) / 0.35 = 2 s, or 120 frames, well inside the limit of 600.
    EXPECT_NEAR(frames / 60.0, 2.0, 2.5 / 60);
    EXPECT_TRUE(otherSource.isPlaying());
}

TEST_F(FadingAudioSourceTest, DeactivatingTheFaderStopsAndDisablesItsSourceAndActivatingPlaysItAgain) {
    fade->Fade(kMenu, 1, true);
    h->advance(1);
    node->setActive(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(source->enabled());
    EXPECT_EQ(fade->fadeState, State::None);
    // A fade asked for while disabled puts the clip on without playing it.
    fade->Fade(kMatch, 1, true);
    h->advance(1);
    EXPECT_EQ(source->clip, kMatch);
    EXPECT_FALSE(source->isPlaying());
    // Activating plays whatever clip is on the source by then, here the one put on while it was
    // disabled, and fades it in.
    node->setActive(true);
    EXPECT_TRUE(source->enabled());
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(fade->fadeState, State::FadingIn);
}

TEST_F(FadingAudioSourceTest, StopEndsTheFadeAndPlayStartsTheSourceFadingIn) {
    fade->Fade(kMenu, 1, true);
    h->advance(1);
    fade->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(fade->fadeState, State::None);
    const float volume = source->volume;
    h->advance(1);
    // Stop leaves the volume where it was, and a second of frames must not move it. Play then goes
    // on upwards from that value.
    EXPECT_FLOAT_EQ(source->volume, volume);
    fade->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(fade->fadeState, State::FadingIn);
    h->advance(1);
    EXPECT_GT(source->volume, volume);
}

TEST_F(FadingAudioSourceTest, TheFadeKeepsGoingWhileGameTimeIsStopped) {
    h->engine().clock().setTimeScale(0);
    fade->Fade(kMenu, 1, true);
    h->advance(1);
    // One second at 0.05 on top of 0.3. On game time the volume would still be 0.3; the tolerance
    // is a little over two steps.
    EXPECT_NEAR(source->volume, 0.35f, 0.002f);
}

}  // namespace
