// The checks every request of the account server makes the same way: numbers, phone numbers, the
// form's content type, and the JSON answer with its "error_code".
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "HttpRequest.h"

namespace dcserver {

// A decimal number of at most `maxDigits` digits, no sign, no spaces.
std::optional<int64_t> parseCount(const std::string& text, size_t maxDigits);
bool validPhoneNumber(const std::string& number);
// One of the game's flags: a pattern "Flag_01" to "Flag_26", a colour "#RRGGBBAA" (hex digits).
bool validFlagPattern(const std::string& pattern);
bool validFlagColor(const std::string& color);
bool isFormEncoded(const HttpRequest& request);
// {"error_code": code, "message": message} (no message when it is empty).
HttpResponse codeAnswer(int status, const char* code, const std::string& message = "");

}  // namespace dcserver
