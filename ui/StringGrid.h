// Model of a string grid: a table of texts with fixed header rows. Cells
// are kept column by column, so a grid of a million rows is a few vectors;
// or, from a row on, made when they are shown by a source of rows, which
// keeps what it makes them from as compactly as it can.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Control.h"

namespace ui {

class TRowSource {
public:
    virtual ~TRowSource() = default;
    virtual std::string Cell(int col, int row) const = 0;
};

class TStringGrid : public TControl {
public:
    TControlKind Kind() const override { return TControlKind::StringGrid; }
    int FixedRows = 1;
    int FixedCols = 0;
    std::vector<int> ColWidths;
    bool GridLinesVertical = true, GridLinesHorizontal = true;
    bool RangeSelect = true, ColSizing = true, Editing = false;

    int ColCount() const { return static_cast<int>(Columns.size()); }
    int RowCount() const { return Rows; }
    void SetColCount(int count) {
        Columns.resize(count);
        for (auto& c : Columns) c.resize(Kept());
        ColWidths.resize(count, 64);
    }
    // New rows are empty; rows past the count are dropped.
    void SetRowCount(int count) {
        Rows = count;
        for (auto& c : Columns) c.resize(Kept());
    }
    std::string Cell(int col, int row) const {
        return Source && row >= SourceFrom ? Source->Cell(col, row) : Columns[col][row];
    }
    // A cell the source makes stays as the source makes it.
    void SetCell(int col, int row, std::string text) {
        if (!Source || row < SourceFrom) Columns[col][row] = std::move(text);
    }
    // The rows from from on made by source (none: every row kept again,
    // empty).
    void SetRowSource(int from, std::shared_ptr<const TRowSource> source) {
        Source = std::move(source);
        SourceFrom = from;
        SetRowCount(Rows);
    }

    // The rows a link points at, SelectedRow (shown; -1 for none) to
    // SelectedLast, and the user's choice of one.
    int SelectedRow = -1;
    int SelectedLast = -1;
    uint64_t SelectionVersion = 0;
    void SelectRows(int first, int last) {
        SelectedRow = first;
        SelectedLast = first < 0 ? -1 : std::max(first, last);
        ++SelectionVersion;
        Changed();
    }
    void SelectRow(int row) { SelectRows(row, row); }
    std::function<void(int row)> OnRowClick;
    void ClickRow(int row) {
        if (OnRowClick) OnRowClick(row);
    }

    // An action of the cells' context menu, when the grid has one: its
    // caption (asked when the menu opens) and what it does to a cell below
    // the fixed rows and right of the fixed columns.
    std::function<std::string()> CellActionCaption;
    std::function<void(int col, int row)> OnCellAction;
    void CellAction(int col, int row) {
        if (OnCellAction && col >= FixedCols && col < ColCount() && row >= FixedRows && row < RowCount())
            OnCellAction(col, row);
    }

    // While a step is shown, the rows below the fixed ones made so far; the
    // rest are drawn as not made yet. -1: every row is made.
    int MadeRows = -1;
    bool RowMade(int row) const { return MadeRows < 0 || row < FixedRows + MadeRows; }

    // Cells drawn as standing out (a value that differs); a few at a time.
    bool Marked(int col, int row) const { return MarkedCells.count({col, row}) != 0; }
    void SetMarked(int col, int row, bool marked) {
        if (marked) MarkedCells.insert({col, row});
        else MarkedCells.erase({col, row});
    }
    void ClearMarks() { MarkedCells.clear(); }

    // Columns whose cells below the fixed rows the user may edit; each
    // edit goes to OnEditCell, which keeps it or puts the old text back.
    std::vector<int> EditableColumns;
    std::function<void(int col, int row, const std::string& text)> OnEditCell;
    bool Editable(int col, int row) const {
        if (row < FixedRows) return false;
        for (int c : EditableColumns)
            if (c == col) return true;
        return false;
    }
    // An edit by the user: a cell that may not be edited stays as it is.
    void EditCell(int col, int row, const std::string& text) {
        if (!Editable(col, row)) return;
        if (OnEditCell) OnEditCell(col, row, text);
        else SetCell(col, row, text);
        Changed();
    }

private:
    // The rows kept in Columns: those before the source's.
    int Kept() const { return Source ? std::min(Rows, SourceFrom) : Rows; }
    std::vector<std::vector<std::string>> Columns;
    int Rows = 0;
    std::shared_ptr<const TRowSource> Source;
    int SourceFrom = 0;
    std::set<std::pair<int, int>> MarkedCells;
};

}  // namespace ui
