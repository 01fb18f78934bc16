// The game's rule for the length of a player's name: the introduction wants at least three letters, the
// name fields take at most twenty. Letters are counted as Unicode code points, so that a Persian name
// counts as many as a Latin one.
#pragma once

#include <string>

class NicknameRule {
public:
    static constexpr size_t kShortest = 3;
    static constexpr size_t kLongest = 20;

    // The name without the spaces at its ends.
    static std::string Trimmed(const std::string& name);
    static size_t Letters(const std::string& name);
    // Trimmed, from kShortest to kLongest letters.
    static bool Acceptable(const std::string& name);
};
