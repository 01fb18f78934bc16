// dots-and-castles-sim: plays N complete board games headless on virtual time between the computer
// opponent (PlayerTwo) at one hardness and PlayerOne played by the computer opponent at another
// hardness or by random lines. With --battle the full board's soldiers then fight the battle on the real
// physics with the shipped database's soldiers and castles. Prints one JSON object per match and a summary
// line.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include <vector>

#include "SimulatedPlayerOne.h"
#include "battle/BattleManager.h"
#include "battle/CastleObject.h"
#include "battle/CharacterScript.h"
#include "board/OpponentStrength.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/scene/Node.h"
#include "scenes/Battlefield.h"
#include "support/MatchScene.h"
#include "support/TestDatabase.h"

namespace {

// A computer player: a hardness, or the strong player.
struct Strength {
    // When this is set, hardness is ignored: ApplyTo and Label look at expert first.
    bool expert = false;
    int hardness = 85;

    // The JSON type varies with the kind of player: a string for expert, a number for a hardness,
    // so a reader of the records must accept both.
    nlohmann::json Label() const { return expert ? nlohmann::json("expert") : nlohmann::json(hardness); }
    void ApplyTo(AIManager& ai) const {
        if (expert) {
            ai.SetStrength(OpponentStrength::Expert);
        } else {
            ai.SetHardness(hardness);
        }
    }
};

// Settings shared by the whole run. PlayMatch reads them unchanged for each match, and only the
// index it adds to the seed makes one match differ from the next.
struct Options {
    int matches = 100;
    int width = 6;
    int height = 4;
    Strength playerTwo;                         // the computer opponent of the match
    std::optional<Strength> playerOneStrength;  // none: PlayerOne plays random lines
    uint64_t seed = 1;
    bool summaryOnly = false;
    bool battle = false;         // play the battle after the board
    // Read only inside the battle setup of PlayMatch, so it has no effect unless battle is set
    // too.
    bool matchField = false;     // the battle on the match scene's field for a free-play board
    // No argument sets this. It also bounds the battle, since board and battle run on the same
    // clock within one match.
    double limitSeconds = 3600;  // virtual time after which a match is abandoned
};

const char* kUsage =
    "usage: dots-and-castles-sim [--matches N] [--width W] [--height H] [--hardness STRENGTH]\n"
    "                            [--opponent random|STRENGTH] [--seed S] [--summary-only]\n"
    "                            [--battle [--match-field]]\n"
    "  Plays N board games on a W x H board: PlayerTwo is the computer opponent at --hardness,\n"
    "  PlayerOne the computer opponent at --opponent or random lines. Match i uses seed S + i.\n"
    "  STRENGTH: a hardness 15..85, easy, medium or hard (their hardness), or expert (the strong player).\n"
    "  --battle: the soldiers of the closed boxes then fight the battle (shipped soldiers and castles,\n"
    "  a random army for the opponent); each record tells the battle's winner, length and what was left.\n"
    "  --match-field: the battle's field as the match scene lays it out for a free-play board of the size\n"
    "  (the castles where they stand beside the main game's 6 x 4 board, their health times boxes / 24,\n"
    "  the soldiers at their own size); without it the castles stand 4 units off the board's edges and the\n"
    "  soldiers shrink with the rows (4 / rows).\n";

// Accepts text only if strtoll consumes it to the end and the value lies in min..max, both
// inclusive; out is left alone on failure. "12x" fails because end stops at the x.
bool ParseInt(const std::string& text, long long min, long long max, long long& out) {
    char* end = nullptr;
    long long value = std::strtoll(text.c_str(), &end, 10);
    // Empty text needs its own test: strtoll leaves end on the terminator there, which looks like
    // a complete parse of 0. A number too large for long long comes back as the type's limit, so
    // the range test turns it down wherever max is smaller than that.
    if (text.empty() || *end != '\0' || value < min || value > max) {
        return false;
    }
    out = value;
    return true;
}

// Returns nothing on a bad argument, after the reason has gone to stderr, so the caller only has
// to exit. A repeated option overrides its earlier value.
std::optional<Options> ParseArguments(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Reads the number after the current option. It moves i onto that number only on success,
        // so that the loop's own ++i then lands on the next option: with "--width 8 --seed 3", i
        // goes from --width to 8, then to --seed.
        auto value = [&](long long min, long long max, long long& out) {
            if (i + 1 >= argc || !ParseInt(argv[i + 1], min, max, out)) {
                std::cerr << "dots-and-castles-sim: " << arg << " needs a whole number in " << min << ".."
                          << max << "\n";
                return false;
            }
            ++i;
            return true;
        };
        // A hardness, a strength's name, or expert.
        auto strengthValue = [&]() -> std::optional<Strength> {
            // Names are tried before numbers, since value() would print an error for a word such
            // as "medium". Text that is no strength name falls through to the number parser.
            if (i + 1 < argc) {
                if (std::optional<OpponentStrength> named = ParseStrength(argv[i + 1])) {
                    ++i;
                    std::optional<int> hardness = HardnessOf(*named);
                    // A name without a hardness of its own becomes the expert player; the 85
                    // beside it only fills the field and is not applied.
                    return hardness ? Strength{false, *hardness} : Strength{true, 85};
                }
            }
            long long hardness = 0;
            if (!value(15, 85, hardness)) {
                // Completes the message value() has just printed, which names only the numeric
                // range.
                std::cerr << "  or one of easy, medium, hard, expert\n";
                return std::nullopt;
            }
            return Strength{false, static_cast<int>(hardness)};
        };
        long long n = 0;
        if (arg == "--matches") {
            if (!value(1, 1000000, n))
                return std::nullopt;
            options.matches = static_cast<int>(n);
        } else if (arg == "--width") {
            if (!value(1, 30, n))
                return std::nullopt;
            options.width = static_cast<int>(n);
        } else if (arg == "--height") {
            if (!value(1, 30, n))
                return std::nullopt;
            options.height = static_cast<int>(n);
        } else if (arg == "--hardness") {
            std::optional<Strength> strength = strengthValue();
            if (!strength)
                return std::nullopt;
            options.playerTwo = *strength;
        } else if (arg == "--seed") {
            // The upper limit is that of the signed type the parser works in; as the value is not
            // negative, the cast to uint64_t keeps it exactly.
            if (!value(0, INT64_MAX, n))
                return std::nullopt;
            options.seed = static_cast<uint64_t>(n);
        } else if (arg == "--opponent") {
            // "random" is no strength, so it is picked out before strengthValue sees it. Resetting
            // the optional lets it also undo an earlier --opponent.
            if (i + 1 < argc && std::string(argv[i + 1]) == "random") {
                options.playerOneStrength.reset();
                ++i;
            } else {
                // A failed parse leaves the optional empty, which elsewhere means random lines.
                // Without the return below, a mistyped strength would quietly run a different
                // experiment.
                options.playerOneStrength = strengthValue();
                if (!options.playerOneStrength)
                    return std::nullopt;
            }
        } else if (arg == "--battle") {
            options.battle = true;
        } else if (arg == "--match-field") {
            options.matchField = true;
        } else if (arg == "--summary-only") {
            options.summaryOnly = true;
        } else if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            // Leaves at once with success, so arguments after --help are not looked at, while a
            // bad one before it has already ended the parse.
            std::exit(0);
        } else {
            std::cerr << "dots-and-castles-sim: unknown argument " << arg << "\n" << kUsage;
            return std::nullopt;
        }
    }
    return options;
}

const char* SideName(PlayersSide side) {
    return side == PlayersSide::PlayerOne ? "PlayerOne" : "PlayerTwo";
}

// One complete match; returns its JSON record.
nlohmann::json PlayMatch(const Options& options, int index) {
    // With --seed 100, match 3 runs on seed 103. The record carries this sum, so passing it as
    // --seed with --matches 1 sets up that game again.
    const uint64_t seed = options.seed + static_cast<uint64_t>(index);
    dc::test::MatchScene scene(dc::test::MatchScene::Options{options.width, options.height, seed, false});
    GameplayManager& gameplay = scene.gameplay();
    AIManager* playerOneAI = nullptr;
    eng::Node& seat = scene.harness().root().createChild("PlayerOneSeat");
    // Without a strength the pointer stays null, which tells SimulatedPlayerOne to draw random
    // lines.
    if (options.playerOneStrength) {
        playerOneAI = &seat.addComponent<AIManager>(PlayersSide::PlayerOne);
    }
    seat.addComponent<SimulatedPlayerOne>(playerOneAI);

    // Stays null without --battle; the one place that dereferences it is inside the battle setup
    // below.
    std::unique_ptr<dc::test::TestDatabase> db;
    if (options.battle) {
        db = std::make_unique<dc::test::TestDatabase>();  // the shipped content, in the run's data folder
    }
    // Has to come before starter is read further down, and before PlayerTwo's profile is filled in
    // for the battle.
    gameplay.InitializePlayers();  // draws the starting side
    BattleManager* battle = nullptr;
    Battlefield* field = nullptr;
    std::array<int, 2> battleBoxes{0, 0};
    double battleStart = -1;
    if (options.battle) {
        // The opponent of a new player: the first castle and one of the five armies.
        Player& two = *gameplay.GetPlayer(PlayersSide::PlayerTwo);
        two.userProfile.castle = db->orm().GetCastleByIndex(0).value();
        two.userProfile.armyType = static_cast<ArmyType>(eng::Random::Range(0, 5));
        BattlefieldLayout layout;
        // Without --match-field the layout keeps its defaults apart from the board size, which is
        // set below in both cases.
        if (options.matchField) {
            layout = Battlefield::FreePlayLayout(options.width, options.height);
        }
        layout.boardWidth = options.width;
        layout.boardHeight = options.height;
        field = &Battlefield::Build(scene.harness().root(), layout);
        battle = field->battle;
        scene.parts().UseBattle(*battle);
        // The present callback is copied by value because the next line replaces it; a wrapper
        // that looked it up through parts() would call itself without end. The wrapper counts one
        // box per soldier for the owner, then passes the call on unchanged.
        auto spawn = scene.parts().instantiateCharacter;
        scene.parts().instantiateCharacter = [spawn, &battleBoxes](PlayersSide owner, int value, eng::Vec3 at,
                                                                   XY xy) {
            ++battleBoxes[static_cast<size_t>(ToIndex(owner))];
            return spawn(owner, value, at, xy);
        };
        // Wrapped the same way, to note the virtual time before the battle begins. If the battle
        // is never reached, battleStart stays at -1, which the record below takes as undecided.
        auto start = scene.parts().startBattle;
        scene.parts().startBattle = [start, &battleStart, &scene] {
            battleStart = scene.Now();
            start();
        };
    }
    // Strengths are set before GameplaySceneLoaded starts play, so that the first move is already
    // made at the requested level.
    options.playerTwo.ApplyTo(scene.ai());
    if (playerOneAI != nullptr) {
        options.playerOneStrength->ApplyTo(*playerOneAI);
    }
    // Kept now because currentPlayerSide follows the turn once play begins.
    const PlayersSide starter = gameplay.currentPlayerSide;
    const double opened = scene.Now();
    gameplay.GameplaySceneLoaded();
    // False means the virtual time limit ran out before the results were shown. The record is
    // still built then, from whatever the board holds.
    bool finished = scene.harness().advanceUntil(
        [&] { return gameplay.gameState == GameState::ShowingResults; }, options.limitSeconds);

    // With a battle the boxes come from the spawn wrapper's count, otherwise from the scene's own.
    // The winner here goes by boxes alone: 14 to 10 gives PlayerOne and 12 to 12 a draw, even if
    // the battle ends differently. The battle's winner has its own entry.
    const auto& boxes = options.battle ? battleBoxes : scene.parts().boxesClosed;
    std::string winner = boxes[0] > boxes[1] ? "PlayerOne" : boxes[1] > boxes[0] ? "PlayerTwo" : "draw";
    nlohmann::json record = {
        {"match", index},
        {"seed", seed},
        {"width", options.width},
        {"height", options.height},
        {"playerOne",
         options.playerOneStrength ? options.playerOneStrength->Label() : nlohmann::json("random")},
        {"playerTwo", options.playerTwo.Label()},
        {"starter", SideName(starter)},
        {"finished", finished},
        {"winner", winner},
        {"boxes", {{"PlayerOne", boxes[0]}, {"PlayerTwo", boxes[1]}}},
        {"lines", gameplay.stats.lines},
        {"extraMoves", gameplay.stats.extraMoves},
        {"forcedMoves", gameplay.stats.forcedMoves},
        {"duration", scene.Now() - opened},
    };
    if (battle) {
        // Survivors per side, indexed like battleBoxes. Soldiers in other life states stay in the
        // list, so the state must be tested.
        std::array<int, 2> left{0, 0};
        for (CharacterScript* soldier : battle->instantiatedCharacters) {
            if (soldier->characterLifeState == CharacterLifeState::Alive) {
                ++left[static_cast<size_t>(ToIndex(soldier->ownerPlayerSide))];
            }
        }
        // Both conditions are needed: a match cut off in mid-battle has a start time but no
        // result. It is recorded with winner "none" and length 0, and main leaves it out of the
        // battle figures.
        const bool decided = finished && battleStart >= 0;
        record["battle"] = {
            {"decided", decided},
            {"winner", decided ? SideName(gameplay.winner) : "none"},
            {"length", decided ? scene.Now() - battleStart : 0.0},
            {"soldiersLeft", {{"PlayerOne", left[0]}, {"PlayerTwo", left[1]}}},
            {"castleHealth",
             {{"PlayerOne", field->castles[0]->currentHealth},
              {"PlayerTwo", field->castles[1]->currentHealth}}},
            {"armies",
             {{"PlayerOne",
               static_cast<int>(gameplay.GetPlayer(PlayersSide::PlayerOne)->userProfile.armyType)},
              {"PlayerTwo",
               static_cast<int>(gameplay.GetPlayer(PlayersSide::PlayerTwo)->userProfile.armyType)}}},
        };
    }
    return record;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<Options> options = ParseArguments(argc, argv);
    if (!options) {
        // Bad arguments give 2, which keeps them apart from the 1 returned for unfinished matches.
        return 2;
    }
    eng::Log::setEchoToStderr(false);
    eng::Log::setMinimumLevel(eng::LogLevel::Error);

    int wins[3] = {0, 0, 0};  // PlayerOne, PlayerTwo, draw
    long long totalLines = 0, totalExtra = 0, totalForced = 0;
    double totalDuration = 0;
    int unfinished = 0;
    // moreBoxes counts decided battles with unequal boxes, moreBoxesWon those of them won by the
    // side with more; their ratio shows how far the board decides the battle.
    int battlesDecided = 0, moreBoxes = 0, moreBoxesWon = 0, inWindow = 0;
    std::vector<double> lengths;
    double soldiersLeft = 0, castleShare = 0;
    for (int i = 0; i < options->matches; ++i) {
        nlohmann::json record = PlayMatch(*options, i);
        const std::string winner = record["winner"];
        // Unfinished matches are counted here as well, by the boxes closed so far, so the three
        // counts add up to the number of matches.
        wins[winner == "PlayerOne" ? 0 : winner == "PlayerTwo" ? 1 : 2] += 1;
        totalLines += record["lines"].get<int>();
        totalExtra += record["extraMoves"].get<int>();
        totalForced += record["forcedMoves"].get<int>();
        totalDuration += record["duration"].get<double>();
        unfinished += record["finished"].get<bool>() ? 0 : 1;
        if (record.contains("battle") && record["battle"]["decided"].get<bool>()) {
            const auto& b = record["battle"];
            ++battlesDecided;
            const double length = b["length"].get<double>();
            lengths.push_back(length);
            // Adds 1 when the length lies in 10..40 s, both ends included.
            inWindow += length >= 10 && length <= 40;
            soldiersLeft +=
                b["soldiersLeft"]["PlayerOne"].get<int>() + b["soldiersLeft"]["PlayerTwo"].get<int>();
            // Adds the health of both castles, so the mean in the summary is per battle and not
            // per castle; soldiersLeft is summed the same way.
            castleShare +=
                b["castleHealth"]["PlayerOne"].get<double>() + b["castleHealth"]["PlayerTwo"].get<double>();
            const int one = record["boxes"]["PlayerOne"], two = record["boxes"]["PlayerTwo"];
            if (one != two) {
                ++moreBoxes;
                // Compares two yes-or-no answers. With boxes 8 to 16 and PlayerTwo winning, both
                // are false, so they agree and 1 is added; with 14 to 10 and PlayerTwo winning
                // they differ and 0 is added.
                moreBoxesWon += (one > two) == (b["winner"].get<std::string>() == "PlayerOne");
            }
        }
        if (!options->summaryOnly) {
            std::cout << record.dump() << "\n";
        }
    }
    // A double, so that the divisions below keep their fractions. The parser demands at least one
    // match, so it is not zero.
    const double n = options->matches;
    nlohmann::json summary = {
        {"summary", true},
        {"matches", options->matches},
        {"width", options->width},
        {"height", options->height},
        {"playerOne",
         options->playerOneStrength ? options->playerOneStrength->Label() : nlohmann::json("random")},
        {"playerTwo", options->playerTwo.Label()},
        {"seed", options->seed},
        {"wins", {{"PlayerOne", wins[0]}, {"PlayerTwo", wins[1]}, {"draw", wins[2]}}},
        {"winRate", {{"PlayerOne", wins[0] / n}, {"PlayerTwo", wins[1] / n}, {"draw", wins[2] / n}}},
        {"meanLines", totalLines / n},
        {"meanExtraMoves", totalExtra / n},
        {"meanForcedMoves", totalForced / n},
        {"meanDuration", totalDuration / n},
        {"unfinished", unfinished},
    };
    if (options->battle) {
        // The quantile lookup below picks by position and needs ascending order.
        std::sort(lengths.begin(), lengths.end());
        // Takes the element at the rounded-down position, without interpolation: for 5 lengths,
        // 0.9 * 4 = 3.6 picks index 3, the second longest. The empty test comes first because
        // size() - 1 on an unsigned zero would wrap to a huge index.
        auto at = [&](double q) {
            return lengths.empty() ? 0.0 : lengths[static_cast<size_t>(q * (lengths.size() - 1))];
        };
        // At least 1, so that a run without a decided battle reports means of 0 instead of
        // dividing by zero.
        const double d = std::max(1, battlesDecided);
        summary["battle"] = {
            {"decided", battlesDecided},
            {"moreBoxesWon", moreBoxesWon},
            {"moreBoxes", moreBoxes},
            {"moreBoxesWinRate", moreBoxes ? double(moreBoxesWon) / moreBoxes : 0.0},
            {"length", {{"min", at(0)}, {"median", at(0.5)}, {"p90", at(0.9)}, {"max", at(1)}}},
            {"within10to40s", inWindow},
            {"meanSoldiersLeft", soldiersLeft / d},
            {"meanCastleHealthLeft", castleShare / d},
        };
    }
    std::cout << summary.dump() << std::endl;
    // A single match that hit the time limit makes the run fail, so a script can notice it without
    // reading the JSON.
    return unfinished == 0 ? 0 : 1;
}
