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

QModelIndex TTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0 || row < 0) return {};
    const std::vector<int>& rows = parent.isValid()
                                       ? Tree.Node(static_cast<int>(parent.internalId())).Children
                                       : Tree.TopLevel();
    if (row >= static_cast<int>(rows.size())) return {};
    return createIndex(row, 0, static_cast<quintptr>(rows[row]));
}

QModelIndex TTreeModel::parent(const QModelIndex& index) const {
    if (!index.isValid()) return {};
    const int up = Tree.Node(static_cast<int>(index.internalId())).Parent;
    if (up == ui::TTreeView::None) return {};
    return createIndex(Tree.Node(up).Row, 0, static_cast<quintptr>(up));
}

int TTreeModel::rowCount(const QModelIndex& parent) const {
    if (parent.column() > 0) return 0;
    if (!parent.isValid()) return static_cast<int>(Tree.TopLevel().size());
    return static_cast<int>(Tree.Node(static_cast<int>(parent.internalId())).Children.size());
}

QVariant TTreeModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    return FromWin(Tree.Node(static_cast<int>(index.internalId())).Text);
}

QModelIndex TTreeModel::IndexOf(int node) const {
    if (node == ui::TTreeView::None) return {};
    return createIndex(Tree.Node(node).Row, 0, static_cast<quintptr>(node));
}

}  // namespace qtui
