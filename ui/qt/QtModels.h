// Qt's item models over the grid and tree models, so the views draw rows
// on demand however many there are.
#pragma once

#include <QAbstractItemModel>
#include <QAbstractTableModel>

#include "StringGrid.h"
#include "TreeView.h"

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
    void Refresh() {
        beginResetModel();
        endResetModel();
    }

private:
    ui::TStringGrid& Grid;
};

class TTreeModel : public QAbstractItemModel {
public:
    explicit TTreeModel(ui::TTreeView& tree, QObject* parent = nullptr)
        : QAbstractItemModel(parent), Tree(tree) {}
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override { return parent.column() > 0 ? 0 : 1; }
    QVariant data(const QModelIndex& index, int role) const override;
    QModelIndex IndexOf(int node) const;
    void Refresh() {
        beginResetModel();
        endResetModel();
    }

private:
    ui::TTreeView& Tree;
};

}  // namespace qtui
