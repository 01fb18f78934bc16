// Temporary folders, storages under test and form encoding for the account server tests.
#include "ServerTestSupport.h"

#include <arpa/inet.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <thread>

#include "PostgresStorage.h"
#include "SqliteStorage.h"

namespace dcserver::testing {

// Gives the account server tests a temporary folder, a storage of either kind behind one
// interface, a raw loopback connection, a polling helper and a form encoder. makeStorage picks the
// class for a kind, and both classes open their storage through reopen(), which destroys the
// object that earlier storage() references point to. The reading methods of RawConnection share
// pending_, so bytes that arrive behind a marker or a body are kept for the next read.
TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "dc-server-test-XXXXXX").string();
    // mkdtemp writes the unique name over the six X's in place, hence the writable string and
    // data().
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    // With an error_code, remove_all reports file system errors there instead of throwing, which
    // in a destructor would end the process.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

namespace {

class SqliteUnderTest : public StorageUnderTest {
public:
    SqliteUnderTest() : file_(dir_.path() + "/accounts.db") { reopen(); }
    Storage& storage() override { return *storage_; }
    void reopen() override {
        // The old storage is closed first; assigning alone would open the new one while the old
        // still held the file.
        storage_.reset();
        storage_ = std::make_unique<SqliteStorage>(file_);
    }
    std::unique_ptr<Storage> openAnother() override { return std::make_unique<SqliteStorage>(file_); }

private:
    // The order of these members matters: the folder exists before file_ is built from its path,
    // and storage_ is destroyed before the folder is removed.
    TempDir dir_;
    std::string file_;
    std::unique_ptr<SqliteStorage> storage_;
};

class PostgresUnderTest : public StorageUnderTest {
public:
    PostgresUnderTest(std::string url, int connections) : url_(std::move(url)), connections_(connections) {
        // The counter separates storages within one process, the pid separates processes running
        // at once, and the random part avoids a schema left behind under a reused pid.
        static std::atomic<int> counter{0};
        std::random_device random;
        schema_ = "dc_test_" + std::to_string(getpid()) + "_" + std::to_string(counter++) + "_" +
                  std::to_string(random() % 1000000);
        reopen();
    }
    ~PostgresUnderTest() override {
        storage_.reset();
        PGconn* conn = PQconnectdb(url_.c_str());
        if (PQstatus(conn) == CONNECTION_OK) {
            // Hides the notices that DROP ... CASCADE prints for the objects it takes along.
            PQclear(PQexec(conn, "SET client_min_messages TO warning"));
            PQclear(PQexec(conn, ("DROP SCHEMA IF EXISTS \"" + schema_ + "\" CASCADE").c_str()));
        }
        // libpq needs PQfinish even for a connection that failed to open.
        PQfinish(conn);
    }
    Storage& storage() override { return *storage_; }
    void reopen() override {
        storage_.reset();
        storage_ = std::make_unique<PostgresStorage>(url_, schema_, connections_);
    }
    std::unique_ptr<Storage> openAnother() override {
        return std::make_unique<PostgresStorage>(url_, schema_, connections_);
    }

private:
    std::string url_;
    int connections_;
    std::string schema_;
    std::unique_ptr<PostgresStorage> storage_;
};

}  // namespace

// An unknown kind gives null too, as does an empty URL. The connection count matters to PostgreSQL
// alone.
std::unique_ptr<StorageUnderTest> makeStorage(const std::string& kind, int connections) {
    if (kind == "sqlite")
        return std::make_unique<SqliteUnderTest>();
    const char* url = std::getenv("DC_TEST_PG_URL");
    if (kind == "postgres" && url && *url)
        return std::make_unique<PostgresUnderTest>(url, connections);
    return nullptr;
}

RawConnection::RawConnection(int port) {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    timeval limit{20, 0};
    // Set before connect, because on Linux the send timeout also bounds connecting. The limit
    // holds for each call, not for a whole answer.
    setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
    setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof(limit));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
        throw std::runtime_error("cannot connect to the server under test");
}

RawConnection::~RawConnection() {
    ::close(fd_);
}

bool RawConnection::send(const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        // The kernel may take only part of the bytes, hence the loop. Without MSG_NOSIGNAL,
        // writing to a closed connection would raise SIGPIPE and end the test process.
        ssize_t put = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (put <= 0)
            return false;
        sent += static_cast<size_t>(put);
    }
    return true;
}

void RawConnection::endSending() {
    shutdown(fd_, SHUT_WR);
}

std::string RawConnection::readUntilClosed(size_t limit) {
    std::string out = std::move(pending_);
    pending_.clear();
    char chunk[16384];
    while (out.size() < limit) {
        ssize_t got = recv(fd_, chunk, sizeof(chunk), 0);
        // 0 means the server closed, -1 a timeout or an error; both end the reading and keep what
        // came so far.
        if (got <= 0)
            break;
        out.append(chunk, static_cast<size_t>(got));
    }
    return out;
}

std::string RawConnection::readUntil(const std::string& marker) {
    char chunk[16384];
    // Searching all of pending_ also finds a marker that was split between two reads.
    while (pending_.find(marker) == std::string::npos) {
        ssize_t got = recv(fd_, chunk, sizeof(chunk), 0);
        if (got <= 0)
            break;
        pending_.append(chunk, static_cast<size_t>(got));
    }
    size_t end = pending_.find(marker);
    // With "abcXYZdef" pending and marker "XYZ", end is 3 + 3 = 6: "abcXYZ" is returned and "def"
    // stays pending.
    end = end == std::string::npos ? pending_.size() : end + marker.size();
    std::string out = pending_.substr(0, end);
    pending_.erase(0, end);
    return out;
}

std::string RawConnection::readAnswer() {
    std::string head = readUntil("\r\n\r\n");
    size_t at = head.find("Content-Length: ");
    // 16 is the length of "Content-Length: ", and stoul stops at the line's end. A head without
    // that exact spelling counts as having no body.
    size_t length = at == std::string::npos ? 0 : std::stoul(head.substr(at + 16));
    char chunk[16384];
    while (pending_.size() < length) {
        ssize_t got = recv(fd_, chunk, sizeof(chunk), 0);
        if (got <= 0)
            break;
        pending_.append(chunk, static_cast<size_t>(got));
    }
    std::string body = pending_.substr(0, length);
    pending_.erase(0, std::min(length, pending_.size()));
    return head + body;
}

int statusOf(const std::string& answer) {
    // "HTTP/1.1 " takes 9 characters and the status 3, so anything shorter than 12 has no whole
    // status.
    if (answer.compare(0, 9, "HTTP/1.1 ") != 0 || answer.size() < 12)
        return 0;
    return std::atoi(answer.substr(9, 3).c_str());
}

bool eventually(const std::function<bool()>& done) {
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        // The time is checked only after `done` said no, so it runs at least once, but a call that
        // blocks is not cut short.
        if (std::chrono::steady_clock::now() > giveUp)
            return false;
        std::this_thread::yield();
    }
    return true;
}

std::string encodeForm(const std::vector<std::pair<std::string, std::string>>& pairs) {
    auto encode = [](const std::string& text) {
        static const char* hex = "0123456789ABCDEF";
        std::string out;
        // Unsigned, because a negative char would be invalid for isalnum and index outside hex.
        // The byte 0xC3 becomes %C3, and a space %20 rather than "+".
        for (unsigned char c : text) {
            if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
                out.push_back(static_cast<char>(c));
            } else {
                out.push_back('%');
                out.push_back(hex[c >> 4]);
                out.push_back(hex[c & 15]);
            }
        }
        return out;
    };
    std::string body;
    for (const auto& [key, value] : pairs) {
        // Even an empty key and value add "=", so an empty body means that this is the first pair.
        if (!body.empty())
            body.push_back('&');
        body += encode(key) + "=" + encode(value);
    }
    return body;
}

}  // namespace dcserver::testing
