// One row of the DBINFO table: a content version; status 1 marks the current one: the column table.
#include "data/DBInfo.h"

#include "data/RecordColumns.h"

std::span<const ColumnField<DBInfo>> DBInfo::columns() {
    static const ColumnField<DBInfo> table[] = {
        column<&DBInfo::id>("id"),
        column<&DBInfo::version>("version"),
        column<&DBInfo::comment>("comment"),
        column<&DBInfo::status>("status"),
    };
    return table;
}
