// The match scene's sound in the running game: the music element follows the scene load to a match
// piece, and the scene's ambience loops and sends single sounds.
#include <gtest/gtest.h>

#include "MainGameFixture.h"
#include "scenes/SoundSetup.h"
#include "shell/AmbientAudioPlayer.h"
#include "shell/musicManager.h"

namespace dc::test {

TEST(MainGameScene, LoadingTheMatchPlaysAMatchPieceAndTheAmbience) {
    MainGameFixture f(4);
    musicManager& music = SoundSetup::createMusicElement(f.engine().scenes().persistentRoot());
    f.harness().advanceFrames(1);
    f.engine().scenes().loadScene(MainGameScene::kName);
    f.harness().advanceFrames(2);
    const std::string piece = music.audioSource->clip;
    EXPECT_TRUE(piece == SoundSetup::kMatchMusic1 || piece == SoundSetup::kMatchMusic2) << piece;
    EXPECT_TRUE(music.audioSource->isPlaying());
    EXPECT_EQ(music.audioSource->mixerParameter, "MusicVolume");

    eng::Node* ambience = f.engine().scenes().activeScene()->root().find("Ambience");
    ASSERT_NE(ambience, nullptr);
    AmbientAudioPlayer* player = ambience->getComponent<AmbientAudioPlayer>();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->backgroundLoopAmbientAudioSource->isPlaying());
    f.harness().advance(15);
    int birds = 0;
    for (const char* clip :
         {"sounds/ambient_bird_1.ogg", "sounds/ambient_bird_2.ogg", "sounds/ambient_bird_3.ogg"}) {
        birds += f.harness().audio().timesPlayed(clip);
    }
    EXPECT_GE(birds, 1);
}

}  // namespace dc::test
