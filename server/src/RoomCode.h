// The codes players give their friends to join a room: six characters that cannot be misread (no 0,
// O, 1, I or L), drawn from the operating system's cryptographic generator so that no code follows
// from another.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dcserver {

inline constexpr std::string_view kRoomCodeAlphabet = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";
inline constexpr size_t kRoomCodeLength = 6;

// A new random code. Throws std::runtime_error when the generator fails.
std::string newRoomCode();
// The code as typed: case does not count, spaces and dashes are left out. Nothing when it is no code.
std::optional<std::string> normaliseRoomCode(std::string_view typed);
// Uniformly random bits from the same generator (a room's seed, who moves first).
uint32_t secureRandomBits();

}  // namespace dcserver
