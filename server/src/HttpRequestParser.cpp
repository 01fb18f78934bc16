// HTTP/1.x request parsing without leniency: what is not plainly one request is refused.
#include "HttpRequestParser.h"

#include <optional>

namespace dcserver {

namespace {

using State = HttpRequestParser::State;
using Outcome = HttpRequestParser::Outcome;

// Turns the bytes received so far into a complete request, a wait for more, or a refusal with a
// status. parse keeps nothing between calls: it scans from the start of the buffer, so the caller
// passes the whole unconsumed buffer again when more bytes arrive. Lines are collected in a local
// request, the request line through parseRequestLine and the rest as headers; then the headers
// decide the body's length and keep-alive. The caller's request is written only on completion, and
// the outcome then tells how many bytes to drop.
Outcome failed(int status) {
    Outcome outcome;
    outcome.state = State::Failed;
    outcome.status = status;
    return outcome;
}

bool isTokenChar(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    switch (c) {
        case '!':
        case '#':
        case '$':
        case '%':
        case '&':
        case '\'':
        case '*':
        case '+':
        case '-':
        case '.':
        case '^':
        case '_':
        case '`':
        case '|':
        case '~':
            return true;
        default:
            return false;
    }
}

// An empty text is no token, so a header line that starts with a colon is refused; so is a space
// before the colon, as in "Host : x".
bool isToken(std::string_view text) {
    if (text.empty())
        return false;
    for (char c : text) {
        if (!isTokenChar(c))
            return false;
    }
    return true;
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// Strips spaces and tabs only: a stray carriage return at the end of a value stays and is then
// refused by validFieldValue.
std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Visible characters, spaces, tabs and bytes of UTF-8 text; no other control characters.
bool validFieldValue(std::string_view value) {
    for (char c : value) {
        // Where plain char is signed, a UTF-8 byte such as 0xC3 is negative and would pass for a
        // control character below 0x20.
        auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\t') || byte == 0x7F)
            return false;
    }
    return true;
}

bool hasConnectionOption(std::string_view value, std::string_view option) {
    while (!value.empty()) {
        size_t comma = value.find(',');
        // With no comma left, substr(0, npos) takes the whole rest, so the last option is compared
        // before the loop ends. For "keep-alive, Close" the second round compares "Close" and
        // finds close.
        if (equalsIgnoringCase(trim(value.substr(0, comma)), option))
            return true;
        if (comma == std::string_view::npos)
            break;
        value.remove_prefix(comma + 1);
    }
    return false;
}

// The start of a request line that is still arriving could begin a request.
bool plausibleMethod(std::string_view start) {
    std::string_view method = start.substr(0, start.find(' '));
    for (char c : method) {
        if (!isTokenChar(c))
            return false;
    }
    // The same limit as in parseRequestLine; a lower one here would refuse a method that passes
    // when its line arrives whole.
    return method.size() <= 16;
}

// "GET /path?query HTTP/1.1": fills method and target; the HTTP minor version, or nothing.
std::optional<int> parseRequestLine(std::string_view line, HttpRequest& request, int& status) {
    // Malformed unless shown otherwise; only a version of the right shape other than 1.0 and 1.1,
    // such as "HTTP/2.0", changes this to 505.
    status = 400;
    size_t first = line.find(' ');
    // Exactly two spaces are required. In "GET /a HTTP/1.1" they are at 3 and 6, so the target is
    // the two characters from 4; "GET /a b HTTP/1.1" has a third and is refused.
    size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
    if (second == std::string_view::npos || line.find(' ', second + 1) != std::string_view::npos)
        return std::nullopt;
    std::string_view method = line.substr(0, first);
    std::string_view target = line.substr(first + 1, second - first - 1);
    std::string_view version = line.substr(second + 1);
    if (!isToken(method) || method.size() > 16 || target.empty() || target.front() != '/')
        return std::nullopt;
    for (char c : target) {
        auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7F)
            return std::nullopt;
    }
    if (version.size() != 8 || version.substr(0, 5) != "HTTP/" || version[6] != '.')
        return std::nullopt;
    if (version[5] != '1' || (version[7] != '0' && version[7] != '1')) {
        status = 505;
        return std::nullopt;
    }
    request.method = std::string(method);
    request.target = std::string(target);
    return version[7] - '0';
}

// Every Content-Length header must be the same plain number; two different ones could make this
// server and a proxy in front of it see different requests.
std::optional<size_t> contentLength(const HttpRequest& request, bool& malformed) {
    std::optional<size_t> length;
    malformed = false;
    for (const auto& [name, value] : request.headers) {
        if (!equalsIgnoringCase(name, "Content-Length"))
            continue;
        // At most twelve digits, so stoull can neither overflow nor throw. A sign, or a list such
        // as "5, 5", fails the digit test.
        if (value.empty() || value.size() > 12 ||
            value.find_first_not_of("0123456789") != std::string::npos) {
            malformed = true;
            return std::nullopt;
        }
        size_t parsed = std::stoull(value);
        // Numbers are compared, not texts: 5 and 005 agree, 5 and 6 do not.
        if (length && *length != parsed) {
            malformed = true;
            return std::nullopt;
        }
        length = parsed;
    }
    return length;
}

}  // namespace

Outcome HttpRequestParser::parse(std::string_view buffer, const HttpParseLimits& limits,
                                 HttpRequest& request) {
    // Empty lines before a request are allowed (some clients end a body with an extra line break).
    size_t start = 0;
    while (start + 1 < buffer.size() && buffer[start] == '\r' && buffer[start + 1] == '\n' && start < 8)
        start += 2;

    HttpRequest parsed;
    std::optional<int> minor;
    size_t lineStart = start;
    size_t headEnd = std::string_view::npos;
    while (true) {
        size_t lineEnd = buffer.find("\r\n", lineStart);
        if (lineEnd == std::string_view::npos || lineEnd - start > limits.maxHeadBytes) {
            if (buffer.size() - start > limits.maxHeadBytes)
                return failed(431);
            if (!minor && !plausibleMethod(buffer.substr(lineStart)))
                return failed(400);  // not HTTP at all: no need to wait for the line to end
            if (buffer.find('\n', lineStart) != std::string_view::npos)
                return failed(400);  // a line ended by a bare line feed
            return {};
        }
        std::string_view line = buffer.substr(lineStart, lineEnd - lineStart);
        if (line.find('\n') != std::string_view::npos)
            return failed(400);
        lineStart = lineEnd + 2;
        if (!minor) {
            int status = 400;
            minor = parseRequestLine(line, parsed, status);
            if (!minor)
                return failed(status);
            continue;
        }
        if (line.empty()) {
            headEnd = lineStart;
            break;
        }
        size_t colon = line.find(':');
        if (colon == std::string_view::npos || !isToken(line.substr(0, colon)))
            return failed(400);  // also a folded continuation line, which starts with a space
        std::string_view value = trim(line.substr(colon + 1));
        if (!validFieldValue(value))
            return failed(400);
        if (parsed.headers.size() == limits.maxHeaderCount)
            return failed(431);
        parsed.headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
    }

    // A request refused after its head was read still has its head read: the refusal is answered
    // with what it asked (the origin of a web page).
    auto refused = [&](int status) {
        request = parsed;
        return failed(status);
    };
    if (parsed.header("Transfer-Encoding"))
        return refused(501);
    bool malformed = false;
    size_t length = contentLength(parsed, malformed).value_or(0);
    if (malformed)
        return refused(400);
    if (length > limits.maxBodyBytes)
        return refused(413);

    bool expectsContinue = false;
    if (auto expect = parsed.header("Expect")) {
        if (!equalsIgnoringCase(*expect, "100-continue"))
            return refused(417);
        expectsContinue = *minor == 1;
    }
    auto connection = parsed.header("Connection").value_or("");
    parsed.keepAlive = *minor == 1 ? !hasConnectionOption(connection, "close")
                                   : hasConnectionOption(connection, "keep-alive");

    if (buffer.size() - headEnd < length) {
        Outcome waiting;
        waiting.expectsContinue = expectsContinue;
        return waiting;
    }
    parsed.body = std::string(buffer.substr(headEnd, length));
    request = std::move(parsed);
    Outcome done;
    done.state = State::Complete;
    done.consumed = headEnd + length;
    return done;
}

}  // namespace dcserver
