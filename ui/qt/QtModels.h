// Qt's item model over the grid model, so the view draws rows on demand
// however many there are.
#pragma once

#include <QAbstractTableModel>
#include <functional>
#include <string>

#include "common/TextExport.h"
#include "StringGrid.h"

namespace qtui {

// The fixed rows of the grid are its header; the other rows are data.
class TGridModel : public QAbstractTableModel {
public:
    explicit TGridModel(ui::TStringGrid& grid, QObject* parent = nullptr)
        : QAbstractTableModel(parent), Grid(grid) {}
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // An edit of a cell the grid lets the user edit goes to OnEdit after
    // the editor has closed: the handler may then refill the grid.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    std::function<void(int col, int row, std::string text)> OnEdit;
    // The cells (or, with none given, every row with the header) as text
    // for the clipboard: a TAB between cells, a line a row.
    QString Tsv(const QModelIndexList& cells) const;
    // The rows and columns the cells span (every cell when none).
    TTextRows Rows(const QModelIndexList& cells) const;
    // Every row with the header as CSV in UTF-8; throws rtl::EFileError.
    void SaveCsv(const std::string& fileName) const;
    // The grid's texts changed. Only a new shape resets the model: a reset
    // would drop the user's selection and its anchor (Shift+click) at
    // every link.
    void Refresh() {
        const int rows = rowCount(), cols = columnCount();
        if (rows != ShownRows || cols != ShownCols) {
            beginResetModel();
            ShownRows = rows;
            ShownCols = cols;
            endResetModel();
        } else if (rows > 0 && cols > 0) {
            emit dataChanged(index(0, 0), index(rows - 1, cols - 1));
            emit headerDataChanged(Qt::Horizontal, 0, cols - 1);
        }
    }

private:
    ui::TStringGrid& Grid;
    int ShownRows = -1, ShownCols = -1;
};

}  // namespace qtui
