/*
 * Presents a string grid to Qt's views, reading the cells on each request and keeping no copy of
 * them. Model rows count from the first data row and grid rows from the header, so each index is
 * shifted by FixedRows on its way to the grid. Texts become Qt strings on the way out and
 * Windows-1251 on the way back. Copying and CSV saving both draw on Rows, which works in grid
 * rows.
 */
#include "QtModels.h"

#include <QColor>
#include <algorithm>
#include <cstdint>

#include "common/TextExport.h"
#include "Cp1251.h"
#include "FileWriter.h"
#include "NotMade.h"
#include "ScreenText.h"

namespace qtui {

int TGridModel::rowCount(const QModelIndex& parent) const {
    // A table has no child rows, hence 0 under a valid parent. The max keeps a grid with fewer
    // rows than its header from giving a negative count.
    return parent.isValid() ? 0 : std::max(0, Grid.RowCount() - Grid.FixedRows);
}

int TGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Grid.ColCount();
}

QVariant TGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    // With one fixed row, view row 0 is grid row 1.
    const int row = index.row() + Grid.FixedRows;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return FromWin(Grid.Cell(index.column(), row));
    case Qt::BackgroundRole:
        if (Grid.Marked(index.column(), row)) return QColor(255, 205, 205);
        return {};
    case Qt::ForegroundRole:
        if (!Grid.RowMade(row)) return NotMadeColor();
        return {};
    default: return {};
    }
}

Qt::ItemFlags TGridModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && Grid.Editable(index.column(), index.row() + Grid.FixedRows)) f |= Qt::ItemIsEditable;
    return f;
}

bool TGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || !OnEdit) return false;
    const int col = index.column(), row = index.row() + Grid.FixedRows;
    std::string text = rtl::Utf8ToCp1251(value.toString().toStdString());
    // True is returned before OnEdit has run, and nothing here writes to the grid: the new text
    // shows only once the handler stores it. The values are captured by copy because the index may
    // be stale by then.
    QMetaObject::invokeMethod(
        this, [this, col, row, text = std::move(text)] { OnEdit(col, row, text); }, Qt::QueuedConnection);
    return true;
}

QVariant TGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || Grid.FixedRows == 0) return {};
    return FromWin(Grid.Cell(section, 0));
}

TTextRows TGridModel::Rows(const QModelIndexList& cells) const {
    int top = 0, bottom = Grid.RowCount() - 1, left = 0, right = Grid.ColCount() - 1;
    if (!cells.isEmpty()) {
        // Inverted bounds let the first cell set all four. The result is the full rectangle: with
        // one fixed row, cells at row 2, column 1 and row 5, column 3 give grid rows 3 to 6 and
        // columns 1 to 3, unselected cells included.
        top = left = INT32_MAX;
        bottom = right = -1;
        for (const QModelIndex& c : cells) {
            top = std::min(top, c.row() + Grid.FixedRows);
            bottom = std::max(bottom, c.row() + Grid.FixedRows);
            left = std::min(left, c.column());
            right = std::max(right, c.column());
        }
    }
    TTextRows rows;
    for (int row = top; row <= bottom; ++row) {
        rows.emplace_back();
        for (int col = left; col <= right; ++col) rows.back().push_back(Grid.Cell(col, row));
    }
    return rows;
}

QString TGridModel::Tsv(const QModelIndexList& cells) const { return QString::fromStdString(CopiedText(Rows(cells))); }

void TGridModel::SaveCsv(const std::string& fileName) const {
    rtl::TFileWriter file(fileName);
    file.Write(SavedCsv(Rows({})));
    // Commit comes last, so an exception while the text is built or written skips it.
    file.Commit();
}

}  // namespace qtui
