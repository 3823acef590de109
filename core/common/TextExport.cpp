/*
 * Turns rows of cells into text for the clipboard or a file, holding each result whole in memory.
 * Copied rows end in a bare line feed, saved ones in CR LF. CopiedText and CsvLine convert cell by
 * cell, while SavedLines converts only when UTF-8 is asked for. SavedCsv leaves cells and quoting
 * to CsvLine and adds the line ends.
 */
#include "common/TextExport.h"

#include "Cp1251.h"

std::string CopiedText(const TTextRows& rows) {
    std::string text;
    for (const std::vector<std::string>& row : rows) {
        for (size_t col = 0; col < row.size(); ++col) {
            if (col) text += '\t';
            text += rtl::Cp1251ToUtf8(row[col]);
        }
        text += '\n';
    }
    return text;
}

std::string SavedLines(const std::vector<std::string>& lines, TTextEncoding encoding) {
    std::string text;
    for (const std::string& line : lines) {
        text += encoding == TTextEncoding::Utf8 ? rtl::Cp1251ToUtf8(line) : line;
        text += "\r\n";
    }
    return text;
}

std::string CsvLine(const std::vector<std::string>& cells) {
    std::string line;
    for (size_t col = 0; col < cells.size(); ++col) {
        std::string cell = rtl::Cp1251ToUtf8(cells[col]);
        if (cell.find_first_of(",\"\r\n") != std::string::npos) {
            std::string quoted = "\"";
            // The cell a"b,c becomes "a""b,c" with its outer quotes.
            for (const char c : cell) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
            cell = quoted + "\"";
        }
        line += (col ? "," : "") + cell;
    }
    return line;
}

std::string SavedCsv(const TTextRows& rows) {
    std::string text;
    for (const std::vector<std::string>& row : rows) text += CsvLine(row) + "\r\n";
    return text;
}
