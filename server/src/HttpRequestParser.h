// Strict reader of HTTP/1.x requests from the bytes a connection has received so far: a bounded head
// (request line and headers), one unambiguous Content-Length, and nothing the account server does not
// need (no chunked bodies, no folded headers, no ranges).
#pragma once

#include <cstddef>
#include <string_view>

#include "HttpRequest.h"

namespace dcserver {

struct HttpParseLimits {
    size_t maxHeadBytes = 8 * 1024;  // the request line and all headers together
    size_t maxHeaderCount = 64;
    size_t maxBodyBytes = 16 * 1024;
};

class HttpRequestParser {
public:
    enum class State { Incomplete, Complete, Failed };

    struct Outcome {
        State state = State::Incomplete;
        size_t consumed = 0;           // bytes of the buffer that the complete request took
        int status = 0;                // the answer's status when Failed (400, 413, 431, 501, 505, ...)
        bool expectsContinue = false;  // Incomplete: the head asked for "100 Continue" before its body
    };

    // Parses the request at the start of `buffer` into `request` once it is complete. A head that is
    // already over the limit, or malformed, fails at once rather than waiting for more bytes. A request
    // refused once its head was whole (too long a body, ...) leaves that head in `request`.
    static Outcome parse(std::string_view buffer, const HttpParseLimits& limits, HttpRequest& request);
};

}  // namespace dcserver
