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
bool isFormEncoded(const HttpRequest& request);
// {"error_code": code, "message": message} (no message when it is empty).
HttpResponse codeAnswer(int status, const char* code, const std::string& message = "");

}  // namespace dcserver
