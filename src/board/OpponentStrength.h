// The strengths a match can give the computer opponent: the three hardness settings of the bot
// player and the strong player. A match passes one to AIManager::SetStrength.
#pragma once

#include <optional>
#include <string_view>

enum class OpponentStrength : int { Easy = 0, Medium = 1, Hard = 2, Expert = 3 };

// The hardness of Easy, Medium and Hard (see docs/freeplay.md for how they were chosen); none for Expert,
// which plays by its own search.
std::optional<int> HardnessOf(OpponentStrength strength);
// "easy", "medium", "hard", "expert".
std::string_view StrengthName(OpponentStrength strength);
std::optional<OpponentStrength> ParseStrength(std::string_view name);
