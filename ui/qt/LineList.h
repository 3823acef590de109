// A read-only text view drawn as a list of its lines: the rows on the
// screen are made when they are drawn, so a listing of a million lines
// shows at once. TABs are expanded to stops of four columns.
#pragma once

#include <QAbstractListModel>
#include <QListView>

#include "TextView.h"

namespace qtui {

class TLineRows : public QAbstractListModel {
public:
    explicit TLineRows(ui::TTextView& view, QObject* parent = nullptr)
        : QAbstractListModel(parent), View(view) {}
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    void Refresh() {
        beginResetModel();
        endResetModel();
    }

private:
    ui::TTextView& View;
};

class TLineList : public QListView {
public:
    TLineList(ui::TTextView& view, QWidget* parent);
    TLineRows* Rows() const { return Model; }
    // The whole text, lines joined by "\n", as the screen shows it.
    QString Text() const;

private:
    TLineRows* Model;
};

}  // namespace qtui
