// Reading the game's command line: the switches, the server address in both spellings, and what is
// refused.
#include <gtest/gtest.h>

#include <vector>

#include "app/CommandLine.h"

namespace {

// Runs CommandLine::Parse on short argument lists and checks the switches, server address and
// error texts that come back. The parse helper supplies the program name, so each test lists just
// the options.
CommandLine parse(std::vector<const char*> args) {
    // Fills the argv[0] position, which is not read as an option; without it the first option of a
    // test would sit there.
    args.insert(args.begin(), "dots-and-castles");
    return CommandLine::Parse(static_cast<int>(args.size()), args.data());
}

TEST(CommandLine, NoOptionsStartsTheGameAsUsual) {
    const CommandLine line = parse({});
    EXPECT_FALSE(line.help);
    EXPECT_FALSE(line.version);
    EXPECT_FALSE(line.offline);
    EXPECT_FALSE(line.demo);
    EXPECT_TRUE(line.server.empty());
    EXPECT_TRUE(line.errors.empty());
}

TEST(CommandLine, ReadsEveryOptionInEitherSpelling) {
    EXPECT_TRUE(parse({"--help"}).help);
    EXPECT_TRUE(parse({"-h"}).help);
    EXPECT_TRUE(parse({"--version"}).version);
    EXPECT_TRUE(parse({"--offline"}).offline);
    EXPECT_TRUE(parse({"--demo"}).demo);
    EXPECT_EQ(parse({"--server", "http://127.0.0.1:9000"}).server, "http://127.0.0.1:9000");
    EXPECT_EQ(parse({"--server=https://example.org"}).server, "https://example.org");
    const CommandLine both = parse({"--offline", "--server", "http://a", "--help"});
    EXPECT_TRUE(both.offline && both.help);
    EXPECT_EQ(both.server, "http://a");
}

TEST(CommandLine, UnknownOptionsAndAServerWithoutAddressAreErrors) {
    const CommandLine line = parse({"--hepl", "stray", "--server"});
    // Parsing goes on after a bad argument, so three mistakes give three errors in argument order.
    // ASSERT stops the test here on another count, before the indexing below could run past the
    // end.
    ASSERT_EQ(line.errors.size(), 3u);
    EXPECT_EQ(line.errors[0], "unknown option '--hepl'");
    EXPECT_EQ(line.errors[1], "unknown option 'stray'");
    EXPECT_EQ(line.errors[2], "--server needs the address of an account server");
}

TEST(CommandLine, HelpNamesEveryOptionAndVersionTheBuildsVersion) {
    const std::string usage = CommandLine::Usage();
    for (const char* option :
         {"--server URL", "--offline", "--demo", "--help", "--version", "DC_SERVER_URL"}) {
        // Printing the option tells which one the usage text lacks, since the loop shares one
        // check.
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
    EXPECT_EQ(CommandLine::VersionLine(), std::string("dots-and-castles ") + DC_VERSION + "\n");
}

}  // namespace
