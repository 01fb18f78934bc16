// Builds the column tables of the record types: column<&Army::price>("price") reads that column into
// that member, converting by the member's type (integers, booleans, double, text).
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

#include "data/ColumnField.h"
#include "data/SqlStatement.h"
#include "platform/core/Log.h"

template <class T>
struct MemberOf;
template <class R, class T>
struct MemberOf<T R::*> {
    using Record = R;
    using Value = T;
};

// A stored integer too wide for its member (a damaged or hand-edited file) is read as the nearest value
// the member holds, with a warning, instead of wrapping round to an unrelated one.
template <class T>
bool fitInteger(std::int64_t stored, T& member, const SqlStatement& row, int column) {
    constexpr std::int64_t lowest = std::numeric_limits<T>::min();
    constexpr std::int64_t highest = std::numeric_limits<T>::max();
    const std::int64_t fitted = stored < lowest ? lowest : stored > highest ? highest : stored;
    member = static_cast<T>(fitted);
    if (fitted == stored) {
        return true;
    }
    eng::Log::warning("data: column ", row.columnName(column), " holds ", stored,
                      ", outside the range of its field; read as ", fitted);
    return false;
}

template <auto Member>
bool readColumn(typename MemberOf<decltype(Member)>::Record& record, const SqlStatement& row, int column) {
    using T = typename MemberOf<decltype(Member)>::Value;
    if constexpr (std::is_same_v<T, std::string>) {
        record.*Member = row.textAt(column);
    } else if constexpr (std::is_same_v<T, double>) {
        record.*Member = row.doubleAt(column);
    } else if constexpr (std::is_same_v<T, bool>) {
        record.*Member = row.int64At(column) != 0;
    } else {
        static_assert(std::is_integral_v<T> && std::is_signed_v<T> && sizeof(T) <= sizeof(std::int64_t),
                      "record columns are signed integers, booleans, double or text");
        return fitInteger(row.int64At(column), record.*Member, row, column);
    }
    return true;
}

template <auto Member>
constexpr ColumnField<typename MemberOf<decltype(Member)>::Record> column(const char* name) {
    return {name, &readColumn<Member>};
}
