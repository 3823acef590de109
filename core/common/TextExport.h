// Rows of a view as the user takes them away, made the same way by the
// window and the web page: copied as tab-separated UTF-8 lines, saved as
// text (Windows-1251 or UTF-8, each line ended by CR LF), or a table saved
// as CSV (UTF-8, CR LF). Cells and lines come in Windows-1251, as the
// views hold them.
#pragma once

#include <string>
#include <vector>

using TTextRows = std::vector<std::vector<std::string>>;

enum class TTextEncoding { Windows1251, Utf8 };

// Each row's cells joined by tabs, each row ended by a line end.
std::string CopiedText(const TTextRows& rows);
std::string SavedLines(const std::vector<std::string>& lines, TTextEncoding encoding);
// A cell with a comma, a quote or a line end is quoted, its quotes doubled.
std::string CsvLine(const std::vector<std::string>& cells);
std::string SavedCsv(const TTextRows& rows);
