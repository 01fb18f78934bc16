// One transaction on a connection (RAII): every write inside it is stored by commit(), or none is.
#pragma once

class SqlConnection;

// Begins at construction (throws SqlError when SQLite refuses, e.g. the file is locked). Without a
// commit() the destructor rolls back; a rollback is skipped when SQLite has already ended the
// transaction itself after a full disk or an I/O error, so the first error is the one reported.
class SqlTransaction {
public:
    explicit SqlTransaction(SqlConnection& connection);
    ~SqlTransaction();
    SqlTransaction(const SqlTransaction&) = delete;
    SqlTransaction& operator=(const SqlTransaction&) = delete;

    // Stores every write of the transaction. Throws SqlError (the transaction is then rolled back).
    void commit();

private:
    void rollbackIfOpen() noexcept;

    SqlConnection& connection_;
    bool open_ = true;
};
