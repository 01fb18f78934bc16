// The game's databases for one run of the application: opened at start-up, closed at quit.
#pragma once

#include <memory>
#include <string>

#include "data/DBManager.h"
#include "data/ORMLayer.h"

class GameDatabase {
public:
    // Opens both files (copying the working database on first run) and creates the ORMLayer, which
    // becomes ORMLayer::instance. Throws DatabaseUnavailable with a message for the player; the reason
    // is also in the debug log, and a damaged working file is kept.
    static std::unique_ptr<GameDatabase> open(const std::string& shippedPath, const std::string& dataFolder);
    // open() with the shipped file in the asset folder and the player's data folder.
    static std::unique_ptr<GameDatabase> openForGame();

    explicit GameDatabase(std::unique_ptr<DBManager> dbManager);
    // Ends the ORMLayer, then closes both files.
    ~GameDatabase();

    DBManager& dbManager() { return *dbManager_; }
    ORMLayer& orm() { return *orm_; }

private:
    std::unique_ptr<DBManager> dbManager_;
    std::unique_ptr<ORMLayer> orm_;
};
