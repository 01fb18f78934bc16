// The match scene's ambience built the way the match scene builds it: the loop, single sounds at random
// intervals within the set bounds, the set of the player's arena, and the end of it all with the scene.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "SoundFixture.h"
#include "shell/AmbientAudioPlayer.h"

namespace {

// Counts how often each clip was started and compares the counts with the engine's clock. A test
// creates the ambience, changes its delays or clip sets if it needs to, and only then runs the
// first frame, in which the player starts. singleSoundTimes turns the running total of birdsPlayed
// into a list of start times, on which the checks of the intervals and of the silence after a
// scene change rest.
const std::vector<std::string> kBirds = {"sounds/ambient_bird_1.ogg", "sounds/ambient_bird_2.ogg",
                                         "sounds/ambient_bird_3.ogg"};
constexpr const char* kWind = "sounds/ambient_wind_loop.ogg";

class AmbientAudioPlayerTest : public dc::test::SoundFixture {
protected:
    int birdsPlayed() {
        int n = 0;
        for (const std::string& clip : kBirds) {
            n += h->audio().timesPlayed(clip);
        }
        return n;
    }
    // The times (s) at which single sounds started over `seconds` of frames.
    std::vector<double> singleSoundTimes(double seconds) {
        std::vector<double> times;
        // The counts run on from earlier in the test, so the search begins at the present total
        // and reports new sounds only.
        int seen = birdsPlayed();
        // One frame at a time, so a start is known to 1/60 s. Two sounds in the same frame would
        // be listed as one.
        for (int frame = 0; frame < seconds * 60; ++frame) {
            h->advanceFrames(1);
            if (birdsPlayed() != seen) {
                seen = birdsPlayed();
                times.push_back(h->engine().clock().time());
            }
        }
        return times;
    }
};

TEST_F(AmbientAudioPlayerTest, TheMatchSceneStartsTheBackgroundLoopAndKeepsItLooping) {
    AmbientAudioPlayer& ambience = SoundSetup::createAmbience(h->root());
    h->advanceFrames(1);
    EXPECT_EQ(ambience.backgroundLoopAmbientAudioSource->clip, kWind);
    EXPECT_EQ(h->audio().timesPlayed(kWind), 1);
    h->advance(90);
    EXPECT_TRUE(ambience.backgroundLoopAmbientAudioSource->isPlaying());
    // Still one start after 90 s: the source itself loops and nobody plays the clip again.
    EXPECT_EQ(h->audio().timesPlayed(kWind), 1);
}

TEST_F(AmbientAudioPlayerTest, SingleSoundsComeAtRandomIntervalsWithinTheBoundsAndDrawEveryClip) {
    AmbientAudioPlayer& ambience = SoundSetup::createAmbience(h->root());
    ambience.minimumDelayForRandomBasedClips = 2;
    ambience.maximumDelayForRandomBasedClips = 5;
    const double started = h->engine().clock().time();
    h->advanceFrames(1);
    std::vector<double> times = singleSoundTimes(200);
    // Even if every delay were the longest, 200 s / 5 s gives 40 sounds.
    ASSERT_GE(times.size(), 40u);
    std::set<double> gaps;
    // Counting from the creation makes the first sound obey the bounds as well, so it may not come
    // at once.
    double previous = started;
    for (double t : times) {
        const double gap = t - previous;
        // Sounds start on frame borders, so a frame and a half (0.025 s) is allowed on each side:
        // 1.975 to 5.025 s.
        EXPECT_GE(gap, 2 - 1.5 / 60);
        EXPECT_LE(gap, 5 + 1.5 / 60);
        // Gaps are sorted into tenths of a second: 2.31 and 2.34 both become 23. The range from 2
        // to 5 s has 31 such values, while a fixed interval would fill one or two.
        gaps.insert(std::round(gap * 10));
        previous = t;
    }
    EXPECT_GT(gaps.size(), 10u) << "the intervals are drawn, not fixed";
    for (const std::string& clip : kBirds) {
        EXPECT_GT(h->audio().timesPlayed(clip), 3) << clip;
    }
}

TEST_F(AmbientAudioPlayerTest, TheAmbienceEndsWithTheScene) {
    SoundSetup::createAmbience(h->root());
    h->advance(30);
    // Without this the silence after the scene change would prove nothing.
    ASSERT_GT(birdsPlayed(), 0);
    loadScene("mainMenu");
    const int played = birdsPlayed();
    EXPECT_TRUE(singleSoundTimes(60).empty());
    EXPECT_EQ(birdsPlayed(), played);
}

TEST_F(AmbientAudioPlayerTest, StartUsesTheFirstSetAndPlayAmbientAudioThePlayersArenaWithoutASecondChain) {
    AmbientAudioPlayer& ambience = SoundSetup::createAmbience(h->root());
    // Equal bounds leave nothing to chance: one sound each second.
    ambience.minimumDelayForRandomBasedClips = 1;
    ambience.maximumDelayForRandomBasedClips = 1;
    // In a set the first list holds the loop and the second the single sounds, as the checks below
    // show.
    ambience.ambientSoundClips.push_back({{"sounds/choosing_turn.ogg"}, {"sounds/coins.ogg"}});
    ambience.playerArena = 1;
    h->advanceFrames(1);
    // The start puts the arena back to 0 whatever was set before, so another arena has to be
    // chosen afterwards, followed by PlayAmbientAudio.
    EXPECT_EQ(ambience.playerArena, 0);
    EXPECT_EQ(ambience.backgroundLoopAmbientAudioSource->clip, kWind);

    ambience.playerArena = 1;
    ambience.PlayAmbientAudio();
    EXPECT_EQ(ambience.backgroundLoopAmbientAudioSource->clip, "sounds/choosing_turn.ogg");
    h->advance(10.05);
    // One sound at each of the seconds 1 to 10, with 0.05 s to spare for frame rounding. If the
    // chain from the start were still running beside the new one, there would be about 20.
    EXPECT_EQ(h->audio().timesPlayed("sounds/coins.ogg"), 10);
    EXPECT_EQ(birdsPlayed(), 0);
}

TEST_F(AmbientAudioPlayerTest, WithoutASetForTheArenaItStaysSilent) {
    eng::Node& n = h->root().createChild("Ambience");
    auto& loop = n.addComponent<eng::AudioSource>();
    auto& player = n.addComponent<AmbientAudioPlayer>();
    // Built by hand and not by createAmbience, so that no clip set is given. One source can serve
    // both roles because nothing should play on it.
    player.backgroundLoopAmbientAudioSource = &loop;
    player.randomBasedAmbientAudioSource = &loop;
    h->advance(20);
    EXPECT_FALSE(loop.isPlaying());
    EXPECT_FALSE(player.isInvoking("PlayRandomBasedClip"));
}

TEST_F(AmbientAudioPlayerTest, TheAmbienceIsAnEffectSilencedByTheSoundSwitch) {
    AmbientAudioPlayer& ambience = SoundSetup::createAmbience(h->root());
    h->advanceFrames(1);
    startMusic().muteSFXVolume();
    for (eng::AudioSource* s :
         {ambience.backgroundLoopAmbientAudioSource, ambience.randomBasedAmbientAudioSource}) {
        // The switch works through the mixer, so what counts is the gain of the parameter each
        // source is routed to, not the source's own volume.
        EXPECT_FLOAT_EQ(h->engine().mixer().gain(s->mixerParameter), 0) << s->node().name();
    }
    for (const std::string& clip : kBirds) {
        EXPECT_GT(h->audio().clipLength(clip), 0) << clip;
    }
    EXPECT_GT(h->audio().clipLength(kWind), 0);
}

}  // namespace
