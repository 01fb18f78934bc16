// The request reader on any bytes: a complete request stays within the bytes and limits it was given
// and reads the same without what follows it, a refusal always has an error status, and one byte less
// never completes a request that the whole did not.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "HttpRequestParser.h"

using dcserver::HttpParseLimits;
using dcserver::HttpRequest;
using dcserver::HttpRequestParser;
using State = HttpRequestParser::State;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    HttpParseLimits limits;
    limits.maxHeadBytes = 1024;  // small, so that the fuzzer reaches the limits
    limits.maxHeaderCount = 8;
    limits.maxBodyBytes = 256;
    HttpRequest request;
    auto outcome = HttpRequestParser::parse(bytes, limits, request);
    if (outcome.state == State::Failed && (outcome.status < 400 || outcome.status > 599))
        std::abort();
    if (outcome.state == State::Complete) {
        if (outcome.consumed > size || request.body.size() > limits.maxBodyBytes)
            std::abort();
        if (request.target.empty() || request.target.front() != '/' || request.method.empty())
            std::abort();
        if (request.headers.size() > limits.maxHeaderCount)
            std::abort();
        // The request alone, without the bytes after it, reads the same.
        HttpRequest again;
        auto longer = HttpRequestParser::parse(bytes.substr(0, outcome.consumed), limits, again);
        if (longer.state != State::Complete || longer.consumed != outcome.consumed ||
            again.body != request.body)
            std::abort();
    }
    // Fewer bytes never complete a request that the whole did not.
    if (size > 0) {
        HttpRequest shorter;
        auto cut = HttpRequestParser::parse(bytes.substr(0, size - 1), limits, shorter);
        if (cut.state == State::Complete && outcome.state != State::Complete)
            std::abort();
    }
    return 0;
}
