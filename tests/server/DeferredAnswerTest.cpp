// Requests answered later: parked on their connection by the HTTP front, completed from another
// thread, ended by their hold, or given up when the client leaves.
#include "DeferredAnswer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "HttpServer.h"
#include "ServerTestSupport.h"

namespace dcserver {
namespace {

using testing::eventually;
using testing::RawConnection;
using testing::statusOf;

// The handler parks /park, completes /early before handing it over, and answers other paths with
// "now". It keeps the deferred answers in a list, so a test can complete one from outside the
// server.
class DeferredAnswerTest : public ::testing::Test {
protected:
    void SetUp() override {
        server_ = std::make_unique<HttpServer>(
            [this](const HttpRequest& request) {
                if (request.path() != "/park" && request.path() != "/early")
                    return HttpResponse{200, "text/plain", "now"};
                // The hold is 1000 ms. The first function makes the answer when the hold ends, the
                // second counts clients that left.
                auto answer = std::make_shared<DeferredAnswer>(
                    1000,
                    [] {
                        return HttpResponse{200, "text/plain", "held"};
                    },
                    [this] { ++closed_; });
                // Completed before the server has seen the deferred answer, so no later event is
                // left to trigger the sending.
                if (request.path() == "/early")
                    answer->complete({200, "text/plain", "early"});
                // The handler runs on a server thread while the test reads the list.
                std::lock_guard lock(mutex_);
                parked_.push_back(answer);
                HttpResponse response;
                response.deferred = answer;
                return response;
            },
            [](int status) {
                return HttpResponse{status, "text/plain", "refused"};
            },
            clock_, HttpServerLimits{.threads = 1});
        port_ = server_->bind("127.0.0.1", 0);
        ASSERT_GT(port_, 0);
        thread_ = std::thread([this] { server_->serve(); });
    }
    void TearDown() override {
        // Stopping first lets serve return. A thread still joinable when destroyed would end the
        // whole program.
        server_->stop();
        thread_.join();
    }
    std::shared_ptr<DeferredAnswer> lastParked() {
        std::lock_guard lock(mutex_);
        return parked_.back();
    }
    // Without "Connection: close" the connection stays open for further requests.
    static std::string request(const std::string& path) {
        return "GET " + path + " HTTP/1.1\r\nHost: a\r\n\r\n";
    }
    static std::string bodyOf(const std::string& answer) {
        return answer.substr(answer.find("\r\n\r\n") + 4);
    }

    ManualClock clock_{0};
    std::unique_ptr<HttpServer> server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::vector<std::shared_ptr<DeferredAnswer>> parked_;
    // Raised on the server's side and read by the test, hence atomic.
    std::atomic<int> closed_{0};
};

TEST_F(DeferredAnswerTest, AParkedRequestIsAnsweredWhenCompletedFromAnotherThreadAndTheConnectionGoesOn) {
    RawConnection client(port_);
    // Both requests go out together, so the second must wait behind the parked one to keep the
    // answers in order.
    ASSERT_TRUE(client.send(request("/park") + request("/next")));
    ASSERT_TRUE(eventually([&] { return server_->parkedRequests() == 1; }));
    // The one serving thread answers others while the request is parked.
    RawConnection other(port_);
    ASSERT_TRUE(other.send(request("/other")));
    EXPECT_EQ(bodyOf(other.readAnswer()), "now");

    // The lambda holds its own share of the answer. Joining at once means the completion is over
    // before the client reads.
    std::thread([answer = lastParked()] {
        EXPECT_TRUE(answer->complete({200, "text/plain", "later"}));
    }).join();
    std::string first = client.readAnswer();
    EXPECT_EQ(statusOf(first), 200);
    EXPECT_EQ(bodyOf(first), "later");
    EXPECT_EQ(bodyOf(client.readAnswer()), "now");  // the request sent behind it
    // An answer is completed once. A later attempt returns false and sends nothing.
    EXPECT_FALSE(lastParked()->complete({200, "text/plain", "twice"}));
    EXPECT_EQ(server_->parkedRequests(), 0u);
}

TEST_F(DeferredAnswerTest, AnAnswerCompletedBeforeTheRequestIsParkedIsSentAtOnce) {
    RawConnection client(port_);
    ASSERT_TRUE(client.send(request("/early")));
    EXPECT_EQ(bodyOf(client.readAnswer()), "early");
    EXPECT_EQ(server_->parkedRequests(), 0u);
}

TEST_F(DeferredAnswerTest, AParkedRequestWhoseHoldEndsGetsItsTimeoutAnswer) {
    RawConnection client(port_);
    ASSERT_TRUE(client.send(request("/park")));
    ASSERT_TRUE(eventually([&] { return server_->parkedRequests() == 1; }));
    // At 999 ms the hold still has 1 ms to go, so this wake must leave the request parked. The
    // next one, at 1000 ms, ends it.
    clock_.advanceMillis(999);
    server_->wake();
    clock_.advanceMillis(1);
    server_->wake();
    EXPECT_EQ(bodyOf(client.readAnswer()), "held");
    EXPECT_FALSE(lastParked()->complete({200, "text/plain", "too late"}));
    // A hold that ends is no departure of the client, so the owner is not told.
    EXPECT_EQ(closed_, 0);
}

TEST_F(DeferredAnswerTest, AParkedRequestWhoseClientLeavesTellsItsOwnerOnce) {
    {
        RawConnection client(port_);
        ASSERT_TRUE(client.send(request("/park")));
        ASSERT_TRUE(eventually([&] { return server_->parkedRequests() == 1; }));
    }
    // Leaving the block closed the socket. The server notices on its own thread, so the test waits
    // for the count.
    ASSERT_TRUE(eventually([&] { return closed_ == 1; }));
    EXPECT_FALSE(lastParked()->complete({200, "text/plain", "nobody"}));
    EXPECT_EQ(server_->parkedRequests(), 0u);
    EXPECT_EQ(closed_, 1);
}

}  // namespace
}  // namespace dcserver
