// Builds the column tables of the record types: column<&Army::price>("price") reads that column into
// that member, converting by the member's type (integers, booleans, double, text).
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "data/ColumnField.h"
#include "data/SqlStatement.h"

template <class T>
struct MemberOf;
template <class R, class T>
struct MemberOf<T R::*> {
    using Record = R;
    using Value = T;
};

template <auto Member>
void readColumn(typename MemberOf<decltype(Member)>::Record& record, const SqlStatement& row, int column) {
    using T = typename MemberOf<decltype(Member)>::Value;
    if constexpr (std::is_same_v<T, std::string>) {
        record.*Member = row.textAt(column);
    } else if constexpr (std::is_same_v<T, double>) {
        record.*Member = row.doubleAt(column);
    } else if constexpr (std::is_same_v<T, bool>) {
        record.*Member = row.int64At(column) != 0;
    } else {
        static_assert(std::is_integral_v<T>, "record columns are integers, booleans, double or text");
        record.*Member = static_cast<T>(row.int64At(column));
    }
}

template <auto Member>
constexpr ColumnField<typename MemberOf<decltype(Member)>::Record> column(const char* name) {
    return {name, &readColumn<Member>};
}
