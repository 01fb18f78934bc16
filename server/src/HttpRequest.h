// One HTTP request as the account server's handlers see it, and the answer they give.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dcserver {

class DeferredAnswer;

struct HttpRequest {
    std::string method;
    std::string target;                                        // as sent: path and query, not decoded
    std::vector<std::pair<std::string, std::string>> headers;  // names as sent, values trimmed
    std::string body;
    bool keepAlive = true;
    std::string peerAddress;  // the connection's remote address as text ("127.0.0.1", "::1")

    // The path of the target, before any "?".
    std::string_view path() const;
    // The query of the target, after the first "?"; empty when there is none.
    std::string_view query() const;
    // The value of the first header of that name (compared without regard to case).
    std::optional<std::string> header(std::string_view name) const;
};

struct HttpResponse {
    int status = 200;
    std::string contentType = "application/json";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;  // more header lines, in this order
    // When set, the rest is ignored: the request waits on its connection for this answer.
    std::shared_ptr<DeferredAnswer> deferred;
};

// Lets a page of another origin read the answer (CORS): when the request's Origin is one of
// `allowedOrigins`, the answer names it in Access-Control-Allow-Origin. With any origin allowed, every
// answer says Vary: Origin, so that caches keep one answer per origin. Without, nothing is added.
void allowOrigin(HttpResponse& response, const HttpRequest& request,
                 const std::vector<std::string>& allowedOrigins);

// "HTTP/1.1 200 OK" and the rest of the head, then the body.
std::string serializeResponse(const HttpResponse& response, bool keepAlive);

}  // namespace dcserver
