// Every sound and picture the match scene names exists among the built assets, so that no part of a
// match stays silent or blank by a misspelt name.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "MainGameFixture.h"
#include "battle/BattleManager.h"
#include "battle/CharacterScript.h"
#include "board/BoardView.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Paths.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SkeletonAnimation.h"
#include "platform/render/Sprite.h"

namespace dc::test {

namespace {

// Gathers from the node's own sprites and particle systems first, then calls itself on each child,
// so a caller passes just the root of a tree. Names are added to what `out` already holds, which
// lets one set collect from the scene and then from the soldier templates; a picture worn by many
// nodes is kept once. An empty name means a component without a picture and is left out.
void CollectPictures(const eng::Node& node, std::set<std::string>& out) {
    for (auto* s : node.getComponents<eng::Sprite>()) {
        if (!s->picture.empty())
            out.insert(s->picture);
    }
    for (auto* p : node.getComponents<eng::ParticleSystem>()) {
        if (!p->picture.empty())
            out.insert(p->picture);
    }
    for (size_t i = 0; i < node.childCount(); ++i)
        CollectPictures(node.child(i), out);
}

}  // namespace

TEST(MainGameAssets, EverySoundTheMatchNamesExists) {
    MainGameFixture f(23);
    f.harness().advanceFrames(2);
    std::set<std::string> clips;
    GameplayManager& g = f.gameplay();
    // Pointers to the fields let one loop cover them without copying strings. These names go in
    // without a test for empty, unlike those of the audio sources below.
    for (const std::string* c :
         {&g.countdownAudioClip, &g.switchTurnToPlayerAudioClip, &g.switchTurnToOpponentAudioClip,
          &g.rushCrySmallAudioClip, &g.rushCryMediumAudioClip, &g.rushCryLargeAudioClip, &g.loseAudioClip,
          &g.winAudioClip, &g.choosingTurnAudioClip, &g.turnChoosedAudioClip, &g.battleStartDialogAudioClip,
          &g.warHornAudioClip}) {
        clips.insert(*c);
    }
    for (const auto& c : f.view().lineDrawSFXs)
        clips.insert(c);
    for (const auto& c : f.view().lineHoverSFXs)
        clips.insert(c);
    // Soldiers' clips are read from the templates, because no battle has been reached after these
    // few frames.
    for (const ArmyCharacterPackage& package : BattleManager::instance->characterTemplates) {
        for (const CharacterTemplate& t : package.charactersTemplates) {
            auto* script = t.soldierTemplate->getComponent<CharacterScript>();
            // Stops the test here, since the list below takes addresses inside the script.
            ASSERT_NE(script, nullptr);
            for (const auto* list :
                 {&script->spawnAudioClips, &script->attackAudioClips, &script->damageAudioClips,
                  &script->deathAudioClips, &script->rushCryAudioClips}) {
                // An empty list would add nothing to the set and so slip through the file check
                // below; it has to fail here.
                EXPECT_FALSE(list->empty());
                clips.insert(list->begin(), list->end());
            }
        }
    }
    std::vector<eng::AudioSource*> sources;
    f.engine().scenes().activeScene()->root().getComponentsInChildren(sources);
    for (auto* s : sources) {
        // A source may have no clip of its own, and an empty name is no file to look for.
        if (!s->clip.empty())
            clips.insert(s->clip);
    }
    for (const std::string& clip : clips) {
        // EXPECT rather than ASSERT, so that one run reports each missing file by name.
        EXPECT_TRUE(std::filesystem::exists(eng::Paths::asset(clip))) << clip;
    }
}

TEST(MainGameAssets, EverySoldierOfEveryArmyWearsItsArmysSkeletonWithEveryClipTheBattlePlays) {
    MainGameFixture f(27);
    // The exact count also keeps the loops below from passing because there was nothing to go
    // through.
    ASSERT_EQ(BattleManager::instance->characterTemplates.size(), 5u);
    for (const ArmyCharacterPackage& package : BattleManager::instance->characterTemplates) {
        for (const CharacterTemplate& t : package.charactersTemplates) {
            auto* skeleton = t.soldierTemplate->getComponentInChildren<eng::SkeletonAnimation>();
            ASSERT_NE(skeleton, nullptr) << t.soldierTemplate->name();
            // The component holds a bare name; folder and ending are added here, so "x" is looked
            // for as "anim/x.skel.json".
            EXPECT_TRUE(
                std::filesystem::exists(eng::Paths::asset("anim/" + skeleton->skeleton + ".skel.json")));
            // The clips are asked of a copy placed under the harness's root, not of the template
            // itself.
            eng::Node& soldier = eng::Node::instantiate(*t.soldierTemplate, f.harness().root(), {});
            auto* live = soldier.getComponentInChildren<eng::SkeletonAnimation>();
            for (const char* clip : {"idle", "run", "fastrun", "Attack01", "Attack02", "damage", "death",
                                     "victory", "lose", "spownfall"}) {
                // Each clip is needed once per side: "idle" stands for "idle_PlayerOne" and
                // "idle_PlayerTwo", so ten clips make twenty names for a soldier.
                for (const char* side : {"_PlayerOne", "_PlayerTwo"}) {
                    EXPECT_TRUE(live->hasAnimation(std::string(clip) + side))
                        << skeleton->skeleton << " " << clip;
                }
            }
            // Removed before the next template's turn, so copies do not pile up under the root.
            soldier.destroy();
        }
    }
}

TEST(MainGameAssets, EveryPictureTheMatchShowsExists) {
    MainGameFixture f(29);
    f.harness().advanceFrames(2);
    std::set<std::string> pictures;
    CollectPictures(f.engine().scenes().activeScene()->root(), pictures);
    for (const ArmyCharacterPackage& package : BattleManager::instance->characterTemplates) {
        for (const CharacterTemplate& t : package.charactersTemplates)
            CollectPictures(*t.soldierTemplate, pictures);
    }
    // Guards against a walk that found next to nothing, which would make the loop below pass
    // without proving much.
    ASSERT_GT(pictures.size(), 20u);
    eng::ResourceStore& store = f.engine().renderer().resources();
    for (const std::string& picture : pictures) {
        // Asked of the renderer's own store, while the sound test builds the file paths itself.
        EXPECT_TRUE(store.exists(picture)) << picture;
    }
}

}  // namespace dc::test
