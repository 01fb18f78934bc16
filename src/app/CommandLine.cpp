// Reading the game's command line and the texts of --help and --version.
#include "app/CommandLine.h"

#include <string_view>

#include "platform/net/Reachability.h"

// Walks the arguments once, left to right, past the program name. A problem is noted and the loop
// goes on, so later options still count; when an option with a value is repeated, the last value
// wins.
CommandLine CommandLine::Parse(int argc, const char* const* argv) {
    CommandLine line;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            line.help = true;
        } else if (arg == "--version") {
            line.version = true;
        } else if (arg == eng::Reachability::kOfflineFlag) {
            line.offline = true;
        } else if (arg == "--demo") {
            line.demo = true;
        } else if (arg == "--server") {
            if (i + 1 < argc) {
                // The ++i steps over the value, so the loop does not read it again as an option.
                // Whatever follows is taken as it stands: "--server --demo" makes "--demo" the
                // address and leaves the demo off.
                line.server = argv[++i];
            } else {
                line.errors.push_back("--server needs the address of an account server");
            }
        } else if (arg == "--join") {
            if (i + 1 < argc) {
                line.join = argv[++i];
            } else {
                line.errors.push_back("--join needs a room code");
            }
        } else if (arg == "--web-page") {
            if (i + 1 < argc) {
                line.webPage = argv[++i];
            } else {
                line.errors.push_back("--web-page needs the address of the web edition's page");
            }
        } else if (arg.rfind("--join=", 0) == 0) {
            // rfind from position 0 matches only at the start of the argument, and 7 is the length
            // of "--join=". "--join=ABCD" gives "ABCD"; "--join=" gives an empty code and no
            // error.
            line.join = std::string(arg.substr(7));
        } else if (arg.rfind("--server=", 0) == 0) {
            line.server = std::string(arg.substr(9));
        } else {
            // Bare words without dashes end up here too.
            line.errors.push_back("unknown option '" + std::string(arg) + "'");
        }
    }
    return line;
}

// The options listed here are written by hand, apart from the comparisons in Parse, so a change to
// one needs the same change in the other.
std::string CommandLine::Usage() {
    return "Usage: dots-and-castles [OPTION]...\n"
           "Dots & Castles: Dots and Boxes whose closed boxes become soldiers that storm the enemy castle.\n"
           "\n"
           "Options:\n"
           "  --server URL   the account server for names and the leaderboard (an http or https\n"
           "                 address; wins over DC_SERVER_URL)\n"
           "  --offline      play without the network for the whole run\n"
           "  --demo         watch the computer play itself (a tap or key returns to the menu)\n"
           "  --join CODE    open \"Play a friend\" with a friend's room code filled in\n"
           "  --web-page URL the web edition's page, for the link to a friend's room\n"
           "  -h, --help     print this text and exit\n"
           "      --version  print the game's version and exit\n"
           "\n"
           "Environment:\n"
           "  DC_SERVER_URL  the account server when --server is not given\n"
           "  DC_WEB_PAGE    the web edition's page when --web-page is not given\n"
           "\n"
           "The save, the settings and log.txt are kept in the player's data folder\n"
           "(on Linux ~/.local/share/dots-and-castles, or under XDG_DATA_HOME).\n";
}

std::string CommandLine::VersionLine() {
    // Starting from a std::string makes the + signs join text; two plain character arrays cannot
    // be added.
    return std::string("dots-and-castles ") + DC_VERSION + "\n";
}
