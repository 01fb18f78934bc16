// The browser edition's pages of another origin read the answers only when the server allows their
// origin: then every answer names it, errors and refused requests included.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "HttpServer.h"
#include "ServerTestSupport.h"

namespace dcserver {
namespace {

using testing::RawConnection;

// The port is part of an origin: the same host on port 9999 is refused further down.
constexpr const char* kGame = "http://127.0.0.1:8123";

// Each test calls start with the origins it allows, since the server takes them in its
// constructor. The server then runs on a thread of its own and is spoken to over raw connections.
class AllowedOriginTest : public ::testing::Test {
protected:
    void start(std::vector<std::string> origins) {
        HttpServerLimits limits;
        limits.allowedOrigins = std::move(origins);
        // Below the 100 bytes the oversized POST declares, so that request breaks the limit.
        limits.parse.maxBodyBytes = 64;
        server_ = std::make_unique<HttpServer>(
            [](const HttpRequest& request) {
                if (request.path() == "/throws")
                    throw std::runtime_error("handler failed");
                return HttpResponse{request.path() == "/missing" ? 404 : 200, "text/plain", "answer"};
            },
            [](int status) {
                return HttpResponse{status, "text/plain", "refused"};
            },
            clock_, limits);
        // Port 0 lets the system choose a free port, and bind returns the chosen one.
        port_ = server_->bind("127.0.0.1", 0);
        ASSERT_GT(port_, 0);
        thread_ = std::thread([this] { server_->serve(); });
    }
    void TearDown() override {
        // The server or its thread may be absent if start failed halfway. Stop comes before join,
        // because the thread runs serve.
        if (server_)
            server_->stop();
        if (thread_.joinable())
            thread_.join();
    }
    // The head of the answer to one request on a connection of its own.
    std::string headOf(const std::string& request) {
        RawConnection client(port_);
        client.send(request);
        std::string answer = client.readUntilClosed();
        // The two characters kept are the line end of the last header, so a search for "\r\n" +
        // header + "\r\n" finds that one too.
        return answer.substr(0, answer.find("\r\n\r\n") + 2);
    }
    // The origin line is a whole header with its line end, or empty for none. "Connection: close"
    // lets headOf read to the end.
    static std::string get(const std::string& path, const std::string& originLine) {
        return "GET " + path + " HTTP/1.1\r\nHost: a\r\n" + originLine + "Connection: close\r\n\r\n";
    }

    ManualClock clock_{0};
    std::unique_ptr<HttpServer> server_;
    std::thread thread_;
    int port_ = 0;
};

TEST_F(AllowedOriginTest, AnAllowedOriginIsNamedOnAnswersAndErrorsAlike) {
    // The game's origin stands second, so a match must look past the first entry.
    start({"https://other.example", kGame});
    const std::string origin = std::string("Origin: ") + kGame + "\r\n";
    const std::string oversized = std::string("POST /big HTTP/1.1\r\nHost: a\r\n") + origin +
                                  "Content-Length: 100\r\nConnection: close\r\n\r\n" + std::string(100, 'x');
    for (const std::string& request :
         {get("/ok", origin), get("/missing", origin), get("/throws", origin), oversized}) {
        const std::string head = headOf(request);
        SCOPED_TRACE(head);
        EXPECT_NE(head.find(std::string("\r\nAccess-Control-Allow-Origin: ") + kGame + "\r\n"),
                  std::string::npos);
        EXPECT_NE(head.find("\r\nVary: Origin\r\n"), std::string::npos);
    }
}

TEST_F(AllowedOriginTest, AnotherOriginOrNoOriginIsNotAllowedButTheAnswerVariesByOrigin) {
    start({kGame});
    // The second origin begins with the allowed one, so comparing only the beginning would let it
    // in.
    for (const std::string& line : {std::string("Origin: http://127.0.0.1:9999\r\n"),
                                    std::string("Origin: http://127.0.0.1:8123.evil\r\n"), std::string()}) {
        const std::string head = headOf(get("/ok", line));
        SCOPED_TRACE(head);
        EXPECT_NE(head.find("200"), std::string::npos);
        EXPECT_EQ(head.find("Access-Control-Allow-Origin"), std::string::npos);
        // A cache must not hand this answer, which names no origin, to a page of the allowed one.
        EXPECT_NE(head.find("\r\nVary: Origin\r\n"), std::string::npos);
    }
}

TEST_F(AllowedOriginTest, WithoutTheSettingNoOriginIsAllowed) {
    start({});
    const std::string head = headOf(get("/ok", std::string("Origin: ") + kGame + "\r\n"));
    EXPECT_NE(head.find("200"), std::string::npos);
    EXPECT_EQ(head.find("Access-Control-Allow-Origin"), std::string::npos);
    // With no origin allowed the answer is the same for everyone, so caches need not tell origins
    // apart.
    EXPECT_EQ(head.find("Vary"), std::string::npos);
}

}  // namespace
}  // namespace dcserver
