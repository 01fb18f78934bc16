// The music manager on the headless engine with a real database: the switches in the mixer and the
// profile, their state after a restart, temporary muting, and the music that follows scene changes.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "SoundFixture.h"

namespace {

using State = FadingAudioSource::FadeState;
constexpr const char* kMenu = SoundSetup::kMenuMusic;

// Follows the music manager through its effects: the mixer level, the stored profile and the clip,
// volume and fade state of its source. Tests of stored settings write the profile, restart the
// game and start the manager, because it reads the profile when it starts. Tests of scene music
// load scenes or announce them by name, then advance time until the fade is over. The static
// instance is shared state, so the helpers for source and fader work only once a manager exists.
class musicManagerTest : public dc::test::SoundFixture {
protected:
    bool isMatchPiece(const std::string& clip) {
        return clip == SoundSetup::kMatchMusic1 || clip == SoundSetup::kMatchMusic2;
    }
    // Reaching the limit does not fail the test by itself; the checks after the call have to show
    // that the fade ended.
    void waitForFade(double limit = 30) {
        h->advanceUntil([&] { return fader().fadeState == State::None; }, limit);
    }
};

// ---- switches ----

struct SwitchCase {
    const char* name;
    std::function<void(musicManager&)> act;
    const char* parameter;
    const char* column;
    // In each row this is the opposite of expectedStored, so a switch that does nothing fails.
    int storedBefore;
    float expectedDb;
    int expectedStored;
};

TEST_F(musicManagerTest, EachSwitchSetsItsMixerParameterAndStoresTheChoice) {
    const std::vector<SwitchCase> cases = {
        {"muteMusicVolume", [](musicManager& m) { m.muteMusicVolume(); }, "MusicVolume", "musicVolume", 1,
         -80, 0},
        {"unmuteMusicVolume", [](musicManager& m) { m.unmuteMusicVolume(); }, "MusicVolume", "musicVolume", 0,
         0, 1},
        {"muteSFXVolume", [](musicManager& m) { m.muteSFXVolume(); }, "SFXVolume", "sfxVolume", 1, -80, 0},
        {"unmuteSFXVolume", [](musicManager& m) { m.unmuteSFXVolume(); }, "SFXVolume", "sfxVolume", 0, 0, 1},
    };
    musicManager& music = startMusic();
    for (const SwitchCase& c : cases) {
        store(c.column, c.storedBefore);
        // Brings the mixer in line with the stored value, 0 dB for on and -80 for off, so the
        // level also has to change.
        h->engine().mixer().setFloat(c.parameter, c.storedBefore ? 0 : -80);
        c.act(music);
        EXPECT_FLOAT_EQ(mixerDb(c.parameter), c.expectedDb) << c.name;
        EXPECT_EQ(stored(c.column), c.expectedStored) << c.name;
    }
    // Each switch touches its own channel only.
    store("musicVolume", 1);
    store("sfxVolume", 1);
    music.muteSFXVolume();
    EXPECT_EQ(stored("musicVolume"), 1);
    // The loop's unmuteMusicVolume case left this at 0 dB, and muting the effects must not move
    // it.
    EXPECT_FLOAT_EQ(mixerDb("MusicVolume"), 0);
}

// A stored 1 stands for 0 dB and a stored 0 for -80 dB; the four rows cover both channels in every
// combination.
struct StartCase {
    int music, sfx;
    float musicDb, sfxDb;
};

TEST_F(musicManagerTest, AtStartTheMixerAndTheStatusFlagsFollowTheStoredProfile) {
    // Naming the type in the first entry gives the whole list its type, so the other rows can be
    // plain braces.
    for (StartCase c : {StartCase{1, 1, 0, 0}, {0, 1, -80, 0}, {1, 0, 0, -80}, {0, 0, -80, -80}}) {
        store("musicVolume", c.music);
        store("sfxVolume", c.sfx);
        // The settings must be stored before the restart: it carries the database file over, and
        // the new manager reads them from there.
        restart();
        musicManager& music = startMusic();
        EXPECT_FLOAT_EQ(mixerDb("MusicVolume"), c.musicDb) << c.music << c.sfx;
        EXPECT_FLOAT_EQ(mixerDb("SFXVolume"), c.sfxDb) << c.music << c.sfx;
        EXPECT_EQ(music.MusicStatus, c.music == 1);
        EXPECT_EQ(music.SFXStatus, c.sfx == 1);
        // Starting writes nothing back.
        EXPECT_EQ(stored("musicVolume"), c.music);
        EXPECT_EQ(stored("sfxVolume"), c.sfx);
    }
}

TEST_F(musicManagerTest, MutedMusicIsStoredAndStaysSilentAfterARestart) {
    startMusic().muteMusicVolume();
    EXPECT_FLOAT_EQ(mixerDb("MusicVolume"), -80);
    EXPECT_EQ(stored("musicVolume"), 0);
    restart();
    startMusic();
    loadScene("mainMenu");
    h->advance(2);
    // Muted music still plays; only the mixer silences it, so it can be heard again at once when
    // switched on.
    EXPECT_TRUE(musicSource().isPlaying());
    EXPECT_FLOAT_EQ(mixerDb("MusicVolume"), -80);
    EXPECT_FLOAT_EQ(h->engine().mixer().gain("MusicVolume"), 0);
}

TEST_F(musicManagerTest, SwitchStatusFlipsTheChannelStartingFromTheStoredSetting) {
    // One channel starts off and the other on, so the first press is tested in both directions.
    store("musicVolume", 0);
    store("sfxVolume", 1);
    restart();
    musicManager& music = startMusic();
    music.switchMusicStatus();  // stored off: the first press turns it on
    EXPECT_FLOAT_EQ(mixerDb("MusicVolume"), 0);
    EXPECT_EQ(stored("musicVolume"), 1);
    // The second press has to start from the state the first one left, not from the setting read
    // at start-up.
    music.switchMusicStatus();
    EXPECT_FLOAT_EQ(mixerDb("MusicVolume"), -80);
    EXPECT_EQ(stored("musicVolume"), 0);
    music.switchSFXStatus();
    EXPECT_FLOAT_EQ(mixerDb("SFXVolume"), -80);
    EXPECT_EQ(stored("sfxVolume"), 0);
    music.switchSFXStatus();
    EXPECT_FLOAT_EQ(mixerDb("SFXVolume"), 0);
    EXPECT_EQ(stored("sfxVolume"), 1);
}

TEST_F(musicManagerTest, TemporaryMutingStoresNothingAndItsUndoRestoresTheMusic) {
    musicManager& music = startMusic();
    music.muteMusicVolumeTemporary();
    EXPECT_FLOAT_EQ(mixerDb("MusicVolume"), -80);
    // The stored choice stays on, so a restart during a temporary mute would bring the music back.
    EXPECT_EQ(stored("musicVolume"), 1);
    music.unMuteMusicVolumeTemporary();
    EXPECT_FLOAT_EQ(mixerDb("MusicVolume"), 0);
}

TEST_F(musicManagerTest, UndoingATemporaryMuteAfterThePlayerTurnedMusicOffLeavesItSilent) {
    musicManager& music = startMusic();
    music.muteMusicVolume();  // the cached profile still says "on" after this write
    music.muteMusicVolumeTemporary();
    // The undo has to respect the player's latest choice. Going by the outdated cached profile
    // would raise the level to 0 dB.
    music.unMuteMusicVolumeTemporary();
    EXPECT_FLOAT_EQ(mixerDb("MusicVolume"), -80);
    EXPECT_EQ(stored("musicVolume"), 0);
}

TEST_F(musicManagerTest, WithoutAProfileRowTheSwitchesStillSetTheMixer) {
    // Deleted before the manager starts, so its start-up already finds no profile.
    db->exec("delete from UserProfile");
    musicManager& music = startMusic();
    // The number is what mixerDb starts with, and getting it back means the mixer has no value for
    // this parameter.
    EXPECT_FLOAT_EQ(mixerDb("MusicVolume"), 12345);  // never set: full volume
    music.muteMusicVolume();
    EXPECT_FLOAT_EQ(mixerDb("MusicVolume"), -80);
    // With no stored choice to restore, the undo leaves the level as it was.
    music.unMuteMusicVolumeTemporary();
    EXPECT_FLOAT_EQ(mixerDb("MusicVolume"), -80);
}

// ---- one instance ----

TEST_F(musicManagerTest, TheFirstManagerSurvivesSceneChangesAndALaterOneRemovesItself) {
    musicManager& first = startMusic();
    loadScene("mainMenu");
    h->advance(1);
    // Stands for a scene that brings a music element of its own, with the same three components.
    eng::Node& later = h->root().createChild("Music");
    later.addComponent<eng::AudioSource>();
    later.addComponent<FadingAudioSource>();
    later.addComponent<musicManager>();
    // The later manager gets this frame to find the first one and remove its node.
    h->advanceFrames(1);
    EXPECT_EQ(musicManager::instance, &first);
    // Searches the current scene only; the first manager is under the persistent root and would
    // not be found here.
    EXPECT_EQ(h->root().find("Music"), nullptr);
    loadScene("mainGame");
    EXPECT_EQ(musicManager::instance, &first);
    EXPECT_EQ(first.node().parent(), &h->engine().scenes().persistentRoot());
    EXPECT_TRUE(musicSource().isPlaying());
}

TEST_F(musicManagerTest, GetCreatesAManagerWhenTheSceneHasNone) {
    // The instance is static, so this also needs the manager of an earlier test to have cleared it
    // when its engine ended.
    ASSERT_EQ(musicManager::instance, nullptr);
    // No music element was created here, so the first call must make one and the second must
    // return the same.
    musicManager& music = musicManager::Get();
    EXPECT_EQ(&musicManager::Get(), &music);
    // Gives the new manager its start before a switch is used.
    h->advanceFrames(1);
    music.muteSFXVolume();
    EXPECT_EQ(stored("sfxVolume"), 0);
    loadScene("mainMenu");  // no clips set: nothing plays, nothing breaks
    EXPECT_FALSE(musicSource().isPlaying());
}

// ---- scene music ----

TEST_F(musicManagerTest, FromTheMenuToAMatchTheMenuPieceFadesDownAndARandomMatchPieceFadesUpToFull) {
    startMusic();
    loadScene("mainMenu");
    EXPECT_EQ(musicSource().clip, kMenu);
    waitForFade();
    // The fade down must begin at full volume, or the low volume measured later would say little.
    ASSERT_GE(musicSource().volume, 1.f);

    loadScene("mainGame");
    // The fade starts in the very frame the match scene arrives. The match piece is already drawn,
    // while the source still plays the menu piece.
    EXPECT_EQ(fader().fadeState, State::FadingOut);
    const std::string piece = musicManager::instance->inGameMusic;
    EXPECT_TRUE(isMatchPiece(piece)) << piece;
    float lastMenuVolume = 1;
    ASSERT_TRUE(h->advanceUntil(
        [&] {
            if (musicSource().clip == kMenu) {
                // Keeps the volume of the last frame in which the menu piece was heard, so the
                // test can tell how quiet it was at the change.
                lastMenuVolume = musicSource().volume;
            }
            return musicSource().clip != kMenu;
        },
        30));
    // The pieces may change once the volume is down to 0.05. The last frame seen can lie one fade
    // step above that: 0.2 per second at 60 frames is about 0.0033, so the limit is about 0.0534.
    EXPECT_LE(lastMenuVolume, 0.05f + 0.2f / 60 + 1e-4f);
    EXPECT_LE(musicSource().volume, 0.05f);
    EXPECT_EQ(musicSource().clip, piece);
    EXPECT_TRUE(musicSource().isPlaying());
    waitForFade();
    EXPECT_GE(musicSource().volume, 1.f);
    // The last step of the fade may carry the volume slightly past 1, hence a range and not an
    // exact value.
    EXPECT_LT(musicSource().volume, 1.01f);

    loadScene("mainMenu");
    EXPECT_EQ(fader().fadeState, State::FadingOut);
    h->advanceUntil([&] { return musicSource().clip == kMenu; }, 30);
    waitForFade();
    EXPECT_EQ(musicSource().clip, kMenu);
    EXPECT_GE(musicSource().volume, 1.f);
    // Once on first entering the menu and once on coming back.
    EXPECT_EQ(h->audio().timesPlayed(kMenu), 2);
}

TEST_F(musicManagerTest, EnteringTheMenuWhileTheMenuPieceAlreadyPlaysChangesNothing) {
    musicManager& music = startMusic();
    loadScene("mainMenu");
    waitForFade();
    const float volume = musicSource().volume;
    // Both ways to report a scene are tried, the real scene change and the direct call.
    loadScene("mainMenu");
    music.changeSceneMusicIfNeeded("mainMenu");
    h->advance(1);
    EXPECT_EQ(fader().fadeState, State::None);
    EXPECT_EQ(musicSource().clip, kMenu);
    // A restart of the piece or a new fade would show in this volume or in the play count below.
    EXPECT_FLOAT_EQ(musicSource().volume, volume);
    EXPECT_EQ(h->audio().timesPlayed(kMenu), 1);
    EXPECT_TRUE(musicSource().isPlaying());
}

TEST_F(musicManagerTest, OtherScenesLeaveTheMusicAlone) {
    startMusic();
    loadScene("mainMenu");
    waitForFade();
    loadScene("loading");
    // Only the name is passed on, as the fixture registers no such scene.
    musicManager::instance->changeSceneMusicIfNeeded("splashScreen");
    h->advance(1);
    EXPECT_EQ(fader().fadeState, State::None);
    EXPECT_EQ(musicSource().clip, kMenu);
    EXPECT_EQ(h->audio().timesPlayed(kMenu), 1);
}

TEST_F(musicManagerTest, EveryMatchDrawsItsPieceAtRandomFromTheMatchList) {
    musicManager& music = startMusic();
    std::set<std::string> drawn;
    for (int match = 0; match < 12; ++match) {
        // No frames run here, so only the draw is tested. The return to the menu makes the next
        // call a new match.
        music.changeSceneMusicIfNeeded("mainGame");
        drawn.insert(music.inGameMusic);
        music.changeSceneMusicIfNeeded("mainMenu");
    }
    // With two pieces drawn evenly, twelve draws miss one of them about once in 2048 runs. The
    // fixture's fixed seed makes the outcome repeatable.
    EXPECT_EQ(drawn, (std::set<std::string>{SoundSetup::kMatchMusic1, SoundSetup::kMatchMusic2}));
}

TEST_F(musicManagerTest, AnAnnouncedSceneChangeIsHandledOnceWhenTheSceneArrivesThroughTheLoadingScene) {
    // A second draw on arrival would often pick the same piece by luck. Over eight seeds with even
    // draws, that would go unnoticed only about once in 256.
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        restart(seed);
        musicManager& music = startMusic();
        loadScene("mainMenu");
        waitForFade();
        // The way the game changes scenes: announce, show the loading scene, then the match.
        music.changeSceneMusicIfNeeded("mainGame");
        const std::string announced = music.inGameMusic;
        loadScene("loading");
        // The loading scene in between must not make the manager forget the announcement, or the
        // match would draw again here.
        loadScene("mainGame");
        EXPECT_EQ(music.inGameMusic, announced) << "seed " << seed;
        // The clip changes only when the menu piece has faded down, so the announced piece is not
        // on the source before that.
        h->advanceUntil([&] { return musicSource().clip != kMenu; }, 30);
        EXPECT_EQ(musicSource().clip, announced) << "seed " << seed;
        // A later scene that nobody announced is still followed.
        loadScene("mainMenu");
        EXPECT_EQ(fader().fadeState, State::FadingOut) << "seed " << seed;
    }
}

TEST_F(musicManagerTest, StopMusicStopsTheSourceAndPlayMusicStartsItOnlyWhenItIsNotPlaying) {
    musicManager& music = startMusic();
    loadScene("mainMenu");
    music.StopMusic();
    EXPECT_FALSE(musicSource().isPlaying());
    music.PlayMusic();
    EXPECT_TRUE(musicSource().isPlaying());
    music.PlayMusic();
    // One play from entering the menu and one from the first PlayMusic; the second call found the
    // source playing and added none.
    EXPECT_EQ(h->audio().timesPlayed(kMenu), 2);
}

TEST_F(musicManagerTest, TheMusicPiecesOfTheSoundSetUpExist) {
    for (const char* clip : {SoundSetup::kMenuMusic, SoundSetup::kMatchMusic1, SoundSetup::kMatchMusic2}) {
        // Asks for more than 20 seconds, so an empty or cut-off piece fails too.
        EXPECT_GT(h->audio().clipLength(clip), 20.0) << clip;
    }
}

}  // namespace
