// battlesim [battles] [seed] [database]: seeded headless battles on 6 x 4 boards of random closed boxes,
// with the soldiers' and castles' rows of the shipped database; one line per battle, then a summary.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "data/ORMLayer.h"
#include "data/SqlConnection.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Engine.h"
#include "scenes/BattleRehearsal.h"

// Plays a series of battles on random boards without picture or sound and measures how often the
// side with more boxes wins and how long battles last. Each pass seeds the generator, draws two
// armies and a board, plays the battle and prints its line. Decided battles then feed the counters
// and the list of lengths, from which the summary is worked out at the end.
int main(int argc, char** argv) {
    const int battles = argc > 1 ? std::atoi(argv[1]) : 500;
    const uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    const std::string dbPath = argc > 3 ? argv[3] : std::string(DC_ASSET_DIR) + "/db/dots-and-castles.db";
    eng::Log::setEchoToStderr(false);
    SqlConnection db(dbPath, SqlConnection::Mode::ReadOnly);
    ORMLayer orm(db);
    eng::Engine engine(std::make_unique<eng::NullRenderer>(), std::make_unique<eng::SilentAudioBackend>());
    engine.scenes().registerScene("battle", [](eng::Scene&) {});
    engine.scenes().loadScene("battle");
    engine.frame(1.0 / 60.0);

    int moreBoxes = 0, moreBoxesWon = 0, undecided = 0, inWindow = 0;
    std::vector<double> lengths;
    std::printf("battle winner boxes1 boxes2 length left1 left2 castle1 castle2\n");
    for (int i = 0; i < battles; ++i) {
        // Seeding anew for each battle keeps its draws independent of the battles before it:
        // battle 7 of seed 1 uses the same seed as battle 0 of seed 8.
        eng::Random::Seed(seed + uint64_t(i));
        BattleRehearsalSettings settings;
        // The armies are drawn before the board from the same generator, so swapping these steps
        // would change the battles a seed gives.
        settings.armies = {ArmyType(eng::Random::Range(0, 5)), ArmyType(eng::Random::Range(0, 5))};
        settings.castle = [&](PlayersSide) { return orm.GetCastleByIndex(0).value(); };
        settings.character = [&](ArmyType army, int rank) { return orm.GetCharacter(army, rank); };
        BattleReport r = BattleRehearsal::Play(BattleRehearsal::RandomBoard(6, 4), settings);
        const int winner = ToIndex(r.winner);
        std::printf("%d %s %d %d %.2f %d %d %.0f %.0f\n", i,
                    r.decided ? (winner == 0 ? "PlayerOne" : "PlayerTwo") : "none", r.boxes[0], r.boxes[1],
                    r.length, r.soldiersLeft[0], r.soldiersLeft[1], r.castleHealth[0], r.castleHealth[1]);
        // Battles without a winner count only as undecided and stay out of the lengths and shares.
        if (!r.decided) {
            ++undecided;
            continue;
        }
        lengths.push_back(r.length);
        inWindow += r.length >= 10 && r.length <= 40;
        // Equal box counts favour neither side, so they are left out of the share.
        if (r.boxes[0] != r.boxes[1]) {
            ++moreBoxes;
            // Adds 1 when the side with more boxes won: 3 against 5 with winner 1 compares false
            // with false and counts.
            moreBoxesWon += (r.boxes[0] > r.boxes[1]) == (winner == 0);
        }
    }
    std::sort(lengths.begin(), lengths.end());
    // Needs the sorted list and rounds the position down: for 500 lengths, 0.9 gives 449.1, so
    // index 449.
    auto at = [&](double q) {
        return lengths.empty() ? 0.0 : lengths[size_t(q * double(lengths.size() - 1))];
    };
    std::printf(
        "summary: battles %d, undecided %d, more boxes won %d of %d (%.1f%%), length min %.1f s, "
        "median %.1f s, p90 %.1f s, max %.1f s, within 10-40 s %d\n",
        battles, undecided, moreBoxesWon, moreBoxes, moreBoxes ? 100.0 * moreBoxesWon / moreBoxes : 0.0,
        at(0), at(0.5), at(0.9), at(1), inWindow);
    return 0;
}
