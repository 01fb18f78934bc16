// Kills the game's own code with SIGKILL at random moments of the first run (the copy of the shipped
// database), of saves, and of match ends, then checks the save: SQLite's integrity check, the game's
// own start-up checks, no acknowledged result lost, and every match end stored whole (its rewards,
// its played count and its lost life together).
//   dc-killtest [runs=200] [seed=1]          runs, spread over the three phases in turn
//   dc-killtest --victim <phase> <folder>    (internal) the process that is killed
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "data/DataOutOfRange.h"
#include "data/DatabaseUnavailable.h"
#include "data/GameDatabase.h"
#include "data/SqlConnection.h"
#include "data/SqlError.h"
#include "economy/EnergyManager.h"
#include "match/GameplayManager.h"
#include "platform/core/Log.h"
#include "platform/scene/Node.h"
#include "support/HeadlessHarness.h"
#include "support/ThinMatchParts.h"

namespace fs = std::filesystem;

namespace {

constexpr int kStartEnergy = 1000000;  // so that every match end can take a life

std::string workingPath(const std::string& folder) {
    return folder + "/" + DBManager::kWorkingFileName;
}

// Acknowledgements go to a file, one line each, written before the next step starts: what the player
// has been shown as stored.
class Acks {
public:
    explicit Acks(const std::string& folder) : out_(folder + "/acks.txt", std::ios::app) {}
    void write(long value) {
        out_ << value << '\n';
        out_.flush();
    }

private:
    std::ofstream out_;
};

long lastAck(const std::string& folder) {
    std::ifstream in(folder + "/acks.txt");
    long value = -1;
    for (long v; in >> v;) {
        value = v;
    }
    return value;
}

// --- the victims -----------------------------------------------------------------------------------

int victimFirstRun(const std::string& folder) {
    GameDatabase::open(DC_SHIPPED_DB, folder);
    return 0;
}

// Coins added one by one through the data layer; each return is an acknowledged save.
int victimSaves(const std::string& folder) {
    auto database = GameDatabase::open(DC_SHIPPED_DB, folder);
    Acks acks(folder);
    for (;;) {
        database->orm().UpdateCoin(1);
        database->orm().SetNickName("n" + std::to_string(database->orm().GetUserCoin()));
        acks.write(database->orm().GetUserCoin());
    }
}

// Lost matches ended by the match controller's own results routine, as at the end of every match; the
// result dialog opening is the acknowledgement.
int victimMatchEnds(const std::string& folder) {
    {
        auto database = GameDatabase::open(DC_SHIPPED_DB, folder);
        database->dbManager().dynamicDB().execute(
            "UPDATE UserProfile SET offlineEnergy = " + std::to_string(kStartEnergy) +
            " WHERE offlineEnergy < 100");
    }
    dc::test::HeadlessHarness harness(static_cast<uint64_t>(getpid()));
    auto database = GameDatabase::open(DC_SHIPPED_DB, folder);
    eng::Node& managers = harness.root().createChild("Managers_Public");
    auto& gameplay = managers.createChild("GameplayManager").addComponent<GameplayManager>();
    auto& energy = managers.createChild("EnergyManager").addComponent<EnergyManager>();
    energy.maxOfflineEnergy = kStartEnergy;
    dc::test::ThinMatchParts thin(gameplay);
    thin.AttachScene(gameplay);
    thin.AttachOpponents(gameplay);
    harness.advanceFrames(1);
    Acks acks(folder);
    for (;;) {
        gameplay.InitializePlayers();
        gameplay.gameState = GameState::InBattle;
        gameplay.BattleFinished(PlayersSide::PlayerTwo, false);
        harness.advanceUntil([&] { return thin.openDialogs.count(MatchDialog::LooseDialog) > 0; }, 5);
        acks.write(gameplay.GetPlayer(PlayersSide::PlayerOne)->userProfile.totalPlayedCount);
        thin.openDialogs.clear();
    }
}

// --- the checks -------------------------------------------------------------------------------------

struct Verdict {
    bool ok = true;
    std::string why;
    void fail(const std::string& reason) {
        ok = false;
        why = reason;
    }
};

long single(SqlConnection& db, const std::string& sql) {
    SqlStatement s = db.prepare(sql);
    return s.step() ? static_cast<long>(s.int64At(0)) : -1;
}

Verdict check(const std::string& phase, const std::string& folder) {
    Verdict v;
    const std::string working = workingPath(folder);
    const long ack = lastAck(folder);
    if (!fs::exists(working) && ack >= 0) {
        v.fail("the working database is gone");
        return v;
    }
    // Without one (killed before the first run's rename), the next start must make the copy.
    {
        if (fs::exists(working)) {
            SqlConnection db(working, SqlConnection::Mode::ReadWrite);
            SqlStatement integrity = db.prepare("PRAGMA integrity_check");
            if (!integrity.step() || integrity.textAt(0) != "ok") {
                v.fail("integrity check: " + integrity.textAt(0));
                return v;
            }
        }
    }
    // The game's own start (which also finishes an interrupted first run) must accept what is there.
    std::unique_ptr<GameDatabase> database;
    try {
        database = GameDatabase::open(DC_SHIPPED_DB, folder);
    } catch (const DatabaseUnavailable& error) {
        v.fail(std::string("the game refuses its save: ") + error.what());
        return v;
    }
    SqlConnection& db = database->dbManager().dynamicDB();
    SqlConnection shipped(DC_SHIPPED_DB, SqlConnection::Mode::ReadOnly);
    if (phase == "first-run") {
        for (const char* table : {"Army", "Character", "Castle", "Arena", "Flag", "Bot", "UserProfile"}) {
            const std::string count = std::string("SELECT count(*) FROM ") + table;
            if (single(db, count) != single(shipped, count)) {
                v.fail(std::string("the copy lacks rows of ") + table);
            }
        }
        if (single(db, "SELECT coin FROM UserProfile") != single(shipped, "SELECT coin FROM UserProfile")) {
            v.fail("the copy's profile differs from the shipped one");
        }
    } else if (phase == "save") {
        const long coin = single(db, "SELECT coin FROM UserProfile");
        const long saved = ack >= 0 ? ack : single(shipped, "SELECT coin FROM UserProfile");
        if (coin < saved) {
            v.fail("acknowledged coins lost: " + std::to_string(coin) + " < " + std::to_string(saved));
        } else if (coin > saved + 1) {
            v.fail("more coins than were saved");
        }
    } else if (phase == "match-end") {
        const long played = single(db, "SELECT totalPlayedCount FROM UserProfile");
        const long energy = single(db, "SELECT offlineEnergy FROM UserProfile");
        const long startPlayed = single(shipped, "SELECT totalPlayedCount FROM UserProfile");
        if (played < ack) {
            v.fail("an acknowledged match end was lost: played " + std::to_string(played) + " < " +
                   std::to_string(ack));
        } else if (played > ack + 1 && ack >= 0) {
            v.fail("more match ends than were played");
        } else if (played - startPlayed != kStartEnergy - energy && played != startPlayed) {
            v.fail("a match end stored in part: " + std::to_string(played - startPlayed) + " matches, " +
                   std::to_string(kStartEnergy - energy) + " lives taken");
        }
    }
    return v;
}

// --- the driver -------------------------------------------------------------------------------------

int runOnce(const std::string& self, const std::string& phase, const std::string& folder, int killAfterMs,
            bool& killed) {
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("TMPDIR", folder.c_str(), 1);  // the victim's harness folder stays inside the run
        execl(self.c_str(), self.c_str(), "--victim", phase.c_str(), folder.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    eng::Log::setEchoToStderr(false);
    if (argc == 4 && std::string(argv[1]) == "--victim") {
        const std::string phase = argv[2];
        const std::string folder = argv[3];
        if (phase == "first-run")
            return victimFirstRun(folder);
        if (phase == "save")
            return victimSaves(folder);
        if (phase == "match-end")
            return victimMatchEnds(folder);
        return 2;
    }
    const int runs = argc > 1 ? std::atoi(argv[1]) : 200;
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 1;
    std::mt19937 random(seed);
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const fs::path base = fs::temp_directory_path() / ("dc-killtest-" + std::to_string(getpid()));
    const std::vector<std::string> phases = {"first-run", "save", "match-end"};
    // Kill moments: the first run is over in milliseconds; saves and match ends run on until killed.
    const int windows[] = {150, 400, 1500};
    int failures = 0;
    int killedRuns[3] = {0, 0, 0};
    int finishedRuns[3] = {0, 0, 0};
    for (int run = 0; run < runs; ++run) {
        const int p = run % 3;
        const fs::path folder = base / std::to_string(run);
        fs::create_directories(folder);
        const int after = std::uniform_int_distribution<int>(0, windows[p])(random);
        bool killed = false;
        runOnce(self, phases[p], folder.string(), after, killed);
        (killed ? killedRuns : finishedRuns)[p]++;
        const Verdict v = check(phases[p], folder.string());
        if (!v.ok) {
            ++failures;
            std::printf("FAIL run %d (%s, killed after %d ms): %s; kept in %s\n", run, phases[p].c_str(),
                        after, v.why.c_str(), folder.c_str());
        } else {
            fs::remove_all(folder);
        }
    }
    for (int p = 0; p < 3; ++p) {
        std::printf("%-10s %d killed, %d finished before the kill\n", phases[p].c_str(), killedRuns[p],
                    finishedRuns[p]);
    }
    std::printf("%d runs, %d failures (seed %u)\n", runs, failures, seed);
    if (failures == 0) {
        fs::remove_all(base);
    }
    return failures == 0 ? 0 : 1;
}
