// dots-and-castles-sim: plays N complete board games headless on virtual time between the computer
// opponent (PlayerTwo) at one hardness and PlayerOne played by the computer opponent at another
// hardness or by random lines. Prints one JSON object per match and a summary line.
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "SimulatedPlayerOne.h"
#include "platform/core/Log.h"
#include "platform/scene/Node.h"
#include "support/MatchScene.h"

namespace {

struct Options {
    int matches = 100;
    int width = 6;
    int height = 4;
    int hardness = 85;                     // PlayerTwo, the computer opponent of the match
    std::optional<int> playerOneHardness;  // none: PlayerOne plays random lines
    uint64_t seed = 1;
    bool summaryOnly = false;
    double limitSeconds = 3600;  // virtual time after which a match is abandoned
};

const char* kUsage =
    "usage: dots-and-castles-sim [--matches N] [--width W] [--height H] [--hardness A]\n"
    "                            [--opponent random|HARDNESS] [--seed S] [--summary-only]\n"
    "  Plays N board games on a W x H board: PlayerTwo is the computer opponent at hardness A (15..85),\n"
    "  PlayerOne the computer opponent at HARDNESS or random lines. Match i uses seed S + i.\n";

bool ParseInt(const std::string& text, long long min, long long max, long long& out) {
    char* end = nullptr;
    long long value = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < min || value > max) {
        return false;
    }
    out = value;
    return true;
}

std::optional<Options> ParseArguments(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](long long min, long long max, long long& out) {
            if (i + 1 >= argc || !ParseInt(argv[i + 1], min, max, out)) {
                std::cerr << "dots-and-castles-sim: " << arg << " needs a whole number in " << min << ".."
                          << max << "\n";
                return false;
            }
            ++i;
            return true;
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
            if (!value(15, 85, n))
                return std::nullopt;
            options.hardness = static_cast<int>(n);
        } else if (arg == "--seed") {
            if (!value(0, INT64_MAX, n))
                return std::nullopt;
            options.seed = static_cast<uint64_t>(n);
        } else if (arg == "--opponent") {
            if (i + 1 < argc && std::string(argv[i + 1]) == "random") {
                options.playerOneHardness.reset();
                ++i;
            } else {
                if (!value(15, 85, n))
                    return std::nullopt;
                options.playerOneHardness = static_cast<int>(n);
            }
        } else if (arg == "--summary-only") {
            options.summaryOnly = true;
        } else if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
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
    const uint64_t seed = options.seed + static_cast<uint64_t>(index);
    dc::test::MatchScene scene(dc::test::MatchScene::Options{options.width, options.height, seed, false});
    GameplayManager& gameplay = scene.gameplay();
    AIManager* playerOneAI = nullptr;
    eng::Node& seat = scene.harness().root().createChild("PlayerOneSeat");
    if (options.playerOneHardness) {
        playerOneAI = &seat.addComponent<AIManager>(PlayersSide::PlayerOne);
    }
    seat.addComponent<SimulatedPlayerOne>(playerOneAI);

    gameplay.InitializePlayers();  // draws the starting side
    scene.ai().SetHardness(options.hardness);
    if (playerOneAI != nullptr) {
        playerOneAI->SetHardness(*options.playerOneHardness);
    }
    const PlayersSide starter = gameplay.currentPlayerSide;
    const double opened = scene.Now();
    gameplay.GameplaySceneLoaded();
    bool finished = scene.harness().advanceUntil(
        [&] { return gameplay.gameState == GameState::ShowingResults; }, options.limitSeconds);

    const auto& boxes = gameplay.thinParts.boxesClosed;
    std::string winner = boxes[0] > boxes[1] ? "PlayerOne" : boxes[1] > boxes[0] ? "PlayerTwo" : "draw";
    nlohmann::json record = {
        {"match", index},
        {"seed", seed},
        {"width", options.width},
        {"height", options.height},
        {"playerOne",
         options.playerOneHardness ? nlohmann::json(*options.playerOneHardness) : nlohmann::json("random")},
        {"playerTwo", options.hardness},
        {"starter", SideName(starter)},
        {"finished", finished},
        {"winner", winner},
        {"boxes", {{"PlayerOne", boxes[0]}, {"PlayerTwo", boxes[1]}}},
        {"lines", gameplay.stats.lines},
        {"extraMoves", gameplay.stats.extraMoves},
        {"forcedMoves", gameplay.stats.forcedMoves},
        {"duration", scene.Now() - opened},
    };
    return record;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<Options> options = ParseArguments(argc, argv);
    if (!options) {
        return 2;
    }
    eng::Log::setEchoToStderr(false);
    eng::Log::setMinimumLevel(eng::LogLevel::Error);

    int wins[3] = {0, 0, 0};  // PlayerOne, PlayerTwo, draw
    long long totalLines = 0, totalExtra = 0, totalForced = 0;
    double totalDuration = 0;
    int unfinished = 0;
    for (int i = 0; i < options->matches; ++i) {
        nlohmann::json record = PlayMatch(*options, i);
        const std::string winner = record["winner"];
        wins[winner == "PlayerOne" ? 0 : winner == "PlayerTwo" ? 1 : 2] += 1;
        totalLines += record["lines"].get<int>();
        totalExtra += record["extraMoves"].get<int>();
        totalForced += record["forcedMoves"].get<int>();
        totalDuration += record["duration"].get<double>();
        unfinished += record["finished"].get<bool>() ? 0 : 1;
        if (!options->summaryOnly) {
            std::cout << record.dump() << "\n";
        }
    }
    const double n = options->matches;
    nlohmann::json summary = {
        {"summary", true},
        {"matches", options->matches},
        {"width", options->width},
        {"height", options->height},
        {"playerOne",
         options->playerOneHardness ? nlohmann::json(*options->playerOneHardness) : nlohmann::json("random")},
        {"playerTwo", options->hardness},
        {"seed", options->seed},
        {"wins", {{"PlayerOne", wins[0]}, {"PlayerTwo", wins[1]}, {"draw", wins[2]}}},
        {"winRate", {{"PlayerOne", wins[0] / n}, {"PlayerTwo", wins[1] / n}, {"draw", wins[2] / n}}},
        {"meanLines", totalLines / n},
        {"meanExtraMoves", totalExtra / n},
        {"meanForcedMoves", totalForced / n},
        {"meanDuration", totalDuration / n},
        {"unfinished", unfinished},
    };
    std::cout << summary.dump() << std::endl;
    return unfinished == 0 ? 0 : 1;
}
