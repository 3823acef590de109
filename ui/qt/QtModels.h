// Qt's item model over the grid model, so the view draws rows on demand
// however many there are.
#pragma once

#include <QAbstractTableModel>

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
    void Refresh() {
        beginResetModel();
        endResetModel();
    }

private:
    ui::TStringGrid& Grid;
};

}  // namespace qtui
