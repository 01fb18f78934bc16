// The HTTP front on real loopback sockets with a hand-moved clock: slow, idle and oversized clients
// never keep others waiting, and are dropped when their time is up.
#include "HttpServer.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "ServerTestSupport.h"

namespace dcserver {
namespace {

using testing::eventually;
using testing::RawConnection;
using testing::statusOf;

// Runs a real server for each test and speaks to it byte by byte through raw sockets. start()
// binds the server and gives serve() a thread of its own; its time limits follow clock_, which
// moves when advance() is called, so a limit runs out without waiting for it. start() or its
// equivalent has to come first, because the other helpers need the port and the server. TearDown()
// stops the server and then joins its thread. The last two tests need no thread and build their
// servers without the fixture.
class HttpServerTest : public ::testing::Test {
protected:
    void start(HttpServerLimits limits = {}) {
        limits_ = limits;
        server_ = std::make_unique<HttpServer>(
            [](const HttpRequest& request) {
                // The echo shows which request an answer belongs to: POST /two with the body "hi"
                // gives "/two|hi", a GET of /one gives "/one|".
                return HttpResponse{200, "text/plain", std::string(request.path()) + "|" + request.body};
            },
            [](int status) {
                return HttpResponse{status, "text/plain", "refused"};
            },
            clock_, limits);
        // Port 0 lets the system choose a free port, and bind() returns the chosen one. Binding
        // before the thread starts means that port_ is known before a client connects.
        port_ = server_->bind("127.0.0.1", 0);
        // A failed ASSERT leaves start() before the thread exists, so TearDown() then finds
        // nothing to join.
        ASSERT_GT(port_, 0);
        thread_ = std::thread([this] { server_->serve(); });
    }
    // stop() is what makes serve() return, so joining first would hang. The join itself is needed
    // too: destroying a std::thread that is still joinable ends the process.
    void TearDown() override {
        if (server_)
            server_->stop();
        if (thread_.joinable())
            thread_.join();
    }

    // A request on a connection of its own, which the server closes after answering.
    int freshRequest() {
        RawConnection client(port_);
        client.send("GET /fresh HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n");
        std::string answer = client.readUntilClosed();
        // Zero stands for no answer or a wrong one: "/fresh|" has to follow directly after the
        // blank line that ends the head.
        return answer.find("\r\n\r\n/fresh|") != std::string::npos ? statusOf(answer) : 0;
    }
    // Moves the clock and lets the server look at its deadlines.
    void advance(int64_t millis) {
        // The clock moves first. Woken before that, the server could look at the old time and go
        // back to waiting.
        clock_.advanceMillis(millis);
        server_->wake();
    }
    bool connectionsAre(size_t count) {
        // The server takes and drops connections on its own thread, some time after the client's
        // call has returned, so the count is polled instead of read once.
        return eventually([&] { return server_->connectionCount() == count; });
    }

    // Declared before server_, which is given this clock, and therefore destroyed after it.
    ManualClock clock_{0};
    HttpServerLimits limits_;
    std::unique_ptr<HttpServer> server_;
    std::thread thread_;
    int port_ = 0;
};

// Each slow client has sent part of a head; with one thread per connection, 16 of them were enough to
// keep everyone else waiting.
TEST_F(HttpServerTest, AFreshRequestIsAnsweredWhileManySlowClientsHangOn) {
    start();
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 64; ++i) {
        slow.push_back(std::make_unique<RawConnection>(port_));
        // The text stops inside a header value, so the head stays incomplete and the server has
        // nothing to answer yet.
        ASSERT_TRUE(slow.back()->send("POST /slow HTTP/1.1\r\nHost: a\r\nX-Trickle: "));
    }
    // Without this wait the fresh request could arrive before the slow clients and prove nothing.
    ASSERT_TRUE(connectionsAre(64));
    EXPECT_EQ(freshRequest(), 200);
}

TEST_F(HttpServerTest, AFreshRequestIsAnsweredWhileAThousandIdleConnectionsAreOpen) {
    start();
    std::vector<std::unique_ptr<RawConnection>> idle;
    // Both ends of each connection live in this process, so the test needs about 2000 file
    // descriptors.
    for (int i = 0; i < 1000; ++i)
        idle.push_back(std::make_unique<RawConnection>(port_));
    ASSERT_TRUE(connectionsAre(1000));
    EXPECT_EQ(freshRequest(), 200);
}

TEST_F(HttpServerTest, SlowRequestsAreDroppedWhenTheirTimeIsUpEvenIfTheyKeepSending) {
    start();
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 64; ++i) {
        slow.push_back(std::make_unique<RawConnection>(port_));
        // The server's "100 Continue" shows that it has read the head and started the clock.
        ASSERT_TRUE(slow.back()->send(
            "POST /slow HTTP/1.1\r\nHost: a\r\nExpect: 100-continue\r\nContent-Length: 10\r\n\r\n"));
        ASSERT_EQ(statusOf(slow.back()->readUntil("\r\n\r\n")), 100);
    }
    // If L is requestMillis, the clock now shows L - 1000 and after the next step L. Had the byte
    // sent in between restarted the time, the connections would last until 2L - 1000 and still be
    // open.
    advance(limits_.requestMillis - 1000);
    for (auto& connection : slow)
        ASSERT_TRUE(connection->send("x"));  // a byte now and then does not buy more time
    advance(1000);
    for (auto& connection : slow)
        EXPECT_EQ(connection->readUntilClosed(), "");
    // readUntilClosed() also returns empty text when its own wait runs out, so the count confirms
    // that the server has let go.
    EXPECT_TRUE(connectionsAre(0));
    EXPECT_EQ(freshRequest(), 200);
}

TEST_F(HttpServerTest, ARequestFinishedInTimeIsAnswered) {
    start();
    RawConnection client(port_);
    ASSERT_TRUE(client.send("POST /late HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 4\r\n\r\n"));
    // Reading the 100 answer proves that the head was taken while the clock showed 0; it also
    // removes that answer from the bytes readAnswer() sees later.
    ASSERT_EQ(statusOf(client.readUntil("\r\n\r\n")), 100);
    advance(limits_.requestMillis - 1);
    ASSERT_TRUE(client.send("body"));
    std::string answer = client.readAnswer();
    EXPECT_EQ(statusOf(answer), 200);
    EXPECT_NE(answer.find("/late|body"), std::string::npos);
}

TEST_F(HttpServerTest, IdleConnectionsAreClosedAfterTheIdleTime) {
    start();
    std::vector<std::unique_ptr<RawConnection>> idle;
    for (int i = 0; i < 100; ++i)
        idle.push_back(std::make_unique<RawConnection>(port_));
    // The server must have taken all of them at time 0, or the steps below would not meet their
    // deadlines exactly.
    ASSERT_TRUE(connectionsAre(100));
    advance(limits_.idleMillis - 1);
    EXPECT_EQ(freshRequest(), 200);
    EXPECT_TRUE(connectionsAre(100));  // the fresh client has gone, the idle ones are still there
    // Reaches idleMillis exactly: one millisecond earlier the connections had to be open, now they
    // have to be closed.
    advance(1);
    for (auto& connection : idle)
        EXPECT_EQ(connection->readUntilClosed(), "");
    EXPECT_TRUE(connectionsAre(0));
}

TEST_F(HttpServerTest, AKeptAliveConnectionServesRequestsOneAfterAnother) {
    start();
    RawConnection client(port_);
    // Two requests in one write; the second waits until the first is answered.
    ASSERT_TRUE(client.send("GET /one HTTP/1.1\r\n\r\nPOST /two HTTP/1.1\r\nContent-Length: 2\r\n\r\nhi"));
    // Both answers may arrive in one piece. readAnswer() takes the first by its Content-Length and
    // keeps the rest for the next call.
    std::string first = client.readAnswer();
    std::string second = client.readAnswer();
    EXPECT_NE(first.find("/one|"), std::string::npos);
    EXPECT_NE(second.find("/two|hi"), std::string::npos);
    EXPECT_NE(first.find("Connection: keep-alive"), std::string::npos);
    ASSERT_TRUE(client.send("GET /three HTTP/1.1\r\nConnection: close\r\n\r\n"));
    std::string last = client.readUntilClosed();
    EXPECT_NE(last.find("/three|"), std::string::npos);
    EXPECT_NE(last.find("Connection: close"), std::string::npos);
}

// Some clients send their request and then close their side of the connection at once.
TEST_F(HttpServerTest, ARequestFollowedByTheEndOfTheClientsSendingIsStillAnswered) {
    start();
    RawConnection client(port_);
    ASSERT_TRUE(client.send("GET /first HTTP/1.1\r\n\r\nGET /second HTTP/1.1\r\n\r\nGET /cut"));
    // Just the sending side is closed, so the answers can still be read.
    client.endSending();
    std::string answers = client.readUntilClosed();
    EXPECT_NE(answers.find("/first|"), std::string::npos);
    EXPECT_NE(answers.find("/second|"), std::string::npos);
    // The third request never got the end of its head. It must not reach the handler, whose echo
    // would show the path.
    EXPECT_EQ(answers.find("/cut"), std::string::npos);
    EXPECT_TRUE(connectionsAre(0));
}

TEST_F(HttpServerTest, OversizedOrAmbiguousRequestsAreRefusedAndTheConnectionClosed) {
    start();
    struct Case {
        const char* what;
        std::string request;
        int status;
    };
    const std::string bigHeader = "X-Big: " + std::string(100 * 1024, 'h') + "\r\n";
    // These headers come to 1890 bytes together (10 of 8 bytes, 90 of 9, 100 of 10), so it is
    // their number that is refused and not their size.
    std::string manyHeaders;
    for (int i = 0; i < 200; ++i)
        manyHeaders += "X-" + std::to_string(i) + ": 1\r\n";
    // The case with two lengths has 12 bytes of body. Read with length 2, it would leave
    // "0123456789" to be taken for the start of another request.
    const Case cases[] = {
        {"100 KB of headers", "GET / HTTP/1.1\r\n" + bigHeader + "\r\n", 431},
        {"200 headers", "GET / HTTP/1.1\r\n" + manyHeaders + "\r\n", 431},
        {"a 1 MB body", "POST / HTTP/1.1\r\nContent-Length: 1048576\r\n\r\n" + std::string(1 << 20, 'b'),
         413},
        {"two lengths", "POST / HTTP/1.1\r\nContent-Length: 2\r\nContent-Length: 12\r\n\r\nhi0123456789",
         400},
        {"a chunked body", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nhi\r\n0\r\n\r\n", 501},
    };
    for (const auto& c : cases) {
        RawConnection client(port_);
        // The result is not checked, because the server may refuse and close while a large request
        // is still being sent.
        client.send(c.request);
        std::string answer = client.readUntilClosed();
        EXPECT_EQ(statusOf(answer), c.status) << c.what;
        EXPECT_NE(answer.find("Connection: close"), std::string::npos) << c.what;
        EXPECT_LT(answer.size(), 512u) << c.what;
    }
    EXPECT_EQ(freshRequest(), 200);
}

// Many connections at once: past the limit, the one nearest its deadline makes room for a newcomer.
TEST_F(HttpServerTest, PastTheConnectionLimitTheOldestWaitingConnectionMakesRoom) {
    HttpServerLimits limits;
    limits.threads = 1;
    limits.maxConnections = 8;
    start(limits);
    std::vector<std::unique_ptr<RawConnection>> idle;
    for (int i = 0; i < 8; ++i)
        idle.push_back(std::make_unique<RawConnection>(port_));
    ASSERT_TRUE(connectionsAre(8));
    advance(1);  // the newcomer's deadline is later than theirs
    EXPECT_EQ(freshRequest(), 200);
    // All eight came at time 0 and share a deadline; the first to connect is expected to go.
    EXPECT_EQ(idle.front()->readUntilClosed(), "");
    // The count depends on whether the server has already noticed that the fresh client left: 8
    // before, 7 after.
    EXPECT_LE(server_->connectionCount(), 8u);
}

TEST_F(HttpServerTest, AHandlerThatThrowsGetsAnErrorAnswerAndTheServerGoesOn) {
    // start() always installs the echo handler, so this test fills the same members itself, and
    // TearDown() cleans up as usual.
    server_ = std::make_unique<HttpServer>(
        [](const HttpRequest& request) -> HttpResponse {
            if (request.path() == "/boom")
                throw std::runtime_error("boom");
            return {200, "text/plain", "fine"};
        },
        [](int status) {
            return HttpResponse{status, "text/plain", "refused"};
        },
        clock_);
    port_ = server_->bind("127.0.0.1", 0);
    thread_ = std::thread([this] { server_->serve(); });
    RawConnection client(port_);
    // Both requests share one connection, so the second answer shows that the exception ended
    // neither the connection nor the server.
    client.send("GET /boom HTTP/1.1\r\n\r\nGET /ok HTTP/1.1\r\n\r\n");
    EXPECT_EQ(statusOf(client.readAnswer()), 500);
    EXPECT_EQ(statusOf(client.readAnswer()), 200);
}

TEST(HttpServer, StopEndsServeAlsoWhenCalledBeforeIt) {
    ManualClock clock;
    HttpServer server([](const HttpRequest&) { return HttpResponse{}; },
                      [](int status) {
                          return HttpResponse{status, "", ""};
                      },
                      clock);
    ASSERT_GT(server.bind("127.0.0.1", 0), 0);
    // The stop has to be remembered. If it merely woke a running serve(), the call below would
    // wait forever.
    server.stop();
    EXPECT_TRUE(server.serve());
}

TEST(HttpServer, ASecondServerCannotTakeTheSamePort) {
    ManualClock clock;
    auto handler = [](const HttpRequest&) { return HttpResponse{}; };
    auto page = [](int status) { return HttpResponse{status, "", ""}; };
    HttpServer first(handler, page, clock);
    HttpServer second(handler, page, clock);
    int port = first.bind("127.0.0.1", 0);
    ASSERT_GT(port, 0);
    // Binding alone holds the port; neither server has to be serving.
    EXPECT_EQ(second.bind("127.0.0.1", port), -1);
}

}  // namespace
}  // namespace dcserver
