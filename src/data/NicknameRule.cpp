// Counting a name's letters.
#include "data/NicknameRule.h"

std::string NicknameRule::Trimmed(const std::string& name) {
    const size_t first = name.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    return name.substr(first, name.find_last_not_of(" \t") - first + 1);
}

size_t NicknameRule::Letters(const std::string& name) {
    size_t n = 0;
    for (unsigned char c : name) {
        n += (c & 0xC0) != 0x80 ? 1 : 0;  // every byte that does not continue a UTF-8 sequence
    }
    return n;
}

bool NicknameRule::Acceptable(const std::string& name) {
    const size_t letters = Letters(Trimmed(name));
    return letters >= kShortest && letters <= kLongest;
}
