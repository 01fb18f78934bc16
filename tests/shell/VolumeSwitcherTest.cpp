// The sound switch widget built the way scenes build it: the look it starts in from the stored setting,
// taps that flip the channel, quick double taps, look-only calls, and a pause menu with game time stopped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SoundFixture.h"
#include "platform/render/FillSprite.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "shell/VolumeSwitcher.h"

namespace {

// Checks a sound switch in three places: its look, the UserProfile column and the mixer parameter.
// Every test starts the music element first, then builds a switch through SoundSetup, acts on it
// by a tap or a direct call, and lets simulated time pass until the tweens end. The look is
// compared with the switch's own marks and colours, so the tests do not depend on the layout.
class VolumeSwitcherTest : public dc::test::SoundFixture {
protected:
    VolumeSwitcher& makeSwitch(VolumeSwitcherTypes type, const std::string& name = "Switch") {
        VolumeSwitcher& s = SoundSetup::createVolumeSwitcher(h->root(), name, type, {640, 360, 0});
        // The switch takes its starting look during this frame, so whatever it should show must be
        // stored before the call.
        h->advanceFrames(1);
        return s;
    }
    void tap(VolumeSwitcher& s) { s.node().getComponent<eng::Button>()->click(); }
    // One second has to outlast the tweens. A test that sets a longer tweenDuration needs its own
    // wait.
    void settle() { h->advance(1); }

    // The switch shows `on` completely: knob at its mark, colours and fill at their ends.
    void expectLook(const VolumeSwitcher& s, bool on, const std::string& why) {
        // Adds the reason to every failure reported below, since many tests share these checks.
        SCOPED_TRACE(why);
        const eng::Vec3 mark = (on ? s.toggleSpriteOnPos : s.toggleSpriteOffPos)->localPosition();
        const eng::Vec3 knob = s.toggleSprite->node().localPosition();
        EXPECT_NEAR(knob.x, mark.x, 1e-3f);
        EXPECT_NEAR(knob.y, mark.y, 1e-3f);
        const eng::Color want = on ? s.onColor : s.offColor;
        // Knob and filler must both arrive at the same colour, although each has its own tween.
        for (const eng::Color& c : {s.toggleSprite->color, s.fillerSprite->color}) {
            EXPECT_NEAR(c.r, want.r, 1e-3f);
            EXPECT_NEAR(c.g, want.g, 1e-3f);
            EXPECT_NEAR(c.b, want.b, 1e-3f);
        }
        EXPECT_FLOAT_EQ(s.fillerSprite->fillAmount, on ? 1.f : 0.f);
        EXPECT_EQ(s.currentState, on ? OnOrOff::On : OnOrOff::Off);
    }
};

// Every row gives the two channels opposite values, so a switch that reads the wrong column shows
// the wrong look.
struct StartLookCase {
    VolumeSwitcherTypes type;
    int music, sfx;
    bool on;
};

TEST_F(VolumeSwitcherTest, StartsInTheLookOfItsChannelsStoredSetting) {
    startMusic();
    const std::vector<StartLookCase> cases = {
        {VolumeSwitcherTypes::MusicVolume, 1, 0, true},
        {VolumeSwitcherTypes::MusicVolume, 0, 1, false},
        {VolumeSwitcherTypes::SFXVolume, 0, 1, true},
        {VolumeSwitcherTypes::SFXVolume, 1, 0, false},
    };
    int i = 0;
    for (const StartLookCase& c : cases) {
        // Written while the manager is already running, so the look must come from the setting
        // stored now and not from the one found at start-up.
        store("musicVolume", c.music);
        store("sfxVolume", c.sfx);
        // Earlier switches stay in the scene, hence the different names. The counter has moved on
        // by the time of the check: "Switch0" is reported as "case 1".
        VolumeSwitcher& s = makeSwitch(c.type, "Switch" + std::to_string(i++));
        settle();
        expectLook(s, c.on, "case " + std::to_string(i));
    }
}

TEST_F(VolumeSwitcherTest, AfterMutingAndARestartTheMusicSwitchStartsOffAndTheMusicStaysSilent) {
    startMusic();
    VolumeSwitcher& before = makeSwitch(VolumeSwitcherTypes::MusicVolume);
    tap(before);
    EXPECT_EQ(stored("musicVolume"), 0);
    EXPECT_FLOAT_EQ(mixerDb("MusicVolume"), -80);
    // The old engine goes away here, and the first switch with it; that reference must not be used
    // again.
    restart();
    startMusic();
    loadScene("mainMenu");
    VolumeSwitcher& after = makeSwitch(VolumeSwitcherTypes::MusicVolume);
    settle();
    expectLook(after, false, "after the restart");
    // The menu piece is set on the source as usual, and the silence comes from the mixer, where
    // -80 dB counts as a gain of 0.
    EXPECT_FLOAT_EQ(h->engine().mixer().gain("MusicVolume"), 0);
    EXPECT_EQ(musicSource().clip, SoundSetup::kMenuMusic);
}

TEST_F(VolumeSwitcherTest, ATapFlipsOnlyTheChannelOfTheSwitch) {
    startMusic();
    VolumeSwitcher& sound = makeSwitch(VolumeSwitcherTypes::SFXVolume, "SoundSwitch");
    // Both switches exist before the tap, so the second one can show that it did not react.
    VolumeSwitcher& music = makeSwitch(VolumeSwitcherTypes::MusicVolume, "MusicSwitch");
    tap(sound);
    settle();
    expectLook(sound, false, "sound off");
    expectLook(music, true, "music untouched");
    EXPECT_FLOAT_EQ(mixerDb("SFXVolume"), -80);
    EXPECT_FLOAT_EQ(mixerDb("MusicVolume"), 0);
    EXPECT_EQ(stored("sfxVolume"), 0);
    EXPECT_EQ(stored("musicVolume"), 1);
    tap(sound);
    settle();
    expectLook(sound, true, "sound on again");
    EXPECT_FLOAT_EQ(mixerDb("SFXVolume"), 0);
    EXPECT_EQ(stored("sfxVolume"), 1);
}

TEST_F(VolumeSwitcherTest, SwitchingTwiceQuicklyEndsInTheSecondStateAndCancelsTheFirstSwitchsTweens) {
    startMusic();
    VolumeSwitcher& s = makeSwitch(VolumeSwitcherTypes::MusicVolume);
    s.tweenEase = eng::Ease::Linear;  // no overshoot, so the direction of every step shows
    settle();
    s.ToggleMusicVolume();
    // The ids are copied now because the second toggle replaces them in the switch.
    const std::vector<eng::TweenId> first = {s.moveTweenId, s.fillTweenId, s.colorToggleTweenId,
                                             s.colorFillerTweenId};
    // Short enough to catch the knob on its way, so the second toggle has running tweens to
    // cancel.
    h->advance(0.1);
    const float knobHalfway = s.toggleSprite->node().localPosition().x;
    s.ToggleMusicVolume();
    for (eng::TweenId id : first) {
        // An id of 0 would mean that no tween had started, and the next check would then prove
        // nothing.
        EXPECT_NE(id, 0);
        EXPECT_FALSE(s.isTweenRunning(id)) << id;
    }
    // From where the first move left it, the knob only heads back to the on mark.
    float previous = knobHalfway;
    for (int frame = 0; frame < 60; ++frame) {
        h->advanceFrames(1);
        const float x = s.toggleSprite->node().localPosition().x;
        // The on mark lies at the larger x, so any step back means that the cancelled move still
        // pulls at the knob. The small margin is for rounding.
        EXPECT_GE(x, previous - 1e-3f) << "frame " << frame;
        previous = x;
    }
    expectLook(s, true, "second state");
    EXPECT_EQ(stored("musicVolume"), 1);
    EXPECT_FLOAT_EQ(mixerDb("MusicVolume"), 0);
}

TEST_F(VolumeSwitcherTest, TurnOnAndTurnOffChangeTheLookButNotTheSound) {
    startMusic();
    VolumeSwitcher& s = makeSwitch(VolumeSwitcherTypes::SFXVolume);
    s.TurnOff();
    settle();
    expectLook(s, false, "turned off");
    // Still at the level and value from the start: only the look was switched.
    EXPECT_FLOAT_EQ(mixerDb("SFXVolume"), 0);
    EXPECT_EQ(stored("sfxVolume"), 1);
    s.TurnOn();
    settle();
    expectLook(s, true, "turned on");
}

TEST_F(VolumeSwitcherTest, ASwitchInALaterSceneShowsTheSettingChangedInAnEarlierOne) {
    startMusic();
    loadScene("mainMenu");
    // This switch belongs to the menu scene, so the one built after the change can know the new
    // setting only from what was stored.
    tap(makeSwitch(VolumeSwitcherTypes::MusicVolume));
    loadScene("mainGame");
    VolumeSwitcher& pauseMenuSwitch = makeSwitch(VolumeSwitcherTypes::MusicVolume);
    settle();
    expectLook(pauseMenuSwitch, false, "in the match's pause menu");
    tap(pauseMenuSwitch);
    EXPECT_EQ(stored("musicVolume"), 1);
    EXPECT_FLOAT_EQ(mixerDb("MusicVolume"), 0);
}

TEST_F(VolumeSwitcherTest, ItAnimatesWhileGameTimeIsStoppedByAPauseMenu) {
    startMusic();
    VolumeSwitcher& s = makeSwitch(VolumeSwitcherTypes::MusicVolume);
    settle();
    // Frames still run with the time scale at 0, but game time stands still. The switch passes
    // only if its tweens follow unscaled time.
    h->engine().clock().setTimeScale(0);
    tap(s);
    settle();
    expectLook(s, false, "paused");
}

TEST_F(VolumeSwitcherTest, TheKnobTakesTheTweenDurationToReachItsMark) {
    startMusic();
    VolumeSwitcher& s = makeSwitch(VolumeSwitcherTypes::MusicVolume);
    settle();
    // Duration and ease must be set before TurnOff, which starts the tweens with them.
    s.tweenDuration = 0.5f;
    s.tweenEase = eng::Ease::Linear;
    s.TurnOff();
    h->advance(0.25);
    // After 0.25 of 0.5 seconds the knob is halfway. The marks lie evenly on both sides of 0, so
    // its x is near 0 and the fill near 0.5.
    EXPECT_NEAR(s.toggleSprite->node().localPosition().x, 0, 1.5f);
    EXPECT_NEAR(s.fillerSprite->fillAmount, 0.5f, 0.05f);
    // Brings the total to 0.55 seconds, just past the duration.
    h->advance(0.3);
    expectLook(s, false, "after the duration");
}

}  // namespace
