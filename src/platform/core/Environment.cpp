// Environment variables through SDL_getenv.
#include "platform/core/Environment.h"

#include <SDL_stdinc.h>

namespace eng {

std::optional<std::string> Environment::variable(const std::string& name) {
    const char* value = SDL_getenv(name.c_str());
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    // A copy, because the pointer refers to the environment's own storage, which a later change of
    // the variable may overwrite.
    return std::string(value);
}

}  // namespace eng
