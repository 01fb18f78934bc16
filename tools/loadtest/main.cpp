// dc-server-loadtest: many clients post scores and read the leaderboard of an account server started
// on loopback, then check that no update was lost (the sum of accepted scores equals the stored totals)
// and report requests per second and latency percentiles.
//   dc-server-loadtest [--storage sqlite|postgres] [--clients N] [--requests N] [--accounts N]
//                      [--seconds N] [--postgres CONNINFO]
// PostgreSQL uses --postgres or DC_TEST_PG_URL and works in a schema of its own that it drops again.
#include <httplib.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "AccountServer.h"
#include "PostgresStorage.h"
#include "SqliteStorage.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    std::string storage = "sqlite";
    std::string conninfo;
    int clients = 16;
    int requests = 1000;  // per client
    int accounts = 64;    // shared by the clients, so updates of one account collide
    int seconds = 60;     // hard stop
};

struct ClientResult {
    std::vector<double> latencyMs;
    std::vector<int64_t> postedPerAccount;
    int failures = 0;
};

std::string phoneOf(int account) {
    return "0900" + std::to_string(100000 + account);
}
std::string tokenOf(int account) {
    return "load-test-token-" + std::to_string(account * 7919);
}

void runClient(int id, int port, const Options& options, Clock::time_point deadline, ClientResult& result) {
    httplib::Client client("127.0.0.1", port);
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    std::mt19937 random(1234u + static_cast<unsigned>(id));
    result.postedPerAccount.assign(options.accounts, 0);
    const std::string root = dcserver::AccountServer::kApiRoot;
    for (int i = 0; i < options.requests && Clock::now() < deadline; ++i) {
        auto begin = Clock::now();
        bool ok = false;
        if (i % 5 == 4) {
            auto res = client.Get(root + "getUserProfiles?start=0&limit=30&order=total_score&weekly=true");
            ok = res && res->status == 200 && nlohmann::json::parse(res->body, nullptr, false).is_array();
        } else {
            int account = static_cast<int>(random() % options.accounts);
            int64_t score = 1 + random() % 20;  // what one match can post
            std::string body = "User-Agent=okhttp%2F3.10.0&token=" + tokenOf(account) +
                               "&fields=dbox_score&values=" + std::to_string(score) +
                               "&phoneNumber=" + phoneOf(account);
            auto res = client.Post(root + "updateUserProfile/", body, "application/x-www-form-urlencoded");
            ok = res && res->status == 200 && res->body == R"({"error_code":"0"})";
            if (ok)
                result.postedPerAccount[account] += score;
        }
        result.latencyMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
        if (!ok)
            ++result.failures;
    }
}

double percentile(std::vector<double>& values, double p) {
    if (values.empty())
        return 0;
    size_t index = static_cast<size_t>(p * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<long>(index), values.end());
    return values[index];
}

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string key = argv[i];
        std::string value = argv[i + 1];
        if (key == "--storage")
            options.storage = value;
        else if (key == "--postgres")
            options.conninfo = value;
        else if (key == "--clients")
            options.clients = std::max(1, std::atoi(value.c_str()));
        else if (key == "--requests")
            options.requests = std::max(1, std::atoi(value.c_str()));
        else if (key == "--accounts")
            options.accounts = std::max(1, std::atoi(value.c_str()));
        else if (key == "--seconds")
            options.seconds = std::clamp(std::atoi(value.c_str()), 1, 600);
        else
            return false;
    }
    if (argc % 2 == 0)
        return false;
    if (options.storage == "postgres" && options.conninfo.empty()) {
        const char* url = std::getenv("DC_TEST_PG_URL");
        options.conninfo = url ? url : "";
    }
    return options.storage == "sqlite" || (options.storage == "postgres" && !options.conninfo.empty());
}

void dropSchema(const std::string& conninfo, const std::string& schema) {
    PGconn* conn = PQconnectdb(conninfo.c_str());
    if (PQstatus(conn) == CONNECTION_OK) {
        PQclear(PQexec(conn, "SET client_min_messages TO warning"));
        PQclear(PQexec(conn, ("DROP SCHEMA IF EXISTS \"" + schema + "\" CASCADE").c_str()));
    }
    PQfinish(conn);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: dc-server-loadtest [--storage sqlite|postgres] [--clients N] [--requests N]\n"
                     "                          [--accounts N] [--seconds N] [--postgres CONNINFO]\n"
                     "PostgreSQL needs --postgres or DC_TEST_PG_URL.\n");
        return 2;
    }

    char dirTemplate[] = "/tmp/dc-loadtest-XXXXXX";
    std::string dir = mkdtemp(dirTemplate);
    std::string schema = "dc_loadtest_" + std::to_string(getpid());
    std::unique_ptr<dcserver::Storage> storage;
    if (options.storage == "sqlite") {
        storage = std::make_unique<dcserver::SqliteStorage>(dir + "/accounts.db");
    } else {
        storage = std::make_unique<dcserver::PostgresStorage>(options.conninfo, schema, 8);
    }

    dcserver::SystemClock clock;
    // Each account here posts dozens of scores a second, far past the pace of real matches; the pace
    // is lifted (its check still runs inside every update's transaction, so its cost is measured).
    dcserver::ServerLimits limits;
    limits.scorePace = {1, 1000000000};
    dcserver::AccountServer server(*storage, clock, limits);
    int port = server.bind("127.0.0.1", 0);
    if (port <= 0) {
        std::fprintf(stderr, "cannot bind a loopback port\n");
        return 1;
    }
    server.start();

    std::vector<ClientResult> results(options.clients);
    std::vector<std::thread> threads;
    auto begin = Clock::now();
    auto deadline = begin + std::chrono::seconds(options.seconds);
    for (int c = 0; c < options.clients; ++c) {
        threads.emplace_back(runClient, c, port, std::cref(options), deadline, std::ref(results[c]));
    }
    for (auto& thread : threads)
        thread.join();
    double elapsed = std::chrono::duration<double>(Clock::now() - begin).count();
    server.stop();

    std::vector<double> latencies;
    std::vector<int64_t> posted(options.accounts, 0);
    int failures = 0;
    for (const auto& r : results) {
        latencies.insert(latencies.end(), r.latencyMs.begin(), r.latencyMs.end());
        for (int a = 0; a < options.accounts; ++a)
            posted[a] += r.postedPerAccount[a];
        failures += r.failures;
    }

    int64_t postedSum = 0;
    int64_t storedSum = 0;
    int mismatched = 0;
    int64_t week = dcserver::weekIndex(clock.nowUnixSeconds());
    for (int a = 0; a < options.accounts; ++a) {
        auto account = storage->findAccount(phoneOf(a), week);
        int64_t stored = account ? account->totalScore : 0;
        postedSum += posted[a];
        storedSum += stored;
        if (stored != posted[a])
            ++mismatched;
    }

    size_t count = latencies.size();
    double p50 = percentile(latencies, 0.50);
    double p99 = percentile(latencies, 0.99);
    double max = latencies.empty() ? 0 : *std::max_element(latencies.begin(), latencies.end());
    std::printf("storage=%s clients=%d accounts=%d requests=%zu (80%% updates, 20%% leaderboard reads)\n",
                options.storage.c_str(), options.clients, options.accounts, count);
    std::printf("elapsed=%.2fs throughput=%.0f req/s latency p50=%.2fms p99=%.2fms max=%.2fms\n", elapsed,
                static_cast<double>(count) / elapsed, p50, p99, max);
    std::printf("failed requests=%d posted sum=%lld stored sum=%lld accounts with a different total=%d\n",
                failures, static_cast<long long>(postedSum), static_cast<long long>(storedSum), mismatched);

    storage.reset();
    if (options.storage == "postgres")
        dropSchema(options.conninfo, schema);
    std::string cleanup = dir + "/accounts.db";
    for (const char* suffix : {"", "-wal", "-shm"})
        std::remove((cleanup + suffix).c_str());
    rmdir(dir.c_str());

    bool lost = postedSum != storedSum || mismatched != 0;
    std::printf("%s\n", lost       ? "RESULT: updates were lost"
                        : failures ? "RESULT: requests failed"
                                   : "RESULT: no update lost");
    return lost || failures ? 1 : 0;
}
