// A real working database for tests, in the harness's temporary data folder.
#include "support/TestDatabase.h"

#include <stdexcept>

#include "platform/core/Paths.h"

namespace dc::test {

// Opens the game's database in the current data folder and keeps a second connection for looking
// at stored rows. The constructor calls reopen() before it connects peek_, so the working file is
// already there. A later reopen() replaces the manager and the ORM layer but leaves peek_
// connected.
std::string TestDatabase::shippedPath() {
    return std::string(DC_ASSET_DIR) + "/db/" + DBManager::kShippedFileName;
}

TestDatabase::TestDatabase() {
    workingPath_ = eng::Paths::data(DBManager::kWorkingFileName);
    reopen();
    peek_ = std::make_unique<SqlConnection>(workingPath_, SqlConnection::Mode::ReadWrite);
}

TestDatabase::~TestDatabase() {
    // The ORM layer uses the manager's connection, so it has to go first.
    orm_.reset();
    dbManager_.reset();
}

void TestDatabase::reopen() {
    orm_.reset();
    dbManager_.reset();
    dbManager_ = DBManager::open(shippedPath(), eng::Paths::dataFolder());
    orm_ = std::make_unique<ORMLayer>(dbManager_->dynamicDB());
}

std::int64_t TestDatabase::value(const std::string& sql) {
    SqlStatement statement = peek_->prepare(sql);
    // Only the first column of the first row is read; further rows are ignored.
    if (!statement.step()) {
        throw std::runtime_error("no row for " + sql);
    }
    return statement.int64At(0);
}

std::string TestDatabase::text(const std::string& sql) {
    SqlStatement statement = peek_->prepare(sql);
    if (!statement.step()) {
        throw std::runtime_error("no row for " + sql);
    }
    return statement.textAt(0);
}

}  // namespace dc::test
