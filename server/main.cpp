// dots-and-castles-server: the account server of Dots & Castles.
//   dots-and-castles-server [--listen HOST] [--port N] [--db FILE | --postgres CONNINFO [--schema NAME]]
// SQLite (one file) is the default; a libpq connection string moves the accounts to PostgreSQL.
// --help prints every option, --version the version; both to standard output, then exit.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "AccountServer.h"
#include "PostgresFriendRoomStore.h"
#include "PostgresStorage.h"
#include "SqliteStorage.h"

namespace {

#ifndef DC_SERVER_VERSION
// Used when the build defines no version of its own; the value appears only in the answer to
// --version.
#define DC_SERVER_VERSION "unknown"
#endif

// Adjacent literals join into one string, printed whole by usage(). The defaults quoted here are
// plain text: the working values are the initial values in main() and in ServerLimits, so a
// changed default has to be changed in both places.
const char* kUsage =
    "usage: dots-and-castles-server [--listen HOST] [--port N] [--threads N]\n"
    "                               [--db FILE | --postgres CONNINFO [--schema NAME] [--connections N]]\n"
    "                               [--score-pace MILLIS_PER_POINT,BURST[,NEW]]\n"
    "                               [--new-accounts PER_HOUR,BURST] [--friend-bounds on|off]\n"
    "                               [--trust-proxy-header NAME]\n"
    "                               [--allow-origin ORIGIN]...\n"
    "  --listen   address to bind (default 127.0.0.1; put a TLS proxy in front to go public)\n"
    "  --port     TCP port (default 8080)\n"
    "  --threads  serving threads (default 16; a slow or idle connection holds none)\n"
    "  --db       SQLite file (default dots-and-castles-accounts.db)\n"
    "  --postgres libpq connection string or URL; keep the password in PGPASSWORD or ~/.pgpass\n"
    "  --schema   PostgreSQL schema for the tables (default: the connection's search path)\n"
    "  --connections  PostgreSQL connections of this server (default 8)\n"
    "  --score-pace  how fast an account's scores may arrive (default 1500,100,20: a win's 20\n"
    "             points per 30 s, five wins at once, of which a new account has one and earns the\n"
    "             rest; 0,0 for no limit, in load tests only)\n"
    "  --new-accounts  new accounts per client address (default 10,10: ten at once, then ten an\n"
    "             hour; 0,0 for no limit, in load tests only)\n"
    "  --friend-bounds  matches between friends: rooms made and unknown codes tried per account\n"
    "             and address, and requests per account a second (default on; off in load tests\n"
    "             only)\n"
    "  --trust-proxy-header  the header in which the proxy in front names the client's address\n"
    "             (e.g. X-Forwarded-For; its last address counts). Only behind such a proxy: any\n"
    "             client can send any header\n"
    "  --allow-origin  a web page's origin (https://game.example) whose scripts may read the\n"
    "             answers (the browser edition); repeat for more; none by default\n"
    "  --help     this text;  --version  the version\n";

// The stream is the caller's choice: a requested help text goes to standard output with exit code
// 0, while a wrong command line prints the same text to standard error with exit code 2.
void usage(FILE* to) {
    std::fputs(kUsage, to);
}

}  // namespace

// Runs in four steps: read the options into locals and `limits`, open the storage, bind the port,
// then serve on this thread until the server ends. Exit code 2 means a wrong command line, 1 a
// storage, bind or serving failure. When an option is given twice the later one wins, except
// --allow-origin, which collects its values.
int main(int argc, char** argv) {
    std::string host = "127.0.0.1";
    int port = 8080;
    std::string dbPath = "dots-and-castles-accounts.db";
    std::string conninfo;
    std::string schema;
    int connections = 8;
    dcserver::ServerLimits limits;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // True when another argument follows. The branches below that take a value test it before
        // they read argv[++i], so the read stays inside argv, and the ++i makes the loop skip the
        // value.
        bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            usage(stdout);
            return 0;
        } else if (arg == "--version") {
            std::printf("dots-and-castles-server %s\n", DC_SERVER_VERSION);
            return 0;
        } else if (arg == "--listen" && hasValue) {
            host = argv[++i];
        } else if (arg == "--port" && hasValue) {
            port = std::atoi(argv[++i]);
        } else if (arg == "--threads" && hasValue) {
            limits.http.threads = std::atoi(argv[++i]);
        } else if (arg == "--db" && hasValue) {
            dbPath = argv[++i];
        } else if (arg == "--postgres" && hasValue) {
            conninfo = argv[++i];
        } else if (arg == "--schema" && hasValue) {
            schema = argv[++i];
        } else if (arg == "--connections" && hasValue) {
            connections = std::atoi(argv[++i]);
            // Checked on the spot, also when SQLite is used in the end. atoi gives 0 for text that
            // is no number, so such a value is refused here as well.
            if (connections < 1 || connections > 256) {
                usage(stderr);
                return 2;
            }
        } else if (arg == "--allow-origin" && hasValue) {
            limits.http.allowedOrigins.emplace_back(argv[++i]);
        } else if (arg == "--score-pace" && hasValue) {
            long long millis = 0;
            long long burst = 0;
            long long fresh = 0;
            // sscanf returns how many numbers it read: "1500,100" gives 2 and "1500,100,20" gives
            // 3. Two are enough; `fresh` then stays 0 and is not used.
            int read = std::sscanf(argv[++i], "%lld,%lld,%lld", &millis, &burst, &fresh);
            if (read < 2 || millis < 0 || burst < 0 || fresh < 0) {
                usage(stderr);
                return 2;
            }
            // Without a third number a new account keeps the default share of whatever burst is given.
            const int64_t newPoints =
                read == 3 ? fresh : std::min<int64_t>(burst, limits.scorePace.newAccountPoints);
            // With the default of 20 points for a new account, "1500,10" gives it min(10, 20) = 10
            // and "1500,100" gives it 20, so a defaulted share does not exceed the burst.
            limits.scorePace = {millis, burst, newPoints};
        } else if (arg == "--new-accounts" && hasValue) {
            long long perHour = 0;
            long long burst = 0;
            // Both numbers must be zero (no limit) or both positive; a rate without a burst, or a
            // burst without a rate, is refused.
            if (std::sscanf(argv[++i], "%lld,%lld", &perHour, &burst) != 2 || perHour < 0 || burst < 0 ||
                (perHour > 0) != (burst > 0)) {
                usage(stderr);
                return 2;
            }
            // The rate per hour becomes the milliseconds between two accounts: 10 an hour gives
            // 3600000 / 10 = 360000, which is six minutes. Zero is kept apart because it would be
            // a division by zero.
            limits.newAccounts = {perHour > 0 ? 3600 * 1000 / perHour : 0, burst};
        } else if (arg == "--friend-bounds" && hasValue) {
            std::string value = argv[++i];
            if (value != "on" && value != "off") {
                usage(stderr);
                return 2;
            }
            limits.friends = value == "on" ? dcserver::FriendLimits{} : dcserver::FriendLimits::unbounded();
        } else if (arg == "--trust-proxy-header" && hasValue) {
            limits.trustedProxyHeader = argv[++i];
        } else {
            // Also reached by a known option that needs a value but stands last, since its branch
            // asks for `hasValue`.
            usage(stderr);
            return 2;
        }
    }
    // Port 0 is let through: the system then picks a free port, which bind() returns.
    if (port < 0 || port > 65535) {
        usage(stderr);
        return 2;
    }

    // Declared before `rooms` and `server`, so it is destroyed after both; they hold references to
    // it.
    std::unique_ptr<dcserver::Storage> storage;
    // With PostgreSQL the rooms of matches between friends are shared with the other servers too.
    std::unique_ptr<dcserver::FriendRoomStore> rooms;
    try {
        if (conninfo.empty()) {
            storage = std::make_unique<dcserver::SqliteStorage>(dbPath);
        } else {
            // Kept under its concrete type until the room store is built on it. Moving the pointer
            // into `storage` afterwards leaves the object where it is, so the room store's
            // reference stays valid.
            auto shared = std::make_unique<dcserver::PostgresStorage>(conninfo, schema, connections);
            rooms = std::make_unique<dcserver::PostgresFriendRoomStore>(*shared);
            storage = std::move(shared);
        }
    } catch (const dcserver::StorageError& e) {
        std::fprintf(stderr, "dots-and-castles-server: %s\n", e.what());
        return 1;
    }

    dcserver::SystemClock clock;
    // The empty sink sends failures to standard error. With SQLite `rooms` is null, and the server
    // keeps the rooms in its own memory.
    dcserver::AccountServer server(*storage, clock, limits, {}, rooms.get());
    int bound = server.bind(host, port);
    if (bound < 0) {
        // Names the port that was asked for, as there is no bound one; the line after a successful
        // bind prints `bound`, which differs from `port` when that was 0.
        std::fprintf(stderr, "dots-and-castles-server: cannot listen on %s:%d\n", host.c_str(), port);
        return 1;
    }
    // One line, flushed at once: the load test reads the port from it.
    std::fprintf(stderr, "dots-and-castles-server: serving %s on http://%s:%d (%s)\n",
                 dcserver::AccountServer::kApiRoot, host.c_str(), bound,
                 conninfo.empty() ? "SQLite" : "PostgreSQL");
    return server.serve() ? 0 : 1;
}
