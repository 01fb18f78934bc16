// A battlefield in a headless scene with real physics, Vikings on both sides, soldier healths chosen by
// rank, castles of chosen health, and every call the battle makes into the match written down.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/BattleManager.h"
#include "battle/CastleObject.h"
#include "battle/CharacterScript.h"
#include "scenes/Battlefield.h"
#include "support/HeadlessHarness.h"

// Notes when its node goes, so a test never reads a removed soldier. The flag lives in the test's body:
// once the body is over (the scene's teardown removes the rest), nothing is written to it any more.
struct RemovalWatch : eng::Component {
    bool* removed = nullptr;
    std::shared_ptr<bool> bodyRunning;
    void onDestroy() override {
        if (*bodyRunning) {
            *removed = true;
        }
    }
};

class BattleFixture : public ::testing::Test {
protected:
    explicit BattleFixture(uint64_t seed = 7) : h(seed) {
        BattlefieldLayout layout;
        layout.presentation = true;  // skeletons and particle bursts, as a dressed match scene has them
        field = &Battlefield::Build(h.root(), layout);
        battle = field->battle;
        BattleLinks& l = battle->links;
        l.getArmyType = [](PlayersSide) { return ArmyType::Vikings; };
        l.getCastle = [this](PlayersSide side) {
            ::Castle c;
            c.health = castleHealth[size_t(ToIndex(side))];
            return c;
        };
        l.getCharacter = [this](ArmyType, int rank) {
            Character c;
            c.rank = rank;
            c.health = healthByRank.at(size_t(rank - 1));
            c.attack = attackByRank.at(size_t(rank - 1));
            return c;
        };
        l.boardHeight = [this] { return field->layout.boardHeight; };
        l.battleFinished = [this](PlayersSide winner, bool resign) { ends.push_back({winner, resign}); };
        l.playClip = [this](BattleClip clip) { clips.push_back(clip); };
        l.castleHealthChanged = [this](PlayersSide side) { ++healthChanged[size_t(ToIndex(side))]; };
    }

    // Runs the first frame (set-up of the controller and castles) after a test changed the settings.
    void SetUp() override { h.advanceFrames(1); }
    void TearDown() override { *bodyRunning_ = false; }

    CharacterScript& Spawn(PlayersSide owner, int ownershipValue, XY xy) {
        battle->InstantiateCharacter(owner, ownershipValue, field->BoxSpawnPoint(xy), xy);
        return *battle->instantiatedCharacters.back();
    }
    // Lets the soldiers land, sorts them and starts the battle as the match controller does.
    void StartBattle() {
        h.advance(3.0);
        battle->GetReadyForBattle(2);
        battle->StartBattle();
    }
    void WatchRemoval(CharacterScript& s, bool& removed) {
        removed = false;
        auto& watch = s.node().addComponent<RemovalWatch>();
        watch.removed = &removed;
        watch.bodyRunning = bodyRunning_;
    }
    CastleObject& CastleOf(PlayersSide side) { return *field->castles[size_t(ToIndex(side))]; }

    dc::test::HeadlessHarness h;
    Battlefield* field = nullptr;
    BattleManager* battle = nullptr;
    std::array<int, 4> healthByRank{3, 4, 5, 10};
    std::array<int, 4> attackByRank{4, 7, 10, 13};
    std::array<int, 2> castleHealth{100, 100};
    std::vector<std::pair<PlayersSide, bool>> ends;
    std::vector<BattleClip> clips;
    std::array<int, 2> healthChanged{0, 0};

private:
    std::shared_ptr<bool> bodyRunning_ = std::make_shared<bool>(true);
};
