// Records every statement a SQLite connection runs, with its bound values written in.
#include "support/StatementTrace.h"

#include <sqlite3.h>

#include "data/SqlConnection.h"

namespace dc::test {

StatementTrace::StatementTrace(SqlConnection& connection) : connection_(connection) {
    sqlite3_trace_v2(connection_.handle(), SQLITE_TRACE_STMT, &StatementTrace::onTrace, this);
}

StatementTrace::~StatementTrace() {
    if (connection_.isOpen()) {
        sqlite3_trace_v2(connection_.handle(), 0, nullptr, nullptr);
    }
}

int StatementTrace::onTrace(unsigned, void* self, void* statement, void*) {
    char* expanded = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement));
    static_cast<StatementTrace*>(self)->statements_.push_back(expanded ? expanded : "");
    sqlite3_free(expanded);
    return 0;
}

}  // namespace dc::test
