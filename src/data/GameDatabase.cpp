// The game's databases for one run of the application: opened at start-up, closed at quit.
#include "data/GameDatabase.h"

#include "data/DataOutOfRange.h"
#include "data/SqlError.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"

std::unique_ptr<GameDatabase> GameDatabase::open(const std::string& shippedPath,
                                                 const std::string& dataFolder) {
    auto database = std::make_unique<GameDatabase>(DBManager::open(shippedPath, dataFolder));
    const std::string& path = database->dbManager().dynamicDB().path();
    // The version is only reported here; an odd DBINFO row must not keep the game from starting.
    try {
        eng::Log::info("Game database open, content version ", database->dbManager().getDBVersion(), ": ",
                       path);
    } catch (const DataOutOfRange& error) {
        eng::Log::info("Game database open, content version unknown (", error.what(), "): ", path);
    } catch (const SqlError& error) {
        eng::Log::info("Game database open, content version unknown (", error.what(), "): ", path);
    }
    return database;
}

std::unique_ptr<GameDatabase> GameDatabase::openForGame() {
    return open(eng::Paths::asset(std::string("db/") + DBManager::kShippedFileName),
                eng::Paths::dataFolder());
}

GameDatabase::GameDatabase(std::unique_ptr<DBManager> dbManager)
    : dbManager_(std::move(dbManager)), orm_(std::make_unique<ORMLayer>(dbManager_->dynamicDB())) {}

GameDatabase::~GameDatabase() {
    orm_.reset();
    dbManager_->close();
    eng::Log::info("Game database closed");
}
