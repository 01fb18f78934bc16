// dc-server-loadtest: many clients post scores and read the leaderboard of an account server started
// on loopback, then check that no update was lost (the sum of accepted scores equals the stored totals)
// and report requests per second and latency percentiles.
//   dc-server-loadtest [--storage sqlite|postgres] [--clients N] [--requests N] [--accounts N]
//                      [--seconds N] [--postgres CONNINFO] [--processes N --server PATH]
//                      [--slow N] [--idle N] [--fill N] [--deep N]
//                      [--restart-command CMD --restarts N] [--request-ids on|off]
// PostgreSQL uses --postgres or DC_TEST_PG_URL and works in a schema of its own that it drops again.
// With --processes, that many server programs (PATH) share the PostgreSQL schema and the clients are
// spread over them; numbers are then also claimed by several servers at once, which must give each
// number one token. --slow opens that many connections that send a request one byte every 1.5 s,
// --idle that many that send nothing, before the clients start: their requests must not wait for them.
// --fill adds that many accounts with scores to the board before the run; --deep runs that many more
// clients that loop on the deepest page the server allows (start 10000, limit 100) while the game's
// requests are measured apart from theirs. --restart-command runs CMD (a shell command that restarts
// the database) --restarts times during the run. --request-ids sends every score post with a request
// id and repeats it with the same id while its outcome is unknown (no answer, or "5001"). Posts are then
// counted as acknowledged, refused ("5000": nothing changed) or unknown, and the stored sums are
// compared with the acknowledged ones both ways: points lost and points beyond what was acknowledged.
// Exit code 77 when PostgreSQL is asked for but none is named.
#include <arpa/inet.h>
#include <httplib.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include <sqlite3.h>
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
    int processes = 0;    // 0: one server inside this program
    int connections = 8;  // PostgreSQL connections of each server
    int slow = 0;         // connections trickling a request
    int idle = 0;         // connections sending nothing
    std::string serverProgram;
    int fill = 0;  // accounts added to the board before the run
    int deep = 0;  // clients looping on the deepest page
    std::string restartCommand;
    int restarts = 0;
    bool requestIds = false;
};

struct ClientResult {
    std::vector<double> latencyMs;
    std::vector<int64_t> postedPerAccount;  // acknowledged points
    int failures = 0;
    int refused = 0;   // "5000": the server says nothing was changed
    int unknown = 0;   // no answer or "5001", given up at the deadline
    int repeated = 0;  // posts sent again with the same request id
};

std::string phoneOf(int account) {
    return "0900" + std::to_string(100000 + account);
}
std::string tokenOf(int account) {
    return "load-test-token-" + std::to_string(account * 7919);
}

std::string errorCodeOf(const std::string& body) {
    auto parsed = nlohmann::json::parse(body, nullptr, false);
    if (!parsed.is_object() || !parsed.contains("error_code") || !parsed["error_code"].is_string())
        return "";
    return parsed["error_code"].get<std::string>();
}

// One score post. With request ids it is repeated, same id, while its outcome is unknown.
bool postScore(httplib::Client& client, int id, int serial, int account, int64_t score,
               const Options& options, Clock::time_point deadline, ClientResult& result) {
    const std::string root = dcserver::AccountServer::kApiRoot;
    std::string body = "User-Agent=okhttp%2F3.10.0&token=" + tokenOf(account) +
                       "&fields=dbox_score&values=" + std::to_string(score) +
                       "&phoneNumber=" + phoneOf(account);
    if (options.requestIds)
        body += "&requestId=load-" + std::to_string(getpid()) + "-" + std::to_string(id) + "-" +
                std::to_string(serial);
    // Once an attempt's outcome is unknown, a later "5000" speaks only of that later attempt: the post
    // is sent again until the server says it is applied (or refuses it for what it is).
    bool unknownSoFar = false;
    for (int attempt = 0;; ++attempt) {
        if (attempt > 0)
            ++result.repeated;
        auto res = client.Post(root + "updateUserProfile/", body, "application/x-www-form-urlencoded");
        std::string code = res ? errorCodeOf(res->body) : "";
        if (res && res->status == 200 && code == "0") {
            result.postedPerAccount[static_cast<size_t>(account)] += score;
            return true;
        }
        unknownSoFar = unknownSoFar || !res || code == "5001";
        bool retry = options.requestIds && unknownSoFar && (!res || code == "5001" || code == "5000");
        if (!retry || Clock::now() >= deadline) {
            result.unknown += unknownSoFar;
            result.refused += !unknownSoFar && code == "5000";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the database may be restarting
    }
}

void runClient(int id, std::vector<int> ports, const Options& options, Clock::time_point deadline,
               ClientResult& result) {
    httplib::Client client("127.0.0.1", ports[static_cast<size_t>(id) % ports.size()]);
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
            ok = postScore(client, id, i, account, score, options, deadline, result);
        }
        result.latencyMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
        if (!ok)
            ++result.failures;
    }
}

// A client that asks for the deepest page the server allows, again and again, until `stop`.
void runDeepClient(int id, std::vector<int> ports, const std::atomic<bool>& stop, ClientResult& result) {
    httplib::Client client("127.0.0.1", ports[static_cast<size_t>(id) % ports.size()]);
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    const std::string page =
        std::string(dcserver::AccountServer::kApiRoot) + "getUserProfiles?start=10000&limit=100&weekly=true";
    while (!stop.load()) {
        auto begin = Clock::now();
        auto res = client.Get(page);
        result.latencyMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
        if (!res || res->status != 200)
            ++result.failures;
    }
}

// Runs the restart command `count` times, evenly spread over `seconds`, until `stop`.
void restartDatabase(const Options& options, const std::atomic<bool>& stop, std::atomic<int>& done) {
    const auto gap = std::chrono::milliseconds(options.seconds * 1000 / (options.restarts + 1));
    auto next = Clock::now() + gap;
    for (int i = 0; i < options.restarts && !stop.load(); ++i) {
        while (Clock::now() < next && !stop.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (stop.load())
            return;
        if (std::system(options.restartCommand.c_str()) == 0)
            ++done;
        next += gap;
    }
}

// Accounts with scores for this week and in total, written straight into the storage's tables in
// one statement each, so that the board has `count` rows before the run.
void fillBoard(const Options& options, const std::string& sqliteFile, const std::string& schema, int64_t week,
               int count) {
    const std::string n = std::to_string(count);
    const std::string w = std::to_string(week);
    if (options.storage == "sqlite") {
        sqlite3* db = nullptr;
        sqlite3_open(sqliteFile.c_str(), &db);
        sqlite3_busy_timeout(db, 5000);
        std::string sql =
            "BEGIN; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + n +
            ") INSERT INTO accounts (phone, token_hash, user_name, total_score, created_at) "
            "SELECT '07' || printf('%012d', i), 'filler', 'Filler ' || i, 1 + i % 5000, i FROM n; "
            "INSERT INTO weekly_scores (week, phone, score) SELECT " +
            w + ", phone, total_score FROM accounts WHERE token_hash = 'filler'; COMMIT;";
        char* error = nullptr;
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK)
            std::fprintf(stderr, "filling the board failed: %s\n", error ? error : "?");
        sqlite3_free(error);
        sqlite3_close(db);
        return;
    }
    PGconn* conn = PQconnectdb(options.conninfo.c_str());
    std::string sql = "SET search_path TO " + schema +
                      "; INSERT INTO accounts (phone, token_hash, user_name, total_score, created_at) "
                      "SELECT '07' || lpad(i::text, 12, '0'), 'filler', 'Filler ' || i, 1 + i % 5000, i "
                      "FROM generate_series(1, " +
                      n +
                      ") i; "
                      "INSERT INTO weekly_scores (week, phone, score) SELECT " +
                      w + ", phone, total_score FROM accounts WHERE token_hash = 'filler'; ANALYZE;";
    PGresult* result = PQexec(conn, sql.c_str());
    if (PQresultStatus(result) != PGRES_COMMAND_OK)
        std::fprintf(stderr, "filling the board failed: %s\n", PQerrorMessage(conn));
    PQclear(result);
    PQfinish(conn);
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
        else if (key == "--processes")
            options.processes = std::clamp(std::atoi(value.c_str()), 1, 16);
        else if (key == "--server")
            options.serverProgram = value;
        else if (key == "--connections")
            options.connections = std::clamp(std::atoi(value.c_str()), 1, 256);
        else if (key == "--slow")
            options.slow = std::clamp(std::atoi(value.c_str()), 0, 10000);
        else if (key == "--idle")
            options.idle = std::clamp(std::atoi(value.c_str()), 0, 10000);
        else if (key == "--fill")
            options.fill = std::clamp(std::atoi(value.c_str()), 0, 1000000);
        else if (key == "--deep")
            options.deep = std::clamp(std::atoi(value.c_str()), 0, 256);
        else if (key == "--restart-command")
            options.restartCommand = value;
        else if (key == "--restarts")
            options.restarts = std::clamp(std::atoi(value.c_str()), 0, 100);
        else if (key == "--request-ids" && (value == "on" || value == "off"))
            options.requestIds = value == "on";
        else
            return false;
    }
    if (argc % 2 == 0)
        return false;
    if (options.storage == "postgres" && options.conninfo.empty()) {
        const char* url = std::getenv("DC_TEST_PG_URL");
        options.conninfo = url ? url : "";
    }
    if (options.processes > 0 && (options.storage != "postgres" || options.serverProgram.empty()))
        return false;
    if (options.restarts > 0 && options.restartCommand.empty())
        return false;
    return options.storage == "sqlite" || options.storage == "postgres";
}

// Server programs started for the run, each on a port of its own; stopped with the object.
class ServerProcesses {
public:
    ServerProcesses(const Options& options, const std::string& schema) {
        for (int i = 0; i < options.processes; ++i)
            start(options, schema);
    }
    ~ServerProcesses() {
        for (pid_t pid : pids_)
            kill(pid, SIGTERM);
        for (pid_t pid : pids_)
            waitpid(pid, nullptr, 0);
        for (int fd : outputs_)
            close(fd);
    }
    const std::vector<int>& ports() const { return ports_; }

private:
    void start(const Options& options, const std::string& schema) {
        int pipeFds[2];
        if (pipe(pipeFds) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        // The pace of real matches is lifted, as for the server inside this program.
        std::vector<std::string> args = {options.serverProgram,
                                         "--listen",
                                         "127.0.0.1",
                                         "--port",
                                         "0",
                                         "--postgres",
                                         options.conninfo,
                                         "--schema",
                                         schema,
                                         "--score-pace",
                                         "1,1000000000,1000000000",
                                         "--new-accounts",
                                         "0,0"};
        std::vector<char*> argv;
        for (auto& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        int rc = posix_spawn(&pid, options.serverProgram.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(pipeFds[1]);
        if (rc != 0) {
            close(pipeFds[0]);
            return;
        }
        pids_.push_back(pid);
        // "... serving /Palendra/api/v2/ on http://127.0.0.1:PORT (PostgreSQL)"
        std::string said;
        char c = 0;
        while (read(pipeFds[0], &c, 1) == 1 && c != '\n')
            said.push_back(c);
        outputs_.push_back(pipeFds[0]);  // kept open: a later message must not meet a closed pipe
        size_t colon = said.rfind(':');
        int port = colon == std::string::npos ? 0 : std::atoi(said.c_str() + colon + 1);
        if (port > 0)
            ports_.push_back(port);
        else
            std::fprintf(stderr, "a server did not start: %s\n", said.c_str());
    }

    std::vector<pid_t> pids_;
    std::vector<int> ports_;
    std::vector<int> outputs_;
};

// Connections that hold on to the server without ever finishing a request: the slow ones send one byte
// of a request head every 1.5 s, the idle ones nothing. Counts the connections the server dropped.
class Stragglers {
public:
    Stragglers(int port, int slow, int idle) {
        for (int i = 0; i < slow + idle; ++i) {
            int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(static_cast<uint16_t>(port));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
                close(fd);
                continue;
            }
            (i < slow ? slow_ : idle_).push_back(fd);
        }
        trickler_ = std::thread([this] { trickle(); });
    }
    ~Stragglers() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        trickler_.join();
        for (int fd : slow_)
            close(fd);
        for (int fd : idle_)
            close(fd);
    }
    // Connections the server has closed by now, of the slow and of the idle ones.
    std::pair<int, int> dropped() const { return {closedOf(slow_), closedOf(idle_)}; }

private:
    void trickle() {
        const std::string head = "POST /Palendra/api/v2/updateUserProfile/ HTTP/1.1\r\nHost: slow\r\nX-Pad: ";
        std::unique_lock lock(mutex_);
        for (size_t at = 0; !done_; ++at) {
            char byte = at < head.size() ? head[at] : 'x';
            for (int fd : slow_)
                send(fd, &byte, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
            wake_.wait_for(lock, std::chrono::milliseconds(1500), [this] { return done_; });
        }
    }
    static int closedOf(const std::vector<int>& fds) {
        int closed = 0;
        for (int fd : fds) {
            char byte = 0;
            ssize_t got = recv(fd, &byte, 1, MSG_DONTWAIT | MSG_PEEK);
            closed += got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
        }
        return closed;
    }

    std::vector<int> slow_;
    std::vector<int> idle_;
    std::thread trickler_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
};

// Each of `rounds` new numbers is claimed at once through every server with a token of its own: one
// claim must win, the others get "1001", and the number keeps the winner's score. Problems found.
int raceForNumbers(const std::vector<int>& ports, dcserver::Storage& storage, int64_t week, int rounds) {
    int problems = 0;
    const std::string root = dcserver::AccountServer::kApiRoot;
    for (int round = 0; round < rounds; ++round) {
        std::string phone = "0800" + std::to_string(100000 + round);
        std::vector<int> statuses(ports.size(), 0);
        std::vector<std::thread> claims;
        for (size_t p = 0; p < ports.size(); ++p) {
            claims.emplace_back([&, p] {
                httplib::Client client("127.0.0.1", ports[p]);
                std::string body = "User-Agent=okhttp%2F3.10.0&token=claim-" + std::to_string(round) + "-" +
                                   std::to_string(p) + "&fields=dbox_score&values=" + std::to_string(p + 1) +
                                   "&phoneNumber=" + phone;
                auto res =
                    client.Post(root + "updateUserProfile/", body, "application/x-www-form-urlencoded");
                statuses[p] = res ? res->status : 0;
            });
        }
        for (auto& claim : claims)
            claim.join();
        int won = 0;
        int64_t winnerScore = 0;
        for (size_t p = 0; p < ports.size(); ++p) {
            if (statuses[p] == 200) {
                ++won;
                winnerScore = static_cast<int64_t>(p) + 1;
            } else if (statuses[p] != 403) {
                ++problems;
            }
        }
        auto account = storage.findAccount(phone, week);
        if (won != 1 || !account || account->totalScore != winnerScore || account->weekScore != winnerScore)
            ++problems;
    }
    return problems;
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
                     "                          [--processes N --server PATH] [--connections N]\n"
                     "                          [--slow N] [--idle N]\n"
                     "                          [--fill N] [--deep N] [--restart-command CMD --restarts N]\n"
                     "                          [--request-ids on|off]\n"
                     "PostgreSQL needs --postgres or DC_TEST_PG_URL; --processes needs PostgreSQL.\n");
        return 2;
    }
    if (options.storage == "postgres" && options.conninfo.empty()) {
        std::fprintf(stderr, "no PostgreSQL named (--postgres or DC_TEST_PG_URL): nothing to test\n");
        return 77;
    }

    char dirTemplate[] = "/tmp/dc-loadtest-XXXXXX";
    std::string dir = mkdtemp(dirTemplate);
    std::string schema = "dc_loadtest_" + std::to_string(getpid());
    std::unique_ptr<dcserver::Storage> storage;
    if (options.storage == "sqlite") {
        storage = std::make_unique<dcserver::SqliteStorage>(dir + "/accounts.db");
    } else {
        storage = std::make_unique<dcserver::PostgresStorage>(options.conninfo, schema, options.connections);
    }

    dcserver::SystemClock clock;
    // Each account here posts dozens of scores a second, far past the pace of real matches; the pace
    // is lifted (its check still runs inside every update's transaction, so its cost is measured).
    dcserver::ServerLimits limits;
    limits.scorePace = {1, 1000000000, 1000000000};
    limits.newAccounts = {0, 0};  // every client comes from 127.0.0.1
    // As many serving threads as clients (and a few): a handler waiting for PostgreSQL holds its
    // thread, and with fewer threads than clients they would queue for threads rather than for the
    // database. The same setting as the load test has always used.
    limits.http.threads = options.clients + 4;
    dcserver::AccountServer server(*storage, clock, limits);
    std::unique_ptr<ServerProcesses> processes;
    std::vector<int> ports;
    if (options.processes > 0) {
        processes = std::make_unique<ServerProcesses>(options, schema);
        ports = processes->ports();
        if (ports.size() != static_cast<size_t>(options.processes)) {
            std::fprintf(stderr, "only %zu of %d servers started\n", ports.size(), options.processes);
            processes.reset();
            storage.reset();
            dropSchema(options.conninfo, schema);
            return 1;
        }
    } else {
        int port = server.bind("127.0.0.1", 0);
        if (port <= 0) {
            std::fprintf(stderr, "cannot bind a loopback port\n");
            return 1;
        }
        ports.push_back(port);
        server.start();
    }

    std::unique_ptr<Stragglers> stragglers;
    if (options.slow + options.idle > 0)
        stragglers = std::make_unique<Stragglers>(ports.front(), options.slow, options.idle);

    if (options.fill > 0) {
        auto filling = Clock::now();
        fillBoard(options, dir + "/accounts.db", schema, dcserver::weekIndex(clock.nowUnixSeconds()),
                  options.fill);
        std::printf("board filled with %d accounts in %.1fs\n", options.fill,
                    std::chrono::duration<double>(Clock::now() - filling).count());
    }

    std::atomic<bool> stopDeep{false};
    std::vector<ClientResult> deepResults(options.deep);
    std::vector<std::thread> deepThreads;
    for (int c = 0; c < options.deep; ++c)
        deepThreads.emplace_back(runDeepClient, c, ports, std::cref(stopDeep), std::ref(deepResults[c]));
    std::atomic<int> restartsDone{0};
    std::thread restarter;
    if (options.restarts > 0)
        restarter =
            std::thread(restartDatabase, std::cref(options), std::cref(stopDeep), std::ref(restartsDone));

    std::vector<ClientResult> results(options.clients);
    std::vector<std::thread> threads;
    auto begin = Clock::now();
    auto deadline = begin + std::chrono::seconds(options.seconds);
    for (int c = 0; c < options.clients; ++c) {
        threads.emplace_back(runClient, c, ports, std::cref(options), deadline, std::ref(results[c]));
    }
    for (auto& thread : threads)
        thread.join();
    double elapsed = std::chrono::duration<double>(Clock::now() - begin).count();
    stopDeep = true;
    for (auto& thread : deepThreads)
        thread.join();
    if (restarter.joinable())
        restarter.join();
    auto dropped = stragglers ? stragglers->dropped() : std::pair<int, int>{0, 0};
    stragglers.reset();
    int raceProblems =
        processes ? raceForNumbers(ports, *storage, dcserver::weekIndex(clock.nowUnixSeconds()), 20) : 0;
    server.stop();
    processes.reset();

    std::vector<double> latencies;
    std::vector<int64_t> posted(options.accounts, 0);
    int failures = 0;
    int refused = 0;
    int unknown = 0;
    int repeated = 0;
    for (const auto& r : results) {
        latencies.insert(latencies.end(), r.latencyMs.begin(), r.latencyMs.end());
        for (int a = 0; a < options.accounts; ++a)
            posted[a] += r.postedPerAccount[a];
        failures += r.failures;
        refused += r.refused;
        unknown += r.unknown;
        repeated += r.repeated;
    }
    std::vector<double> deepLatencies;
    int deepFailures = 0;
    for (const auto& r : deepResults) {
        deepLatencies.insert(deepLatencies.end(), r.latencyMs.begin(), r.latencyMs.end());
        deepFailures += r.failures;
    }

    int64_t postedSum = 0;
    int64_t storedSum = 0;
    int64_t lostPoints = 0;
    int64_t extraPoints = 0;
    int mismatched = 0;
    int64_t week = dcserver::weekIndex(clock.nowUnixSeconds());
    for (int a = 0; a < options.accounts; ++a) {
        std::optional<dcserver::AccountRecord> account;
        // After a database restart the first use of a pooled connection may fail; it is opened again.
        for (int attempt = 0; attempt < 5; ++attempt) {
            try {
                account = storage->findAccount(phoneOf(a), week);
                break;
            } catch (const dcserver::StorageError&) {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            }
        }
        int64_t stored = account ? account->totalScore : 0;
        postedSum += posted[a];
        storedSum += stored;
        lostPoints += std::max<int64_t>(0, posted[a] - stored);
        extraPoints += std::max<int64_t>(0, stored - posted[a]);
        // The week's score is added in the same transaction as the total: both match what was posted.
        if (stored != posted[a] || (account && account->weekScore != posted[a]))
            ++mismatched;
    }

    size_t count = latencies.size();
    double p50 = percentile(latencies, 0.50);
    double p99 = percentile(latencies, 0.99);
    double max = latencies.empty() ? 0 : *std::max_element(latencies.begin(), latencies.end());
    std::printf(
        "storage=%s servers=%zu clients=%d accounts=%d requests=%zu (80%% updates, 20%% leaderboard "
        "reads)\n",
        options.storage.c_str(), ports.size(), options.clients, options.accounts, count);
    std::printf("elapsed=%.2fs throughput=%.0f req/s latency p50=%.2fms p99=%.2fms max=%.2fms\n", elapsed,
                static_cast<double>(count) / elapsed, p50, p99, max);
    std::printf("failed requests=%d posted sum=%lld stored sum=%lld accounts with a different total=%d\n",
                failures, static_cast<long long>(postedSum), static_cast<long long>(storedSum), mismatched);
    std::printf(
        "acknowledged points lost=%lld points beyond the acknowledged=%lld; posts refused "
        "(5000)=%d, unknown at the end=%d, sent again with their id=%d\n",
        static_cast<long long>(lostPoints), static_cast<long long>(extraPoints), refused, unknown, repeated);
    if (options.deep > 0) {
        size_t deepCount = deepLatencies.size();
        double deepP50 = percentile(deepLatencies, 0.50);
        double deepP99 = percentile(deepLatencies, 0.99);
        std::printf(
            "deep pages (start 10000, limit 100): clients=%d requests=%zu (%.0f/s) p50=%.2fms "
            "p99=%.2fms failed=%d\n",
            options.deep, deepCount, static_cast<double>(deepCount) / elapsed, deepP50, deepP99,
            deepFailures);
    }
    if (options.restarts > 0)
        std::printf("database restarts=%d of %d\n", restartsDone.load(), options.restarts);

    if (options.storage == "sqlite") {
        std::error_code noLog;
        std::error_code noFile;
        auto log = std::filesystem::file_size(dir + "/accounts.db-wal", noLog);
        auto file = std::filesystem::file_size(dir + "/accounts.db", noFile);
        std::printf("SQLite file %.0f KiB, its write-ahead log %.1f MiB\n",
                    noFile ? 0.0 : static_cast<double>(file) / 1024,
                    noLog ? 0.0 : static_cast<double>(log) / (1 << 20));
    }
    storage.reset();
    if (options.storage == "postgres")
        dropSchema(options.conninfo, schema);
    std::string cleanup = dir + "/accounts.db";
    for (const char* suffix : {"", "-wal", "-shm"})
        std::remove((cleanup + suffix).c_str());
    rmdir(dir.c_str());

    if (options.slow + options.idle > 0) {
        std::printf("slow connections %d (dropped by the server: %d), idle connections %d (dropped: %d)\n",
                    options.slow, dropped.first, options.idle, dropped.second);
    }
    if (options.processes > 0)
        std::printf("numbers claimed at once through every server: 20, with a problem: %d\n", raceProblems);
    // What the run cost in processor time: this program (the clients, and the server when it runs
    // inside), and the server programs it started.
    rusage self{};
    rusage children{};
    getrusage(RUSAGE_SELF, &self);
    getrusage(RUSAGE_CHILDREN, &children);
    auto seconds = [](const rusage& usage) {
        return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
               static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    };
    std::printf("processor time: this program %.1fs, the server programs %.1fs (%.1f and %.1f cores)\n",
                seconds(self), seconds(children), seconds(self) / elapsed, seconds(children) / elapsed);
    bool lost = postedSum != storedSum || mismatched != 0 || raceProblems != 0;
    // Restarts make some requests fail on purpose; what counts then is that the sums agree.
    bool failed = failures > 0 && options.restarts == 0;
    std::printf("%s\n", lost     ? "RESULT: updates were lost, or a number got more than one token"
                        : failed ? "RESULT: requests failed"
                                 : "RESULT: no update lost");
    return lost || failed ? 1 : 0;
}
