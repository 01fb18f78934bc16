// Any bytes as the player's save file, opened by the game's start-up code: it opens, or it is refused
// with the player's error (and then kept byte for byte); reading the profile from a file that opened
// fails only with the game's data errors. Never a crash or another exception.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "data/DBManager.h"
#include "data/DataOutOfRange.h"
#include "data/DatabaseUnavailable.h"
#include "data/GameDatabase.h"
#include "data/SqlError.h"
#include "platform/core/Log.h"

namespace fs = std::filesystem;

namespace {

const std::string& folder() {
    static const std::string path = [] {
        eng::Log::setEchoToStderr(false);
        const fs::path p = fs::temp_directory_path() / ("dc-fuzz-db-" + std::to_string(getpid()));
        fs::create_directories(p);
        return p.string();
    }();
    return path;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string working = folder() + "/" + DBManager::kWorkingFileName;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        std::error_code ignored;
        fs::remove(working + suffix, ignored);
    }
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::ofstream(working, std::ios::binary) << bytes;
    try {
        auto database = GameDatabase::open(DC_SHIPPED_DB, folder());
        try {
            ORMLayer& orm = database->orm();
            orm.GetProfile(true);
            orm.GetUserCastle();
            orm.getArmys();
            orm.GetRandomBotInfo();
        } catch (const DataOutOfRange&) {
        } catch (const SqlError&) {
        }
    } catch (const DatabaseUnavailable&) {
        if (readAll(working) != bytes) {
            std::abort();  // a refused save must be kept as it was
        }
    }
    return 0;
}
