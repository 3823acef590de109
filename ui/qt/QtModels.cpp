#include "QtModels.h"

#include "ScreenText.h"

namespace qtui {

int TGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : std::max(0, Grid.RowCount() - Grid.FixedRows);
}

int TGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Grid.ColCount();
}

QVariant TGridModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    return FromWin(Grid.Cell(index.column(), index.row() + Grid.FixedRows));
}

QVariant TGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || Grid.FixedRows == 0) return {};
    return FromWin(Grid.Cell(section, 0));
}

}  // namespace qtui
