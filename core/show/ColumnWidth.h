// The width a table's column needs for a text, for the tables the windows
// and the page draw (the run page, the grammar page): about 7 pixels a
// character of the windows' 8-point font, and the cell's margins. A guess
// that errs wide; the windows scale it with their zoom.
#pragma once

#include <algorithm>
#include <string_view>

inline int ColumnWidthFor(std::string_view cp1251) { return 7 * static_cast<int>(cp1251.size()) + 12; }

// Widens the column to the text, never narrows it.
inline void WidenFor(int& width, std::string_view cp1251) { width = std::max(width, ColumnWidthFor(cp1251)); }
