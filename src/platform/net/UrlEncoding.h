// Percent-encoding of query values and form fields: letters, digits and "-_.~" stay, every other byte
// becomes %XX (so "+" and "&" inside a value can never split or change a field).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

class UrlEncoding {
public:
    static std::string encode(std::string_view text);
    // "k1=v1&k2=v2" with every key and value encoded, in the given order.
    static std::string form(const std::vector<std::pair<std::string, std::string>>& fields);
};

}  // namespace eng
