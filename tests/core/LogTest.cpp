// The log file: every line with its local date, time and UTC offset, and a bounded size on disk by
// rotation into one older file.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "support/HeadlessHarness.h"

namespace fs = std::filesystem;

namespace {

// Writes through the process-wide log into a file in the harness's data folder and reads the
// result back as lines. The fixture replaces the clock with one fixed moment, so stamps can be
// compared as whole strings and only the time zone varies. The rotation tests pass a small size
// limit and then examine the current and the older file together.
std::vector<std::string> linesOf(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// 2026-03-20 20:29:30.250 UTC, a fixed moment.
std::chrono::system_clock::time_point moment() {
    // from_time_t carries whole seconds only, so the milliseconds are added on top.
    return std::chrono::system_clock::from_time_t(1774038570) + std::chrono::milliseconds(250);
}

}  // namespace

class LogFileTest : public ::testing::Test {
protected:
    // Must stay before path, which asks it for the data folder: members are initialised in the
    // order of their declaration.
    dc::test::HeadlessHarness harness;
    std::string path = harness.dataFolder() + "/log.txt";
    // Read while the fixture is built, before a test changes the zone. getenv returns null for an
    // unset variable, and a std::string must not be built from null.
    std::string oldTimeZone = std::getenv("TZ") != nullptr ? std::getenv("TZ") : "";

    void SetUp() override { eng::Log::setClock(moment); }
    // The log's file, its clock and TZ belong to the whole process, so they are put back for the
    // tests that run later.
    void TearDown() override {
        eng::Log::openFile("");
        eng::Log::setClock({});
        setTimeZone(oldTimeZone);
    }
    static void setTimeZone(const std::string& zone) {
        if (zone.empty()) {
            unsetenv("TZ");
        } else {
            setenv("TZ", zone.c_str(), 1);
        }
        // Makes the C library read TZ again; without it local times could still follow the earlier
        // zone.
        tzset();
    }
};

TEST_F(LogFileTest, EveryLineCarriesTheLocalDateTimeAndOffsetOfItsMoment) {
    struct Case {
        const char* zone;
        const char* stamp;
    };
    // One instant in three zones: 20:29:30 UTC plus 3:30 is 23:59:30 in Tehran, still the same
    // day, and New York on 20 March is on daylight time, four hours behind.
    const Case cases[] = {{"UTC", "2026-03-20 20:29:30.250 +0000"},
                          {"Asia/Tehran", "2026-03-20 23:59:30.250 +0330"},
                          {"America/New_York", "2026-03-20 16:29:30.250 -0400"}};
    for (const Case& c : cases) {
        setTimeZone(c.zone);
        // The file is opened anew for each zone, and the three lines expected below show that
        // opening it keeps what was there.
        ASSERT_TRUE(eng::Log::openFile(path));
        eng::Log::warning("zone ", c.zone);
    }
    eng::Log::openFile("");
    const std::vector<std::string> lines = linesOf(path);
    ASSERT_EQ(lines.size(), 3u);
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i], std::string(cases[i].stamp) + " [warning] zone " + cases[i].zone);
    }
}

TEST_F(LogFileTest, AFullFileIsRotatedSoTheLogOnDiskStaysBounded) {
    const std::uintmax_t limit = 1000;
    ASSERT_TRUE(eng::Log::openFile(path, limit));
    const std::string text(60, 'x');  // about 100 bytes a line with its stamp
    // About 20,000 bytes against a limit of 1,000, so the file is rotated many times and not just
    // once.
    for (int i = 0; i < 200; ++i) {
        eng::Log::info(i, " ", text);
        // Checked after every line, so the rotation has to come before the line that would reach
        // the limit.
        ASSERT_LT(fs::file_size(path), limit) << i;
    }
    eng::Log::openFile("");
    const std::string older = eng::Log::rotatedPath(path);
    EXPECT_EQ(older, harness.dataFolder() + "/log.1.txt");
    ASSERT_TRUE(fs::exists(older));
    EXPECT_LE(fs::file_size(older), limit + 120);
    // Nothing but the two files, and the newest lines are the last ones written, in order.
    EXPECT_FALSE(fs::exists(harness.dataFolder() + "/log.2.txt"));
    const std::vector<std::string> recent = linesOf(path);
    std::vector<std::string> all = linesOf(older);
    all.insert(all.end(), recent.begin(), recent.end());
    ASSERT_FALSE(all.empty());
    EXPECT_NE(all.back().find("] 199 "), std::string::npos);
    // The running number follows the first "] ", and atoi stops at the space behind it.
    const int first = std::atoi(all.front().substr(all.front().find("] ") + 2).c_str());
    // The newest line is number 199, so if the oldest one kept is 181, there must be 200 - 181 =
    // 19 lines. A line lost between the two files would make the count too small.
    EXPECT_EQ(static_cast<int>(all.size()), 200 - first);
}

TEST_F(LogFileTest, AFileAlreadyPastTheLimitAtStartIsRotatedBeforeTheFirstLine) {
    setTimeZone("UTC");
    std::ofstream(path) << std::string(5000, 'o') << "\n";
    ASSERT_TRUE(eng::Log::openFile(path, 1000));
    eng::Log::error("started");
    eng::Log::openFile("");
    // 5000 characters and the line break: the old content moves over whole.
    EXPECT_EQ(fs::file_size(eng::Log::rotatedPath(path)), 5001u);
    EXPECT_EQ(linesOf(path), std::vector<std::string>{"2026-03-20 20:29:30.250 +0000 [error] started"});
}
