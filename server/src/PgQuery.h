// The small pieces every PostgreSQL statement of the account server goes through: a result freed on
// every path out, one statement with $n parameters, a transaction rolled back unless committed.
#pragma once

#include <libpq-fe.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Storage.h"

namespace dcserver::pg {

// A query result, cleared on every path out.
class Result {
public:
    explicit Result(PGresult* result) : result_(result) {}
    ~Result() { PQclear(result_); }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    int rows() const { return PQntuples(result_); }
    std::string text(int row, int column) const {
        return std::string(PQgetvalue(result_, row, column),
                           static_cast<size_t>(PQgetlength(result_, row, column)));
    }
    int64_t integer(int row, int column) const { return std::stoll(text(row, column)); }
    // Rows an INSERT, UPDATE or DELETE changed.
    int affected() const { return std::atoi(PQcmdTuples(result_)); }

private:
    PGresult* result_;
};

inline std::unique_ptr<Result> run(PGconn* conn, const char* sql,
                                   const std::vector<std::string>& params = {}) {
    std::vector<const char*> values;
    for (const auto& p : params)
        values.push_back(p.c_str());
    PGresult* result = params.empty() ? PQexec(conn, sql)
                                      : PQexecParams(conn, sql, static_cast<int>(values.size()), nullptr,
                                                     values.data(), nullptr, nullptr, 0);
    ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        std::string message = PQerrorMessage(conn);
        PQclear(result);
        throw StorageError("PostgreSQL: " + message);
    }
    return std::make_unique<Result>(result);
}

// Rolls back unless committed.
class Transaction {
public:
    explicit Transaction(PGconn* conn) : conn_(conn) { run(conn_, "BEGIN"); }
    ~Transaction() {
        if (!done_)
            PQclear(PQexec(conn_, "ROLLBACK"));
    }
    // A commit whose answer was lost with the connection may have been stored or not: that is said as
    // such, never as "nothing changed".
    void commit() {
        done_ = true;
        try {
            run(conn_, "COMMIT");
        } catch (const StorageError& e) {
            if (PQstatus(conn_) != CONNECTION_OK)
                throw CommitOutcomeUnknown(e.what());
            throw;
        }
    }

private:
    PGconn* conn_;
    bool done_ = false;
};

}  // namespace dcserver::pg
