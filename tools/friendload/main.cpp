// dc-friend-loadtest: many matches between friends at once through server programs on loopback. Each
// match is two players, each with one connection: the player to move thinks for a human while (0.5 to
// 2 s), then moves; the other one long-polls and measures how long the move took from being sent to
// reaching it. Reports p50/p99 of that delay, the moves, the refusals and each server's resident memory.
//   dc-friend-loadtest --server PATH [--storage sqlite|postgres] [--processes N] [--matches N]
//                      [--seconds N] [--postgres CONNINFO] [--think-ms MIN,MAX]
// With PostgreSQL (--postgres or DC_TEST_PG_URL) the servers share a schema of their own, dropped
// afterwards, and the two players of a match always talk to different servers. Exit code 77 when
// PostgreSQL is asked for but none is named; 1 when a request failed or a move went astray.
#include <httplib.h>
#include <libpq-fe.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

// Runs pairs of simulated players against freshly started servers and prints what they measured.
// main starts the servers, then gives each match two threads, one Player each, that share a Match
// and one Tally for the whole run. Seat 1 creates the room and hands its code over through the
// Match; seat 2 waits for it and joins. The player to move notes the sending time in the Match,
// and the other one turns it into a delay when the move arrives. All threads are joined before
// memory is read, the servers stopped and their storage removed.
extern char** environ;

namespace {

using Steady = std::chrono::steady_clock;
using nlohmann::json;

// Think times are in milliseconds. The players keep a reference to this object, so it has to
// outlive their threads and stay unchanged while they run.
struct Options {
    std::string serverProgram;
    std::string storage = "sqlite";
    std::string conninfo;
    int processes = 1;
    int matches = 1000;
    int seconds = 60;
    int thinkMin = 500;
    int thinkMax = 2000;
};

// Taken from the steady clock, so differences hold even if the system time is set. Both players of
// a match run in this process, which is what makes their times comparable.
int64_t micros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(Steady::now().time_since_epoch()).count();
}

// Server programs started for the run, each on a port of its own; stopped with the object.
class ServerProcesses {
public:
    // Starts the servers one after another, as start() waits for each one's first line. A server
    // that fails adds no port, so the caller has to compare the number of ports with the number
    // asked for.
    ServerProcesses(const Options& options, const std::string& where) {
        for (int i = 0; i < options.processes; ++i)
            start(options, where);
    }
    // Signals all servers before waiting for any, so that they shut down side by side. The pipes
    // are closed last, so a message written during shutdown still has a reader's end.
    ~ServerProcesses() {
        for (pid_t pid : pids_)
            kill(pid, SIGTERM);
        for (pid_t pid : pids_)
            waitpid(pid, nullptr, 0);
        for (int fd : outputs_)
            close(fd);
    }
    const std::vector<int>& ports() const { return ports_; }
    const std::vector<pid_t>& pids() const { return pids_; }

private:
    void start(const Options& options, const std::string& where) {
        int pipeFds[2];
        if (pipe(pipeFds) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The server's standard error goes into the pipe, where its first line is read below.
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        // Port 0 lets the system pick a free port, so servers can't collide; the number is learnt
        // from what the server prints.
        std::vector<std::string> args = {options.serverProgram, "--listen", "127.0.0.1",       "--port", "0",
                                         "--new-accounts",      "0,0",      "--friend-bounds", "off"};
        if (options.storage == "postgres") {
            for (const char* a : {"--postgres", options.conninfo.c_str(), "--schema", where.c_str()})
                args.emplace_back(a);
        } else {
            args.insert(args.end(), {"--db", where});
        }
        std::vector<char*> argv;
        // These pointers lead into the strings of args, which must not change until the spawn is
        // done. The list has to end with a null pointer.
        for (auto& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        int rc = posix_spawn(&pid, options.serverProgram.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // Without closing this end here, the read below would never see the end of the pipe if the
        // server died before printing a line.
        close(pipeFds[1]);
        if (rc != 0) {
            close(pipeFds[0]);
            return;
        }
        // Recorded before the port is known, so a server that prints something unexpected is still
        // stopped and waited for.
        pids_.push_back(pid);
        // "... serving /Palendra/api/v2/ on http://127.0.0.1:PORT (SQLite)"
        std::string said;
        char c = 0;
        while (read(pipeFds[0], &c, 1) == 1 && c != '\n')
            said.push_back(c);
        outputs_.push_back(pipeFds[0]);  // kept open: a later message must not meet a closed pipe
        // The address holds earlier colons, so the last one is taken: a line ending in ":8123
        // (SQLite)" gives 8123, as atoi stops at the space. A line without a colon gives 0, which
        // counts as not started.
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

// What both players of one match share: the room's code, and when each move was sent.
struct Match {
    // Seat 1 has to set this once on every path, with an empty string when there is no room;
    // otherwise seat 2 would wait for ever.
    std::promise<std::string> code;
    // Built from code, which therefore has to be declared before it.
    std::shared_future<std::string> codeReady = code.get_future().share();
    // Indexed by move number, which starts at 1; with 58 lines to draw, 64 entries are enough. 0
    // means not sent. Atomic because one player's thread writes an entry while the other's reads
    // it.
    std::array<std::atomic<int64_t>, 64> sentMicros{};
};

// Shared by all player threads. The counters are atomic; the mutex guards delayMs and lastFailure.
struct Tally {
    std::mutex mutex;
    std::vector<double> delayMs;
    std::atomic<int> moves{0};
    std::atomic<int> timedOut{0};
    std::atomic<int> failures{0};
    std::atomic<int> refusals{0};
    std::atomic<int> finished{0};
    std::atomic<int> astray{0};      // a move seen twice or out of order
    std::atomic<int> badRecords{0};  // a finished match not counted exactly once
    std::string lastFailure;
    // Counts each failure but keeps only the latest text. Takes the mutex itself, so it must not
    // be called with the mutex held.
    void fail(const std::string& what) {
        ++failures;
        std::lock_guard lock(mutex);
        lastFailure = what;
    }
};

// One player on a thread of its own. It only refers to its match, the tally and the options, which
// must outlive it.
class Player {
public:
    Player(int port, std::string phone, int seat, Match& match, Tally& tally, const Options& options,
           unsigned seed)
        : client_("127.0.0.1", port),
          phone_(std::move(phone)),
          seat_(seat),
          match_(match),
          tally_(tally),
          options_(options),
          random_(seed) {
        // One connection serves all requests, so the measured delays don't include connecting
        // anew, and small requests are sent without waiting to be gathered into larger packets.
        client_.set_keep_alive(true);
        client_.set_tcp_nodelay(true);
        // Has to be longer than the server holds a long poll; a quiet wait that outlasts it would
        // be counted as a failure.
        client_.set_read_timeout(30, 0);
    }

    // Sets a user name, enters the room, then repeats one step per state until the match ends or
    // the time is up. The time is checked only between requests, so a pause or a poll already
    // begun runs to its end. A match cut off this way counts neither as finished nor as failed.
    void play(Steady::time_point until) {
        // The digits from the seventh on differ for each player: a number ending in 1000001 gives
        // the name p00001.
        if (!post("updateUserProfile/", "fields=user_name&values=p" + phone_.substr(6))) {
            if (seat_ == 1)
                match_.code.set_value("");
            return;
        }
        json state;
        if (seat_ == 1) {
            state = friendRequest("create", "");
            // An answer that isn't an object also gives an empty code, which releases the waiting
            // partner.
            match_.code.set_value(state.is_object() ? state.value("room", "") : "");
        } else {
            const std::string code = match_.codeReady.get();
            if (code.empty())
                return;
            state = friendRequest("join", "&room=" + code);
        }
        if (!state.is_object() || state.value("error_code", "") != "0")
            return;
        room_ = state["room"];
        int64_t version = state["version"];
        bool saidReady = false;
        while (Steady::now() < until) {
            const std::string status = state["status"];
            if (status == "finished" || status == "abandoned") {
                ++tally_.finished;
                return checkRecord(status == "finished" ? 1 : 0);
            }
            if (status != "waiting" && status != "playing")
                return tally_.fail("room " + status);
            if (status == "playing" && !saidReady) {
                // The player's board is shown: the first turn begins once both have said so.
                saidReady = true;
                // Sent once per match, as saidReady stays set from here on.
                state = friendRequest("ready", "&room=" + room_);
                if (!state.is_object() || state.value("error_code", "") != "0")
                    return tally_.fail("ready: " + state.dump());
            } else if (status == "playing" && state.value("begun", true) && state["turn"] == seat_) {
                // Reached only on this player's own turn; a state without "begun" is taken as
                // begun.
                state = move(state);
            } else {
                // Names the last move applied and the last version seen, so that the server can
                // hold the answer until there is something newer.
                state = friendRequest("wait", "&room=" + room_ + "&after=" + std::to_string(after_) +
                                                  "&version=" + std::to_string(version));
                if (!state.is_object() || state.value("error_code", "") != "0")
                    return tally_.fail("wait: " + state.dump());
                see(state);
            }
            version = state["version"];
        }
    }

private:
    // Thinks, then draws a random free line. A refusal means the timer drew the turn's line first:
    // the state is asked for again.
    json move(const json& state) {
        std::uniform_int_distribution<int> think(options_.thinkMin, options_.thinkMax);
        std::this_thread::sleep_for(std::chrono::milliseconds(think(random_)));
        std::vector<int> free;
        for (int line = 0; line < 58; ++line) {
            if (!drawn_.count(line))
                free.push_back(line);
        }
        const int n = state["moveCount"].get<int>() + 1;
        const int line = free[std::uniform_int_distribution<size_t>(0, free.size() - 1)(random_)];
        // Noted before the request goes out, because the other player may receive the move before
        // this request is answered.
        match_.sentMicros[static_cast<size_t>(n)] = micros();
        json answer = friendRequest(
            "move", "&room=" + room_ + "&n=" + std::to_string(n) + "&line=" + std::to_string(line));
        if (answer.is_object() && answer.value("error_code", "") == "0") {
            ++tally_.moves;
            // Takes in the player's own move too, so its line is no longer free and the next poll
            // asks only for later moves.
            see(answer);
            return answer;
        }
        // Counted apart from failures, since losing the race against the timer is expected;
        // refusals don't affect the exit code.
        ++tally_.refusals;
        json again = friendRequest("wait", "&room=" + room_ + "&after=" + std::to_string(after_));
        if (!again.is_object() || again.value("error_code", "") != "0") {
            tally_.fail("after a refused move: " + again.dump());
            return state;
        }
        see(again);
        return again;
    }

    // The one match this player played is in its record once (an abandoned one not at all).
    void checkRecord(int played) {
        // A missing "played" becomes -1, which matches neither expected value and so counts as a
        // wrong record.
        json record = friendRequest("record", "");
        if (!record.is_object() || record.value("played", -1) != played)
            ++tally_.badRecords;
    }

    // Applies the moves not seen yet; the other player's are timed from their sending.
    void see(const json& state) {
        // Read once before the loop, so that all moves in one answer share the same arrival time.
        const int64_t now = micros();
        for (const auto& m : state["moves"]) {
            const int n = m["n"];
            // An answer may repeat moves already applied; these are skipped and not counted as
            // astray.
            if (n <= after_)
                continue;
            // Each new move must follow the last one directly and draw a new line. After move 4, a
            // move 6 is astray. It is applied all the same, so one gap is counted once.
            if (n != after_ + 1 || drawn_.count(m["line"].get<int>()))
                ++tally_.astray;
            drawn_.insert(m["line"].get<int>());
            after_ = n;
            // Drawn by the server's timer, so there is no sending to measure from, even if the
            // player had noted a time for the same number.
            if (m["timedOut"] == true) {
                ++tally_.timedOut;
                continue;
            }
            if (m["seat"] != seat_) {
                const int64_t sent = match_.sentMicros[static_cast<size_t>(n)];
                if (sent > 0) {
                    // Held only for the one append, so that threads hardly wait for each other.
                    std::lock_guard lock(tally_.mutex);
                    tally_.delayMs.push_back(static_cast<double>(now - sent) / 1000.0);
                }
            }
        }
    }

    json friendRequest(const std::string& name, const std::string& extra) {
        httplib::Result result =
            client_.Post("/Palendra/api/v2/friend/" + name, form(extra), "application/x-www-form-urlencoded");
        // Gives back a null value when there is no answer; the callers tell it from a state with
        // is_object().
        if (!result) {
            tally_.fail(name + ": no answer");
            return json();
        }
        // With exceptions turned off, a body that isn't JSON gives a discarded value, which also
        // fails is_object(). The HTTP status isn't looked at, as the callers go by error_code.
        return json::parse(result->body, nullptr, false);
    }

    bool post(const std::string& path, const std::string& extra) {
        httplib::Result result =
            client_.Post("/Palendra/api/v2/" + path, form("&" + extra), "application/x-www-form-urlencoded");
        // Unlike friendRequest(), this goes by the HTTP status alone and doesn't read the body
        // unless it failed.
        if (!result || result->status != 200) {
            tally_.fail(path + ": " + (result ? result->body : std::string("no answer")));
            return false;
        }
        return true;
    }

    // Appends extra as it stands, so it must be empty or start with "&" and need no further
    // encoding.
    std::string form(const std::string& extra) const {
        return "User-Agent=dc-friend-loadtest&phoneNumber=" + phone_ + "&token=load-token-" + phone_ + extra;
    }

    httplib::Client client_;
    std::string phone_;
    int seat_;
    Match& match_;
    Tally& tally_;
    const Options& options_;
    // Seeded differently for each player but the same in every run, so the players don't all think
    // and draw alike.
    std::mt19937 random_;
    std::string room_;
    std::set<int> drawn_;
    // Number of the last move applied, 0 before the first; drawn_ holds the lines of the moves
    // applied so far.
    int after_ = 0;
};

// Reads options in pairs of key and value. Numbers are brought into range and not refused, and
// text that isn't a number reads as 0, so "--matches x" runs one match.
bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string key = argv[i], value = argv[i + 1];
        if (key == "--server")
            options.serverProgram = value;
        else if (key == "--storage")
            options.storage = value;
        else if (key == "--postgres")
            options.conninfo = value;
        else if (key == "--processes")
            options.processes = std::clamp(std::atoi(value.c_str()), 1, 16);
        else if (key == "--matches")
            options.matches = std::clamp(std::atoi(value.c_str()), 1, 20000);
        else if (key == "--seconds")
            options.seconds = std::clamp(std::atoi(value.c_str()), 1, 3600);
        else if (key == "--think-ms") {
            if (std::sscanf(value.c_str(), "%d,%d", &options.thinkMin, &options.thinkMax) != 2 ||
                options.thinkMin < 0 || options.thinkMax < options.thinkMin)
                return false;
        } else
            return false;
    }
    // With the program's name, complete pairs make argc odd; an even count means a key without its
    // value.
    if (argc % 2 == 0 || options.serverProgram.empty())
        return false;
    // The environment variable is used only when --postgres gave nothing.
    if (options.storage == "postgres" && options.conninfo.empty() && std::getenv("DC_TEST_PG_URL"))
        options.conninfo = std::getenv("DC_TEST_PG_URL");
    return options.storage == "sqlite" || options.storage == "postgres";
}

// Resident memory now and at its peak (kB), from /proc.
std::pair<long, long> residentKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    long now = 0, peak = 0;
    while (std::getline(status, line)) {
        // rfind with position 0 tests whether the line starts with the label; 6 is the label's
        // length, and atol skips the blanks after it.
        if (line.rfind("VmRSS:", 0) == 0)
            now = std::atol(line.c_str() + 6);
        if (line.rfind("VmHWM:", 0) == 0)
            peak = std::atol(line.c_str() + 6);
    }
    return {now, peak};
}

// Reorders the values it is given, without sorting them fully. For ten values and p = 0.5 the
// index is 5, the sixth smallest; the cap keeps p = 1 inside the list.
double percentile(std::vector<double>& values, double p) {
    if (values.empty())
        return 0;
    size_t at = std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())));
    std::nth_element(values.begin(), values.begin() + static_cast<long>(at), values.end());
    return values[at];
}

void dropSchema(const std::string& conninfo, const std::string& schema) {
    PGconn* conn = PQconnectdb(conninfo.c_str());
    if (PQstatus(conn) == CONNECTION_OK) {
        // Keeps PostgreSQL's notices about each dropped object out of the output.
        PQclear(PQexec(conn, "SET client_min_messages TO warning"));
        PQclear(PQexec(conn, ("DROP SCHEMA IF EXISTS \"" + schema + "\" CASCADE").c_str()));
    }
    // libpq needs this even for a connection that failed, or its memory is not released.
    PQfinish(conn);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: dc-friend-loadtest --server PATH [--storage sqlite|postgres] [--processes N]\n"
                     "                          [--matches N] [--seconds N] [--postgres CONNINFO]\n"
                     "                          [--think-ms MIN,MAX]\n");
        return 2;
    }
    if (options.storage == "postgres" && options.conninfo.empty()) {
        std::fprintf(stderr, "no PostgreSQL named (--postgres or DC_TEST_PG_URL)\n");
        return 77;
    }
    if (options.storage == "sqlite")
        options.processes = 1;
    // Two connections a match on this side, and as many on the servers' (which inherit the limit).
    rlimit files{};
    // Raises the soft limit to the hard one. This has to come before the servers are started,
    // since they take over the limit in force at that moment.
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);

    // The process id keeps runs at the same time apart; the name serves both the schema and the
    // temporary directory.
    const std::string schema = "dc_friendload_" + std::to_string(getpid());
    const std::string dir = (std::filesystem::temp_directory_path() / schema).string();
    std::filesystem::create_directories(dir);
    Tally tally;
    std::vector<std::pair<long, long>> memory;
    double seconds = 0;
    {
        // Lives only in this block, so the servers have stopped before the schema is dropped and
        // the directory removed.
        ServerProcesses servers(options, options.storage == "postgres" ? schema : dir + "/accounts.db");
        const auto& ports = servers.ports();
        if (ports.size() != static_cast<size_t>(options.processes)) {
            std::fprintf(stderr, "only %zu of %d servers started\n", ports.size(), options.processes);
            return 1;
        }
        std::vector<std::unique_ptr<Match>> matches;
        std::vector<std::thread> threads;
        const auto began = Steady::now();
        const auto until = began + std::chrono::seconds(options.seconds);
        for (int m = 0; m < options.matches; ++m) {
            matches.push_back(std::make_unique<Match>());
            for (int seat = 1; seat <= 2; ++seat) {
                // The two seats use neighbouring ports: with three servers, match 0 uses the first
                // and second, match 2 the third and first. With one server both use the same.
                const int port = ports[static_cast<size_t>(m + seat - 1) % ports.size()];
                // m * 2 + seat differs for each player: 1 and 2 for match 0, 3 and 4 for match 1.
                const std::string phone = "0911" + std::to_string(1000000 + m * 2 + seat);
                threads.emplace_back([&, port, phone, seat, m] {
                    Player player(port, phone, seat, *matches[static_cast<size_t>(m)], tally, options,
                                  static_cast<unsigned>(m * 2 + seat));
                    player.play(until);
                });
            }
        }
        for (auto& thread : threads)
            thread.join();
        // Measured after the joins, so it includes the requests that ran past the end time, and
        // the rate per second is true to the moves counted.
        seconds = std::chrono::duration<double>(Steady::now() - began).count();
        // Read while the servers still run, as the figures are gone once a process has ended.
        for (pid_t pid : servers.pids())
            memory.push_back(residentKb(pid));
    }
    if (options.storage == "postgres")
        dropSchema(options.conninfo, schema);
    std::filesystem::remove_all(dir);

    // A copy, because percentile() changes the order. The threads are joined, so the mutex isn't
    // needed.
    std::vector<double> delays = tally.delayMs;
    const double p50 = percentile(delays, 0.50), p99 = percentile(delays, 0.99),
                 worst = delays.empty() ? 0 : *std::max_element(delays.begin(), delays.end());
    std::printf(
        "%d matches on %s, %d server process(es), %.0f s: %d moves (%.0f/s), %d timed out, "
        "%d refused, %d finished\n",
        options.matches, options.storage.c_str(), options.processes, seconds, tally.moves.load(),
        tally.moves.load() / seconds, tally.timedOut.load(), tally.refusals.load(), tally.finished.load());
    std::printf("move to the other player: p50 %.1f ms, p99 %.1f ms, max %.1f ms over %zu moves\n", p50, p99,
                worst, delays.size());
    for (size_t i = 0; i < memory.size(); ++i)
        std::printf("server %zu: resident %ld KiB at the end, %ld KiB at most\n", i + 1, memory[i].first,
                    memory[i].second);
    std::printf("failures %d, moves astray %d, records wrong %d%s%s\n", tally.failures.load(),
                tally.astray.load(), tally.badRecords.load(),
                tally.lastFailure.empty() ? "" : "; last: ", tally.lastFailure.c_str());
    // Timed-out and refused moves are part of normal play and leave the exit code at 0.
    return tally.failures == 0 && tally.astray == 0 && tally.badRecords == 0 ? 0 : 1;
}
