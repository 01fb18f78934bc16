// Audio sources, the mixer's decibel parameters and both backends, on real WAV files in a temp folder.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/audio/MixerAudioBackend.h"
#include "platform/core/Paths.h"
#include "platform/scene/Node.h"
#include "support/HeadlessHarness.h"

namespace {

// Writes a mono 16-bit 22050 Hz WAV of the given length; `truncate` cuts the data short of its header.
void writeWav(const std::string& path, double seconds, bool truncate = false) {
    // Mono 16-bit samples take two bytes each, so half a second is 11025 samples and 22050 data
    // bytes.
    const uint32_t rate = 22050;
    const uint32_t samples = static_cast<uint32_t>(seconds * rate);
    const uint32_t dataBytes = samples * 2;
    std::ofstream out(path, std::ios::binary);
    // Integers go out in the host's own byte order, which has to be little-endian for the header
    // to read as a RIFF file.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size counts what follows its own field: 4 bytes of WAVE, 24 of the fmt chunk and 8
    // of the data chunk's header make the 36.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    // The header above has already promised the full length. For the one-second truncated file it
    // announces 44100 bytes while only 2205 samples, 4410 bytes, follow.
    std::vector<int16_t> pcm(truncate ? samples / 10 : samples, 1000);
    out.write(reinterpret_cast<const char*>(pcm.data()), static_cast<std::streamsize>(pcm.size() * 2));
}

// Each test gets its own harness and sound files. Clip names are relative to the asset folder, so
// that folder is pointed at the harness's data folder before a clip is played.
struct AudioFixture : ::testing::Test {
    dc::test::HeadlessHarness h;
    void SetUp() override {
        eng::Paths::setAssetFolder(h.dataFolder());
        std::filesystem::create_directories(h.dataFolder() + "/sounds");
        writeWav(h.dataFolder() + "/sounds/half.wav", 0.5);
        writeWav(h.dataFolder() + "/sounds/cut.wav", 1.0, true);
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // test opens the file.
        std::ofstream(h.dataFolder() + "/sounds/junk.wav") << "not a sound";
    }
    // The asset folder is static state that outlives the fixture; without this, later tests would
    // look for their assets in this test's data folder.
    void TearDown() override { eng::Paths::setAssetFolder(DC_ASSET_DIR); }
};

}  // namespace

using SilentAudioBackendTest = AudioFixture;

// The two steps straddle the clip's end: 0.4 s is short of its 0.5 s, and 0.6 s in total is past
// it. No real time has to pass.
TEST_F(SilentAudioBackendTest, AClipPlaysForItsLengthOnTheEngineClock) {
    auto& source = h.root().createChild("s").addComponent<eng::AudioSource>();
    source.clip = "sounds/half.wav";
    source.play();
    EXPECT_TRUE(source.isPlaying());
    h.advance(0.4);
    EXPECT_TRUE(source.isPlaying());
    h.advance(0.2);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(SilentAudioBackendTest, LoopsKeepPlayingAndOneShotsOverlap) {
    auto& source = h.root().createChild("s").addComponent<eng::AudioSource>();
    source.clip = "sounds/half.wav";
    source.loop = true;
    source.play();
    source.playOneShot("sounds/half.wav");
    source.playOneShot("sounds/half.wav");
    // One play and two one-shots make three starts, counted at once, before a frame has run.
    EXPECT_EQ(h.audio().timesPlayed("sounds/half.wav"), 3);
    // Two seconds is four times the clip's length, so the one-shots are over and just the loop can
    // keep the source playing.
    h.advance(2);
    EXPECT_TRUE(source.isPlaying());
    source.stop();
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(SilentAudioBackendTest, MissingAndDamagedFilesAreSilenceNotACrash) {
    auto& source = h.root().createChild("s").addComponent<eng::AudioSource>();
    for (const char* clip : {"sounds/none.wav", "sounds/junk.wav"}) {
        source.clip = clip;
        source.play();
        h.advanceFrames(1);
        EXPECT_FALSE(source.isPlaying()) << clip;
    }
}

// The parameter changes after play has started, so the gain must be worked out again on a running
// voice: 0.5 x 0 at -80 dB, then 0.5 x 1 at 0 dB. The frame after each change is what carries it
// to the backend.
TEST_F(SilentAudioBackendTest, TheMixerParameterScalesTheSourceEveryFrame) {
    auto& source = h.root().createChild("s").addComponent<eng::AudioSource>();
    source.clip = "sounds/half.wav";
    source.loop = true;
    source.volume = 0.5f;
    source.mixerParameter = "MusicVolume";
    source.play();
    h.engine().mixer().setFloat("MusicVolume", -80);
    h.advanceFrames(1);
    EXPECT_FLOAT_EQ(h.audio().gainOf(1), 0.f);
    h.engine().mixer().setFloat("MusicVolume", 0);
    h.advanceFrames(1);
    EXPECT_FLOAT_EQ(h.audio().gainOf(1), 0.5f);
}

TEST(AudioMixer, DecibelsMapToGainWithMinusEightySilent) {
    EXPECT_FLOAT_EQ(eng::AudioMixer::decibelsToGain(0), 1.f);
    EXPECT_FLOAT_EQ(eng::AudioMixer::decibelsToGain(-80), 0.f);
    // Gain is 10 to the power of dB / 20, so -20 dB gives 0.1.
    EXPECT_NEAR(eng::AudioMixer::decibelsToGain(-20), 0.1f, 1e-6);
    eng::AudioMixer m;
    // The 5 is a marker: a lookup of a parameter that was not set must return false and leave the
    // caller's variable alone.
    float db = 5;
    EXPECT_FALSE(m.getFloat("SFXVolume", db));
    EXPECT_EQ(db, 5);
    // Values under the floor are stored as -80, not as given.
    m.setFloat("SFXVolume", -200);
    ASSERT_TRUE(m.getFloat("SFXVolume", db));
    EXPECT_EQ(db, -80);
    // A source that names an unset parameter therefore plays at its full volume.
    EXPECT_FLOAT_EQ(m.gain("Unknown"), 1.f);
}

using MixerAudioBackendTest = AudioFixture;

TEST_F(MixerAudioBackendTest, PlaysRealClipsAndSurvivesTruncatedAndDamagedOnes) {
    // SDL reads this variable when it opens audio, so it has to be set before the backend is
    // constructed.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    eng::MixerAudioBackend mixer;
    if (!mixer.deviceOpen()) {
        GTEST_SKIP() << "no audio device, not even the dummy one";
    }
    EXPECT_NEAR(mixer.clipLength("sounds/half.wav"), 0.5, 0.02);
    auto voice = mixer.play("sounds/half.wav", true, 0.5f);
    // Zero is the handle for "nothing was started", as the junk and absent files below show.
    EXPECT_NE(voice, 0u);
    EXPECT_TRUE(mixer.isPlaying(voice));
    mixer.stop(voice);
    EXPECT_FALSE(mixer.isPlaying(voice));
    // A WAV whose data ends early either plays what it has or stays silent; it never crashes.
    auto cut = mixer.play("sounds/cut.wav", false, 1);
    // The handle may be zero here, so stop has to accept that as well as a live voice.
    mixer.stop(cut);
    EXPECT_EQ(mixer.play("sounds/junk.wav", false, 1), 0u);
    EXPECT_EQ(mixer.play("sounds/none.wav", false, 1), 0u);
    EXPECT_EQ(mixer.clipLength("sounds/none.wav"), 0);
}

TEST_F(MixerAudioBackendTest, ALongLoopStreamsFromItsFileOneAtATime) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    writeWav(h.dataFolder() + "/sounds/long.wav", 12);
    writeWav(h.dataFolder() + "/sounds/long2.wav", 12);
    eng::MixerAudioBackend mixer;
    if (!mixer.deviceOpen()) {
        GTEST_SKIP() << "no audio device, not even the dummy one";
    }
    const auto streamed = mixer.play("sounds/long.wav", true, 0.25f);
    ASSERT_NE(streamed, 0u);
    EXPECT_TRUE(mixer.isPlaying(streamed));
    EXPECT_NEAR(mixer.clipLength("sounds/long.wav"), 12, 0.02);
    // Neither playing the loop nor asking for its length may load its samples into memory.
    EXPECT_EQ(mixer.decodedBytes(), 0u);
    // Passing -1 reads SDL_mixer's music volume without changing it. A gain of 0.25 is a quarter
    // of MIX_MAX_VOLUME, which shows that the voice runs on the music channel.
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 4);
    mixer.setGain(streamed, 0.5f);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);

    // The stream is taken: a second long loop (a cross-fade) is decoded and both play.
    const auto decoded = mixer.play("sounds/long2.wav", true, 1);
    ASSERT_NE(decoded, 0u);
    EXPECT_GT(mixer.decodedBytes(), 0u);
    EXPECT_TRUE(mixer.isPlaying(streamed));
    EXPECT_TRUE(mixer.isPlaying(decoded));
    mixer.stop(streamed);
    EXPECT_FALSE(mixer.isPlaying(streamed));
    EXPECT_TRUE(mixer.isPlaying(decoded));

    // Free again, the stream takes the next long loop; short loops and one-shots are decoded.
    const size_t before = mixer.decodedBytes();
    const auto again = mixer.play("sounds/long.wav", true, 1);
    EXPECT_TRUE(mixer.isPlaying(again));
    EXPECT_EQ(mixer.decodedBytes(), before);
    mixer.stop(decoded);
    mixer.play("sounds/half.wav", true, 1);
    // The total must grow although the decoded 12-second loop was stopped just before, so its
    // bytes still count after its voice has ended.
    EXPECT_GT(mixer.decodedBytes(), before);
    mixer.stop(again);
    EXPECT_FALSE(mixer.isPlaying(again));
}

TEST_F(MixerAudioBackendTest, TheShippedMusicIsNeverDecodedWhole) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Replaces the fixture's folder, since the real music lies in the shipped assets.
    eng::Paths::setAssetFolder(DC_ASSET_DIR);
    eng::MixerAudioBackend mixer;
    if (!mixer.deviceOpen()) {
        GTEST_SKIP() << "no audio device, not even the dummy one";
    }
    for (const char* clip :
         {"sounds/music_menu.ogg", "sounds/music_match_1.ogg", "sounds/music_match_2.ogg"}) {
        const auto voice = mixer.play(clip, true, 1);
        EXPECT_TRUE(mixer.isPlaying(voice)) << clip;
        EXPECT_GT(mixer.clipLength(clip), eng::MixerAudioBackend::kStreamedLoopSeconds) << clip;
        // Stopping frees the single stream for the next track; otherwise that one would be decoded
        // and the final check would fail.
        mixer.stop(voice);
    }
    EXPECT_EQ(mixer.decodedBytes(), 0u);
}
