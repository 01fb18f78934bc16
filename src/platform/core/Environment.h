// The process environment, read through SDL (which also serves Android's): the few switches a tester
// or a developer sets from outside, never a setting of the game itself.
#pragma once

#include <optional>
#include <string>

namespace eng {

class Environment {
public:
    // The variable's value; nothing when it is not set or empty.
    static std::optional<std::string> variable(const std::string& name);
};

}  // namespace eng
