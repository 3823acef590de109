// Tables kept as data, one row for each value of an enumeration, every row
// naming the value it is for: the rows are checked at compile time to
// stand in the order of the values and to be as many.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "Cp1251.h"

// Whether row i of rows has the key first + i, for every row, and there
// are count rows.
template <class TRow, size_t N, class TKey>
constexpr bool KeyedInOrder(const TRow (&rows)[N], TKey TRow::*key, size_t count, size_t first = 0) {
    if (N != count) return false;
    for (size_t i = 0; i < N; ++i)
        if (static_cast<size_t>(rows[i].*key) != first + i) return false;
    return true;
}

// Whether every row of a character table has the length given: a square
// matrix has as many columns as rows.
template <size_t N>
constexpr bool RowsOfLength(const char* const (&rows)[N], size_t length) {
    for (const char* row : rows)
        if (std::string_view(row).size() != length) return false;
    return true;
}

// The texts and the names of a lexeme kind table (rows with Text, and Name
// in UTF-8), ready to hand out: the names in Windows-1251.
template <size_t N>
struct TKindTexts {
    std::array<std::string, N> Text, Name;
    template <class TRow>
    explicit TKindTexts(const TRow (&rows)[N]) {
        for (size_t i = 0; i < N; ++i) {
            Text[i] = rows[i].Text;
            Name[i] = rtl::Utf8ToCp1251(rows[i].Name);
        }
    }
};
