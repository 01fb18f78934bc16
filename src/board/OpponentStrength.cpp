// The opponent strengths and their hardness.
#include "board/OpponentStrength.h"

#include <array>

namespace {

// Indexed by the enum's numeric value, so the order must match OpponentStrength; StrengthName and
// ParseStrength both rely on it.
constexpr std::array<std::string_view, 4> kNames{"easy", "medium", "hard", "expert"};

}  // namespace

std::optional<int> HardnessOf(OpponentStrength strength) {
    switch (strength) {
        case OpponentStrength::Easy:
            return 15;
        case OpponentStrength::Medium:
            return 50;
        case OpponentStrength::Hard:
            return 85;
        case OpponentStrength::Expert:
            break;
    }
    return std::nullopt;
}

std::string_view StrengthName(OpponentStrength strength) {
    // The index is unchecked: strength must be one of the four enumerators.
    return kNames[static_cast<size_t>(strength)];
}

// Matches exactly, case included: "hard" is found at index 2 and gives Hard, while "Hard" gives
// nullopt.
std::optional<OpponentStrength> ParseStrength(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) {
            return static_cast<OpponentStrength>(i);
        }
    }
    return std::nullopt;
}
