// Strict reader of URL-encoded forms and query strings: keeps every pair in order (a key may repeat)
// and refuses malformed escapes instead of guessing.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dcserver {

using FormPair = std::pair<std::string, std::string>;

class FormFields {
public:
    // Nothing when the text is not a well-formed form ("a=b&c=d", "+" for space, "%XX" escapes) or has
    // more than `maxPairs` pairs. An empty text is an empty form.
    static std::optional<FormFields> parse(std::string_view text, size_t maxPairs);

    const std::vector<FormPair>& pairs() const { return pairs_; }
    size_t count(std::string_view key) const;
    // The value of a key that occurs exactly once.
    std::optional<std::string> single(std::string_view key) const;
    // Every value of a key, in order.
    std::vector<std::string> all(std::string_view key) const;

private:
    std::vector<FormPair> pairs_;
};

}  // namespace dcserver
