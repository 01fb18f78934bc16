// The game's command line: what the player (or a tester) asked for before anything starts.
#pragma once

#include <string>
#include <vector>

struct CommandLine {
    bool help = false;
    bool version = false;
    bool offline = false;             // --offline: the network stays off for the whole run
    bool demo = false;                // --demo: the computer plays itself instead of the menu
    std::string webPage;              // --web-page URL: the web edition's page, for a room's link
    std::string join;                 // --join CODE: a friend's room to join from the main menu
    std::string server;               // --server URL (or --server=URL); empty: DC_SERVER_URL or the default
    std::vector<std::string> errors;  // unknown options, a --server without its address

    // Reads argv[1..argc). Never throws; what it does not understand goes to `errors`.
    static CommandLine Parse(int argc, const char* const* argv);

    // The text of --help: every option, the environment variable and where the save lives.
    static std::string Usage();
    // "dots-and-castles 1.0.0".
    static std::string VersionLine();
};
