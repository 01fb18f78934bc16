// The languages the device's user prefers, most preferred first, as lower-case codes ("fa", "en").
// Tests replace the answer with setOverride().
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace eng {

class PreferredLocales {
public:
    // The override when one is set, else the system's list (empty when the system names none).
    static std::vector<std::string> languages();
    // Replaces the system's answer; none restores it.
    static void setOverride(std::optional<std::vector<std::string>> languages);
};

}  // namespace eng
