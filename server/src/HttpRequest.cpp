// Reading parts of a request and writing an answer on the wire.
#include "HttpRequest.h"

#include <algorithm>

namespace dcserver {

namespace {

// Only the ASCII letters A to Z are folded, whatever the locale, so "Origin" matches "ORIGIN" and
// any other byte must be equal as it is. The length check comes first because the loop uses one
// index for both views.
bool sameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
        if (x != y)
            return false;
    }
    return true;
}

// A status without a case here still goes out with its own number, followed by "Unknown"; a
// handler that starts using another status needs a line in this list.
const char* reason(int status) {
    switch (status) {
        case 100:
            return "Continue";
        case 200:
            return "OK";
        case 400:
            return "Bad Request";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 408:
            return "Request Timeout";
        case 413:
            return "Payload Too Large";
        case 417:
            return "Expectation Failed";
        case 429:
            return "Too Many Requests";
        case 431:
            return "Request Header Fields Too Large";
        case 500:
            return "Internal Server Error";
        case 501:
            return "Not Implemented";
        case 503:
            return "Service Unavailable";
        case 505:
            return "HTTP Version Not Supported";
        default:
            return "Unknown";
    }
}

}  // namespace

// Without a "?" find gives npos, and substr then takes the whole target. The view points into
// `target`, so it must not outlive the request or a change to that string.
std::string_view HttpRequest::path() const {
    std::string_view t = target;
    return t.substr(0, t.find('?'));
}

// Only the first "?" divides the target: "/a?b?c" gives "b?c". Like path(), this is a view into
// `target`.
std::string_view HttpRequest::query() const {
    std::string_view t = target;
    size_t mark = t.find('?');
    return mark == std::string_view::npos ? std::string_view() : t.substr(mark + 1);
}

// A header sent with an empty value gives an empty string, while a missing one gives nullopt, so
// callers can tell the two apart.
std::optional<std::string> HttpRequest::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (sameLetters(key, name))
            return value;
    }
    return std::nullopt;
}

void allowOrigin(HttpResponse& response, const HttpRequest& request,
                 const std::vector<std::string>& allowedOrigins) {
    if (allowedOrigins.empty())
        return;
    // Any answer may differ by origin once some are allowed, also one that names none.
    response.headers.emplace_back("Vary", "Origin");
    const std::optional<std::string> origin = request.header("Origin");
    // The whole origin must equal a list entry, including scheme, port and letter case. The header
    // then names that single origin, not the list.
    if (origin && std::find(allowedOrigins.begin(), allowedOrigins.end(), *origin) != allowedOrigins.end())
        response.headers.emplace_back("Access-Control-Allow-Origin", *origin);
}

std::string serializeResponse(const HttpResponse& response, bool keepAlive) {
    std::string out = "HTTP/1.1 " + std::to_string(response.status) + " " + reason(response.status) + "\r\n";
    if (!response.contentType.empty())
        out += "Content-Type: " + response.contentType + "\r\n";
    // Counted in bytes and written for an empty body too, as "Content-Length: 0": on a connection
    // kept open this is how the client knows where the answer ends.
    out += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
    for (const auto& [name, value] : response.headers)
        out += name + ": " + value + "\r\n";
    // This has to stay the last header, since its second line break is the empty line that ends
    // the head.
    out += keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    out += response.body;
    return out;
}

}  // namespace dcserver
