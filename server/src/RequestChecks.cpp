// Shared request checks.
#include "RequestChecks.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include <nlohmann/json.hpp>

namespace dcserver {

// Validates text from requests by exact shape, without trimming or repairing it, and builds the
// JSON error answer. parseCount returns nothing for empty, overlong or non-digit text, and the
// flag pattern check reuses it for its number. Its digit limit is what keeps the sum within range:
// 18 digits always fit in an int64_t.
std::optional<int64_t> parseCount(const std::string& text, size_t maxDigits) {
    if (text.empty() || text.size() > maxDigits)
        return std::nullopt;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

bool validPhoneNumber(const std::string& number) {
    return number.size() >= 4 && number.size() <= 20 &&
           number.find_first_not_of("0123456789") == std::string::npos;
}

bool validFlagPattern(const std::string& pattern) {
    constexpr std::string_view prefix = "Flag_";
    if (pattern.size() != prefix.size() + 2 || pattern.compare(0, prefix.size(), prefix) != 0)
        return false;
    // Exactly two characters remain here, so "Flag_07" gives 7 and passes, while "Flag_00" and
    // "Flag_27" fail the range.
    const auto number = parseCount(pattern.substr(prefix.size()), 2);
    return number && *number >= 1 && *number <= 26;
}

bool validFlagColor(const std::string& color) {
    if (color.size() != 9 || color[0] != '#')
        return false;
    // The cast matters because isxdigit is undefined for negative char values.
    return std::all_of(color.begin() + 1, color.end(),
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

bool isFormEncoded(const HttpRequest& request) {
    std::string type = request.header("Content-Type").value_or("");
    for (auto& c : type)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string_view expected = "application/x-www-form-urlencoded";
    // Parameters may follow a semicolon, as in "; charset=utf-8", but a longer type name is
    // refused.
    return type.compare(0, expected.size(), expected) == 0 &&
           (type.size() == expected.size() || type[expected.size()] == ';');
}

HttpResponse codeAnswer(int status, const char* code, const std::string& message) {
    nlohmann::json body = {{"error_code", code}};
    if (!message.empty())
        body["message"] = message;
    return {status, "application/json", body.dump()};
}

}  // namespace dcserver
