// Records every statement a SQLite connection runs, with its bound values written in (expanded SQL).
#pragma once

#include <string>
#include <vector>

class SqlConnection;

namespace dc::test {

class StatementTrace {
public:
    explicit StatementTrace(SqlConnection& connection);
    ~StatementTrace();
    StatementTrace(const StatementTrace&) = delete;
    StatementTrace& operator=(const StatementTrace&) = delete;

    const std::vector<std::string>& statements() const { return statements_; }
    void clear() { statements_.clear(); }

private:
    static int onTrace(unsigned type, void* self, void* statement, void* unused);

    SqlConnection& connection_;
    std::vector<std::string> statements_;
};

}  // namespace dc::test
