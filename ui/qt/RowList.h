// A list of rows of one height, one column: where a row stands, which row
// is under a point and how far the list scrolls are worked out from the
// row's height, so the list keeps nothing a row. Qt's own list view keeps
// two integers for every row it lays out, and lays every row out before
// it draws one: for the trace of a long source, millions of rows, that is
// tens of megabytes and a pause at the first showing.
//
// Rows are drawn by the item delegate, as a list view draws them (the
// selection, the current row, the row under the mouse). The vertical bar
// scrolls by rows, the horizontal one by pixels; every row is as wide as
// the delegate's size of the first row, at least as wide as the list.
#pragma once

#include <QAbstractItemView>
#include <algorithm>

namespace qtui {

class TRowList : public QAbstractItemView {
public:
    explicit TRowList(QWidget* parent);

    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;
    // The size of every row: the delegate's size of the first.
    QSize RowSize() const;
    void setModel(QAbstractItemModel* model) override;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex&) const override { return false; }
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void initViewItemOption(QStyleOptionViewItem* option) const override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    int RowCount() const;
    int RowHeight() const { return HeightOf(RowSize()); }
    static int HeightOf(QSize size) { return std::max(size.height(), 1); }
    int TopRow() const;
    // Rows wholly on the screen, at least one.
    int RowsShown() const;
    // The row at a height of the viewport, beyond the last row or -1
    // above the first.
    int RowAtY(int y) const;
    // The rectangle of the row, each row being of size.
    QRect RowRect(int row, QSize size) const;

    int HoverRow = -1;
};

}  // namespace qtui
