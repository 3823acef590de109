// Model of a string grid: a table of texts with fixed header rows. Cells
// are kept column by column, so a grid of a million rows is a few vectors.
#pragma once

#include <string>
#include <vector>

#include "Control.h"

namespace ui {

class TStringGrid : public TControl {
public:
    int FixedRows = 1;
    int FixedCols = 0;
    std::vector<int> ColWidths;
    bool GridLinesVertical = true, GridLinesHorizontal = true;
    bool RangeSelect = true, ColSizing = true, Editing = false;

    int ColCount() const { return static_cast<int>(Columns.size()); }
    int RowCount() const { return Rows; }
    void SetColCount(int count) {
        Columns.resize(count);
        for (auto& c : Columns) c.resize(Rows);
        ColWidths.resize(count, 64);
    }
    // New rows are empty; rows past the count are dropped.
    void SetRowCount(int count) {
        Rows = count;
        for (auto& c : Columns) c.resize(count);
    }
    const std::string& Cell(int col, int row) const { return Columns[col][row]; }
    void SetCell(int col, int row, std::string text) { Columns[col][row] = std::move(text); }
    // The cells of a whole column, to fill it in one go.
    std::vector<std::string>& Column(int col) { return Columns[col]; }

private:
    std::vector<std::vector<std::string>> Columns;
    int Rows = 0;
};

}  // namespace ui
