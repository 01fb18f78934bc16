// Free play: matches outside the economy, set up by the player (board size, opponent, armies, arenas,
// whether a battle follows the board). Nothing of it touches energy, coins, XP or the leaderboard.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>

#include "board/OpponentStrength.h"
#include "data/ArmyType.h"
#include "match/MatchTypes.h"

class ORMLayer;

// Who plays against the player: the computer at one strength, a second person on the same device, or
// the computer on both sides (the demo); the menu offers these. Friend is a person on another device,
// whose lines come through the account server (FriendMatchManager); only a friend's room starts it.
enum class FreePlayOpponent : int {
    Easy = 0,
    Medium = 1,
    Hard = 2,
    Expert = 3,
    TwoPlayers = 4,
    Demo = 5,
    Friend = 6
};
inline constexpr int kFreePlayOpponentCount = 6;  // those of the menu

struct BoardSize {
    int width = 6;
    int height = 4;
    bool operator==(const BoardSize&) const = default;
};

struct FreePlaySetup {
    BoardSize size;  // one of FreePlaySizes()
    FreePlayOpponent opponent = FreePlayOpponent::Medium;
    // The demo's two computers; PlayerTwo's strength also when the opponent is one strength.
    std::array<OpponentStrength, 2> demoStrengths{OpponentStrength::Hard, OpponentStrength::Expert};
    std::array<ArmyType, 2> armies{ArmyType::Vikings, ArmyType::Ninjas};
    std::array<int, 2> arenaLevels{0, 0};  // the arena of each side, by the level it belongs to
    bool battle = true;                    // false: the side with more boxes wins when the board is full
    // The two people's names in pass and play, as typed (logical order); blank: "Player 1" / "Player 2".
    std::array<std::string, 2> names{};

    bool operator==(const FreePlaySetup&) const = default;

    // Whether the computer plays this side's lines.
    bool ComputerPlays(PlayersSide side) const;
    // The strength of the computer on this side; none for a person.
    std::optional<OpponentStrength> StrengthOf(PlayersSide side) const;
    // The same setup with every value brought into its range (a damaged or older saved row); an arena
    // beyond the first `reachedArenas` falls back to the last of them, the player's own, and a name the
    // name rule refuses to blank.
    FreePlaySetup Clamped(int reachedArenas) const;
};

// The board sizes free play offers, smallest first; the main game's 6 x 4 among them.
std::span<const BoardSize> FreePlaySizes();

// How many arenas free play offers: those of the levels the player has reached (the arena of level n is
// the one of the game's arena rule), at least the first. Errors of the database are the caller's.
int FreePlayReachedArenas(ORMLayer& orm);
