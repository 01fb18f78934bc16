// Scripted, silent and absent loopback servers.
#include "LoopbackServers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace dc::test {

namespace {

const char* kApi = "/Palendra/api/v2/";

// Binds 127.0.0.1 on a free port; returns the socket and sets `port`.
int bindLoopback(int& port) {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port; getsockname below is what reveals the number.
    address.sin_port = 0;
    if (s < 0 || ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        throw std::runtime_error("cannot bind a loopback port");
    }
    socklen_t length = sizeof(address);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return s;
}

std::string urlFor(int port) {
    return "http://127.0.0.1:" + std::to_string(port) + kApi;
}

}  // namespace

ScriptedServer::ScriptedServer() {
    auto handler = [this](const httplib::Request& req, httplib::Response& res) {
        // Held for the whole handler, so a request is logged and answered from one consistent
        // script even while the test thread changes it.
        std::lock_guard lock(mutex_);
        RecordedRequest recorded{req.method, req.target, req.body, req.get_header_value("Content-Type"), {}};
        for (size_t i = 0; i < req.get_header_value_count("User-Agent"); ++i) {
            recorded.userAgents.push_back(req.get_header_value("User-Agent", i));
        }
        requests_.push_back(recorded);
        // A redirect takes precedence over the scripted status and body until answer() clears it.
        if (!location_.empty()) {
            res.set_redirect(location_, redirectStatus_);
            return;
        }
        res.status = status_;
        if (!chunked_) {
            res.set_content(body_, contentType_.c_str());
            return;
        }
        // The provider runs after this handler has returned and released the lock, so it shares
        // ownership of its own copy instead of reading body_.
        auto body = std::make_shared<std::string>(body_);
        res.set_chunked_content_provider(contentType_, [body](size_t offset, httplib::DataSink& sink) {
            if (offset < body->size()) {
                // A body of 150,000 bytes goes out as 65,536, 65,536 and 18,928 bytes; the next
                // call finds the offset at the end and finishes. An empty body finishes at once.
                size_t piece = std::min<size_t>(64 * 1024, body->size() - offset);
                return sink.write(body->data() + offset, piece);
            }
            sink.done();
            return true;
        });
    };
    server_.set_keep_alive_max_count(1);  // one request per connection: stopping never waits
    server_.Get(".*", handler);
    server_.Post(".*", handler);
    // Bound before the thread starts, so port_ is set once the constructor returns, and a failure
    // throws while there is no thread to join.
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0)
        throw std::runtime_error("cannot bind the scripted server");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
}

ScriptedServer::~ScriptedServer() {
    // stop() has no effect on a server that is not yet running, so a very short test could
    // otherwise stop too early and wait in join() forever.
    while (!server_.is_running())
        std::this_thread::yield();
    server_.stop();
    thread_.join();
}

// Also drops an earlier redirect or chunked mode, so each call starts a fresh script.
void ScriptedServer::answer(int status, std::string body, std::string contentType) {
    std::lock_guard lock(mutex_);
    status_ = status;
    body_ = std::move(body);
    contentType_ = std::move(contentType);
    location_.clear();
    chunked_ = false;
}

void ScriptedServer::answerChunked(int status, std::string body) {
    // answer() takes the same non-recursive mutex, so it must return before the lock below is
    // taken. It also resets chunked_, which is why the flag is set last.
    answer(status, std::move(body));
    std::lock_guard lock(mutex_);
    chunked_ = true;
}

void ScriptedServer::redirectTo(std::string location, int status) {
    std::lock_guard lock(mutex_);
    location_ = std::move(location);
    redirectStatus_ = status;
}

std::string ScriptedServer::baseUrl() const {
    return urlFor(port_);
}

std::vector<RecordedRequest> ScriptedServer::requests() const {
    // The log is copied under the lock, so the caller can walk through it while further requests
    // arrive.
    std::lock_guard lock(mutex_);
    return requests_;
}

SilentServer::SilentServer() {
    // With no accept() call, the kernel still completes connections into the backlog of 16, so a
    // client connects, sends and then waits.
    socket_ = bindLoopback(port_);
    ::listen(socket_, 16);
}

SilentServer::~SilentServer() {
    ::close(socket_);
}

std::string SilentServer::baseUrl() const {
    return urlFor(port_);
}

std::string refusedBaseUrl() {
    int port = 0;
    int s = bindLoopback(port);    // bound but not listening: connections are refused
    static std::vector<int> keep;  // held open for the run so that no one else takes the port
    keep.push_back(s);
    return urlFor(port);
}

AccountServerOnLoopback::AccountServerOnLoopback()
    : dir_{makeDir()},
      storage_(dir_.path + "/accounts.db"),
      server_(storage_, clock_),
      port_(server_.bind("127.0.0.1", 0)) {
    // The members are built in declaration order: folder, clock, storage, server, then the port
    // from bind(). Only then can serving start.
    server_.start();
}

AccountServerOnLoopback::~AccountServerOnLoopback() {
    server_.stop();
}

AccountServerOnLoopback::Folder::~Folder() {
    std::error_code ignored;
    // The error_code overload reports failure without throwing, as a destructor must not let an
    // exception escape.
    std::filesystem::remove_all(path, ignored);
}

std::string AccountServerOnLoopback::baseUrl() const {
    return urlFor(port_);
}

void AccountServerOnLoopback::addAccount(const std::string& phoneNumber, const std::string& userName,
                                         int64_t score) {
    dcserver::ProfileChange change;
    change.userName = userName;
    change.addScore = score;
    // Read once, so the week index and the timestamp belong to the same moment.
    const int64_t now = clock_.nowUnixSeconds();
    storage_.updateProfile(phoneNumber, "token-" + phoneNumber, change, dcserver::weekIndex(now), now);
    // The row was written behind the server's back, so the server has to be told that scores
    // changed.
    server_.scoresChangedOutside();
}

std::string AccountServerOnLoopback::makeDir() {
    // The counter separates servers within one process and the process id separates test runs side
    // by side: the second server of process 4242 gets "dc-online-server-4242-1".
    static int counter = 0;
    auto dir = std::filesystem::temp_directory_path() /
               ("dc-online-server-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // A folder left by an earlier test process with the same number must not lend its accounts.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

}  // namespace dc::test
