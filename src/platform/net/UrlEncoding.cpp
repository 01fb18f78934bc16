// Percent-encoding.
#include "platform/net/UrlEncoding.h"

namespace eng {

// Turns text into percent-encoded form: encode works byte by byte, so a multi-byte UTF-8 character
// becomes several %XX groups, and form joins the encoded pairs with bare & and =.
std::string UrlEncoding::encode(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (char ch : text) {
        // Unsigned, because a negative char would give a negative index into hex.
        auto c = static_cast<unsigned char>(ch);
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '_' || c == '.' || c == '~';
        if (plain) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 0xF]);
        }
    }
    return out;
}

std::string UrlEncoding::form(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string body;
    for (const auto& [key, value] : fields) {
        // An earlier pair left at least its =, so even an empty first key is followed by a
        // separator.
        if (!body.empty())
            body.push_back('&');
        body += encode(key);
        body.push_back('=');
        body += encode(value);
    }
    return body;
}

}  // namespace eng
