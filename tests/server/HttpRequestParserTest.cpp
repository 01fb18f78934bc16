// Reading requests off the wire: what is accepted, what waits for more bytes, and what is refused.
#include "HttpRequestParser.h"

#include <gtest/gtest.h>

namespace dcserver {
namespace {

using State = HttpRequestParser::State;

// Limits small enough for short literals to cross: 33 body bytes, a fifth header or a
// 300-character value are each too much. The valid requests in these tests must stay within them.
HttpParseLimits smallLimits() {
    HttpParseLimits limits;
    limits.maxHeadBytes = 256;
    limits.maxHeaderCount = 4;
    limits.maxBodyBytes = 32;
    return limits;
}

TEST(HttpRequestParser, ReadsAPostWithItsBodyAndLeavesThePipelinedRest) {
    const std::string first =
        "POST /Palendra/api/v2/updateUserProfile/ HTTP/1.1\r\nHost: a\r\n"
        "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 7\r\n\r\ntoken=x";
    HttpRequest request;
    // parse gets the whole buffer, which may hold more than one request. consumed must end exactly
    // after the body, since that is where a caller continues with the pipelined GET.
    auto outcome = HttpRequestParser::parse(first + "GET / HTTP/1.1\r\n\r\n", smallLimits(), request);
    ASSERT_EQ(outcome.state, State::Complete);
    EXPECT_EQ(outcome.consumed, first.size());
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path(), "/Palendra/api/v2/updateUserProfile/");
    EXPECT_EQ(request.body, "token=x");
    // The lookup uses lower case although the request wrote "Content-Type", as header names do not
    // depend on case.
    EXPECT_EQ(request.header("content-type"), "application/x-www-form-urlencoded");
    EXPECT_TRUE(request.keepAlive);
}

TEST(HttpRequestParser, SplitsTargetIntoPathAndQuery) {
    HttpRequest request;
    auto outcome = HttpRequestParser::parse(
        "GET /p/getUserProfile?phoneNumber=0912&weekly=true HTTP/1.1\r\n\r\n", smallLimits(), request);
    ASSERT_EQ(outcome.state, State::Complete);
    // The question mark itself belongs to neither part, and the query is passed on undecoded, with
    // its & and = in place.
    EXPECT_EQ(request.path(), "/p/getUserProfile");
    EXPECT_EQ(request.query(), "phoneNumber=0912&weekly=true");
}

TEST(HttpRequestParser, KeepAliveFollowsTheVersionAndTheConnectionHeader) {
    struct Case {
        const char* head;
        bool keepAlive;
    };
    // HTTP/1.1 keeps the connection open unless told to close, and HTTP/1.0 closes it unless asked
    // to keep it. The value is matched in any case and as a comma-separated list, so "close"
    // counts even after "upgrade".
    const Case cases[] = {
        {"GET / HTTP/1.1\r\n\r\n", true},
        {"GET / HTTP/1.1\r\nConnection: Close\r\n\r\n", false},
        {"GET / HTTP/1.1\r\nConnection: upgrade, close\r\n\r\n", false},
        {"GET / HTTP/1.0\r\n\r\n", false},
        {"GET / HTTP/1.0\r\nConnection: keep-alive\r\n\r\n", true},
    };
    for (const auto& c : cases) {
        HttpRequest request;
        ASSERT_EQ(HttpRequestParser::parse(c.head, smallLimits(), request).state, State::Complete) << c.head;
        EXPECT_EQ(request.keepAlive, c.keepAlive) << c.head;
    }
}

TEST(HttpRequestParser, WaitsForTheRestOfAHeadOrBody) {
    // The input stops at different points: before the first byte, inside the request line, before
    // the blank line that ends the head, and after 5 of 10 body bytes. None of these is an error,
    // since more bytes can still complete them.
    const char* partial[] = {
        "",
        "GET /",
        "GET / HTTP/1.1\r\nHost: a\r\n",
        "POST / HTTP/1.1\r\nContent-Length: 10\r\n\r\n12345",
    };
    for (const char* text : partial) {
        HttpRequest request;
        EXPECT_EQ(HttpRequestParser::parse(text, smallLimits(), request).state, State::Incomplete) << text;
    }
}

TEST(HttpRequestParser, AsksForContinueOnlyWhenTheBodyIsStillToCome) {
    HttpRequest request;
    const std::string head = "POST / HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 3\r\n\r\n";
    // The head is complete but its 3 body bytes are missing, so the request stays Incomplete and
    // the flag tells the caller that the client is waiting for a go-ahead before it sends them.
    auto waiting = HttpRequestParser::parse(head, smallLimits(), request);
    EXPECT_EQ(waiting.state, State::Incomplete);
    EXPECT_TRUE(waiting.expectsContinue);
    // The second call gets the head again along with the body: parse starts from the beginning of
    // the text each time and keeps no position between calls.
    EXPECT_EQ(HttpRequestParser::parse(head + "abc", smallLimits(), request).state, State::Complete);
}

TEST(HttpRequestParser, RefusesWhatIsNotPlainlyOneRequest) {
    struct Case {
        const char* what;
        std::string text;
        int status;
    };
    const std::string big(300, 'a');
    // The status tells the causes apart: 400 for malformed text, 413 for the body, 431 for the
    // head, 417, 501 and 505 for things not supported. A length of 33 fails on the number alone,
    // before any body arrives. The 20-digit length does not fit 64 bits and counts as malformed,
    // not as too large. The TLS bytes fail without a line end, where "GET /" would wait for more.
    const Case cases[] = {
        {"two different lengths", "POST / HTTP/1.1\r\nContent-Length: 3\r\nContent-Length: 30\r\n\r\nabc",
         400},
        {"a length list", "POST / HTTP/1.1\r\nContent-Length: 3, 3\r\n\r\nabc", 400},
        {"a signed length", "POST / HTTP/1.1\r\nContent-Length: +3\r\n\r\nabc", 400},
        {"an empty length", "POST / HTTP/1.1\r\nContent-Length:\r\n\r\n", 400},
        {"a chunked body", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n", 501},
        {"a body over the limit", "POST / HTTP/1.1\r\nContent-Length: 33\r\n\r\n", 413},
        {"a huge length", "POST / HTTP/1.1\r\nContent-Length: 99999999999999999999\r\n\r\n", 400},
        {"a head over the limit, unfinished", "GET / HTTP/1.1\r\nX-Big: " + big, 431},
        {"a head over the limit, finished", "GET / HTTP/1.1\r\nX-Big: " + big + "\r\n\r\n", 431},
        {"too many headers", "GET / HTTP/1.1\r\nA: 1\r\nB: 2\r\nC: 3\r\nD: 4\r\nE: 5\r\n\r\n", 431},
        {"a folded header", "GET / HTTP/1.1\r\nA: 1\r\n  more\r\n\r\n", 400},
        {"a space before the colon", "GET / HTTP/1.1\r\nHost : a\r\n\r\n", 400},
        {"a control character in a value", std::string("GET / HTTP/1.1\r\nA: x\x01y\r\n\r\n"), 400},
        {"bare line feeds", "GET / HTTP/1.1\nHost: a\n\n", 400},
        {"an absolute target", "GET http://a/ HTTP/1.1\r\n\r\n", 400},
        {"a target with a space", "GET /a b HTTP/1.1\r\n\r\n", 400},
        {"no version", "GET /\r\n\r\n", 400},
        {"HTTP/2", "GET / HTTP/2.0\r\n\r\n", 505},
        {"an unknown expectation", "POST / HTTP/1.1\r\nExpect: magic\r\nContent-Length: 1\r\n\r\nx", 417},
        {"a TLS greeting", "\x16\x03\x01\x02\xfc\x01", 400},
    };
    for (const auto& c : cases) {
        HttpRequest request;
        auto outcome = HttpRequestParser::parse(c.text, smallLimits(), request);
        EXPECT_EQ(outcome.state, State::Failed) << c.what;
        EXPECT_EQ(outcome.status, c.status) << c.what;
    }
}

TEST(HttpRequestParser, AcceptsTheSameLengthTwice) {
    HttpRequest request;
    // Two headers that agree leave no doubt where the body ends, even when their names differ in
    // case. The same value as a list in one header, "3, 3", is refused above.
    auto outcome = HttpRequestParser::parse(
        "POST / HTTP/1.1\r\nContent-Length: 3\r\ncontent-length: 3\r\n\r\nabc", smallLimits(), request);
    ASSERT_EQ(outcome.state, State::Complete);
    EXPECT_EQ(request.body, "abc");
}

// A client that sends garbage slowly is told at once, not when its head would have filled the limit.
TEST(HttpRequestParser, RefusesABrokenRequestLineBeforeTheHeadEnds) {
    HttpRequest request;
    // The first line is finished but the blank line that ends the head is not there. With a valid
    // request line this would be Incomplete; an unknown protocol name cannot be mended by later
    // bytes, so it fails now.
    auto outcome = HttpRequestParser::parse("GET / SPDY/3\r\nX-Slow: a", smallLimits(), request);
    EXPECT_EQ(outcome.state, State::Failed);
}

}  // namespace
}  // namespace dcserver
