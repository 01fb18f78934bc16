// URL-encoded form parsing without leniency.
#include "FormFields.h"

namespace dcserver {

namespace {

// Turns URL-encoded text into an ordered list of decoded pairs, or into nothing at all when one
// part is malformed. The raw text is cut at '&' and '=' before either side is decoded, so an
// escaped separator stays inside its key or value. Lookups compare the decoded keys exactly,
// letter case included, and return copies.
int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// "a%2Bb" becomes "a+b": the digits 2 and 11 give 2 * 16 + 11 = 43, the code of '+'. A '%' without
// two hex digits behind it fails the whole text.
std::optional<std::string> decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%') {
            int hi = i + 1 < text.size() ? hexValue(text[i + 1]) : -1;
            int lo = i + 2 < text.size() ? hexValue(text[i + 2]) : -1;
            if (hi < 0 || lo < 0)
                return std::nullopt;
            out.push_back(static_cast<char>(hi * 16 + lo));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace

std::optional<FormFields> FormFields::parse(std::string_view text, size_t maxPairs) {
    FormFields form;
    if (text.empty())
        return form;
    size_t begin = 0;
    // With "<=" a trailing '&' yields one more, empty pair, which is refused. For "a=b" begin
    // becomes 4, past the size of 3, and the loop ends.
    while (begin <= text.size()) {
        size_t end = text.find('&', begin);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view pair = text.substr(begin, end - begin);
        size_t eq = pair.find('=');
        // "a" and "=b" are refused, "a=" has an empty value, and "a=b=c" gives "b=c".
        if (eq == std::string_view::npos || eq == 0)
            return std::nullopt;
        auto key = decode(pair.substr(0, eq));
        auto value = decode(pair.substr(eq + 1));
        if (!key || !value || key->empty())
            return std::nullopt;
        if (form.pairs_.size() == maxPairs)
            return std::nullopt;
        form.pairs_.emplace_back(std::move(*key), std::move(*value));
        begin = end + 1;
    }
    return form;
}

size_t FormFields::count(std::string_view key) const {
    size_t n = 0;
    for (const auto& [k, v] : pairs_)
        n += (k == key);
    return n;
}

// A missing key and a repeated one both give nothing; count() tells them apart.
std::optional<std::string> FormFields::single(std::string_view key) const {
    if (count(key) != 1)
        return std::nullopt;
    for (const auto& [k, v] : pairs_) {
        if (k == key)
            return v;
    }
    return std::nullopt;
}

std::vector<std::string> FormFields::all(std::string_view key) const {
    std::vector<std::string> values;
    for (const auto& [k, v] : pairs_) {
        if (k == key)
            values.push_back(v);
    }
    return values;
}

}  // namespace dcserver
