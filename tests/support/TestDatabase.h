// A real working database for tests: the shipped file copied into the harness's temporary data folder,
// opened the way the game opens it, with a second connection to look at the stored rows directly.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "data/DBManager.h"
#include "data/ORMLayer.h"
#include "data/SqlConnection.h"

namespace dc::test {

class TestDatabase {
public:
    // Needs a HeadlessHarness (or another data folder set in eng::Paths) to exist first.
    TestDatabase();
    ~TestDatabase();

    static std::string shippedPath();
    const std::string& workingPath() const { return workingPath_; }

    DBManager& dbManager() { return *dbManager_; }
    ORMLayer& orm() { return *orm_; }
    // A separate connection to the working file, for arranging and asserting stored values.
    SqlConnection& peek() { return *peek_; }

    // The single value of a query on the working file, read through the separate connection.
    std::int64_t value(const std::string& sql);
    std::string text(const std::string& sql);
    void exec(const std::string& sql) { peek_->execute(sql); }

    // Closes and opens the game's connections again, as a restart of the game does.
    void reopen();

private:
    std::string workingPath_;
    std::unique_ptr<DBManager> dbManager_;
    std::unique_ptr<ORMLayer> orm_;
    std::unique_ptr<SqlConnection> peek_;
};

}  // namespace dc::test
