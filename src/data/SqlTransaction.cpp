// One transaction on a connection: commit or roll back.
#include "data/SqlTransaction.h"

#include <sqlite3.h>

#include "data/SqlConnection.h"
#include "data/SqlError.h"
#include "platform/core/Log.h"

SqlTransaction::SqlTransaction(SqlConnection& connection) : connection_(connection) {
    // IMMEDIATE takes the write lock now: a busy file fails here, before anything has been read for it.
    connection_.cached("BEGIN IMMEDIATE").run();
}

SqlTransaction::~SqlTransaction() {
    rollbackIfOpen();
}

void SqlTransaction::commit() {
    try {
        connection_.cached("COMMIT").run();
    } catch (...) {
        rollbackIfOpen();
        throw;
    }
    open_ = false;
}

void SqlTransaction::rollbackIfOpen() noexcept {
    if (!open_) {
        return;
    }
    open_ = false;
    if (sqlite3_get_autocommit(connection_.handle())) {
        return;  // SQLite ended it already
    }
    try {
        connection_.cached("ROLLBACK").run();
    } catch (const SqlError& error) {
        eng::Log::error("Rolling back a transaction failed: ", error.what());
    }
}
