// Shared pieces of the account server tests: temporary folders, storages to test against, forms.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Storage.h"

namespace dcserver::testing {

// A fresh folder under the system's temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// A storage of one kind in a clean state: SQLite in a temporary file, or PostgreSQL in a schema of its
// own inside the database named by DC_TEST_PG_URL (dropped afterwards).
class StorageUnderTest {
public:
    virtual ~StorageUnderTest() = default;
    virtual Storage& storage() = 0;
    // Closes and opens the storage again on the same data.
    virtual void reopen() = 0;
    // One more storage on the same data (as another server has).
    virtual std::unique_ptr<Storage> openAnother() = 0;
};

// Nothing when the kind is not available here (PostgreSQL without DC_TEST_PG_URL).
std::unique_ptr<StorageUnderTest> makeStorage(const std::string& kind, int connections = 2);

// "a=b&c=d" with every key and value percent-encoded.
std::string encodeForm(const std::vector<std::pair<std::string, std::string>>& pairs);

// A plain TCP connection to a loopback port, for requests no ordinary client would send. Every wait
// gives up after 20 s of real time, so that a server that never answers fails the test instead of
// hanging it.
class RawConnection {
public:
    explicit RawConnection(int port);
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool send(const std::string& bytes);
    // Closes the sending side, as a client does that has nothing more to ask.
    void endSending();
    // Everything until the server closes the connection; `limit` bytes at most.
    std::string readUntilClosed(size_t limit = 1 << 20);
    // Bytes until `marker` has arrived (the marker included), or until the server closed.
    std::string readUntil(const std::string& marker);
    // One whole answer: head and a body of its Content-Length.
    std::string readAnswer();

private:
    int fd_ = -1;
    std::string pending_;
};

// The status of "HTTP/1.1 200 OK...", or 0.
int statusOf(const std::string& answer);

// Repeats `done` (yielding between) until it is true or 20 s of real time have passed; its result.
bool eventually(const std::function<bool()>& done);

// Monday 21 December 2026, 00:00 UTC.
inline constexpr int64_t kMonday = 1797811200;

}  // namespace dcserver::testing
