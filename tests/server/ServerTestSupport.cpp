// Temporary folders, storages under test and form encoding for the account server tests.
#include "ServerTestSupport.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>

#include "PostgresStorage.h"
#include "SqliteStorage.h"

namespace dcserver::testing {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "dc-server-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

namespace {

class SqliteUnderTest : public StorageUnderTest {
public:
    SqliteUnderTest() : file_(dir_.path() + "/accounts.db") { reopen(); }
    Storage& storage() override { return *storage_; }
    void reopen() override {
        storage_.reset();
        storage_ = std::make_unique<SqliteStorage>(file_);
    }

private:
    TempDir dir_;
    std::string file_;
    std::unique_ptr<SqliteStorage> storage_;
};

class PostgresUnderTest : public StorageUnderTest {
public:
    PostgresUnderTest(std::string url, int connections) : url_(std::move(url)), connections_(connections) {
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
            PQclear(PQexec(conn, "SET client_min_messages TO warning"));
            PQclear(PQexec(conn, ("DROP SCHEMA IF EXISTS \"" + schema_ + "\" CASCADE").c_str()));
        }
        PQfinish(conn);
    }
    Storage& storage() override { return *storage_; }
    void reopen() override {
        storage_.reset();
        storage_ = std::make_unique<PostgresStorage>(url_, schema_, connections_);
    }

private:
    std::string url_;
    int connections_;
    std::string schema_;
    std::unique_ptr<PostgresStorage> storage_;
};

}  // namespace

std::unique_ptr<StorageUnderTest> makeStorage(const std::string& kind, int connections) {
    if (kind == "sqlite")
        return std::make_unique<SqliteUnderTest>();
    const char* url = std::getenv("DC_TEST_PG_URL");
    if (kind == "postgres" && url && *url)
        return std::make_unique<PostgresUnderTest>(url, connections);
    return nullptr;
}

std::string encodeForm(const std::vector<std::pair<std::string, std::string>>& pairs) {
    auto encode = [](const std::string& text) {
        static const char* hex = "0123456789ABCDEF";
        std::string out;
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
        if (!body.empty())
            body.push_back('&');
        body += encode(key) + "=" + encode(value);
    }
    return body;
}

}  // namespace dcserver::testing
