/*
 * Draws and scrolls a list by arithmetic on one row height, with the vertical bar's value serving
 * as the number of the top row. updateGeometries sets the bars' ranges from the row count and the
 * size of the first row; hit testing, painting, selection and cursor moves then read the bar back
 * to turn points into rows and rows into rectangles. A change of rows in the model therefore has
 * to reach updateGeometries before those positions can be relied on. Apart from the bars, the only
 * state kept here is the row under the mouse.
 */
#include "RowList.h"

#include <QHoverEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace qtui {

// The scroll modes match how the bars are read: TopRow takes the vertical value as a row number,
// RowRect the horizontal one as pixels.
TRowList::TRowList(QWidget* parent) : QAbstractItemView(parent) {
    setSelectionMode(SingleSelection);
    setVerticalScrollMode(ScrollPerItem);
    setHorizontalScrollMode(ScrollPerPixel);
}

void TRowList::setModel(QAbstractItemModel* model) {
    QAbstractItemView::setModel(model);
    if (!model) return;
    // The bars' ranges follow the rows at once, a hidden list's too (a view
    // lays its items out later, and only once it shows): the bars then
    // stand ready when the list first shows, as Qt shows and hides them a
    // turn of the event loop after their ranges change.
    connect(model, &QAbstractItemModel::modelReset, this, [this] { updateGeometries(); });
    connect(model, &QAbstractItemModel::layoutChanged, this, [this] { updateGeometries(); });
    connect(model, &QAbstractItemModel::rowsInserted, this, [this] { updateGeometries(); });
    connect(model, &QAbstractItemModel::rowsRemoved, this, [this] { updateGeometries(); });
}

// Zero without a model, which is what lets callers that stop on an empty list use model()
// unchecked afterwards.
int TRowList::RowCount() const { return model() ? model()->rowCount(rootIndex()) : 0; }

int TRowList::TopRow() const { return verticalScrollBar()->value(); }

// A row cut off at the bottom is not counted: 105 pixels at 20 a row give 5. The minimum of one
// keeps paging moving in a very low viewport.
int TRowList::RowsShown() const { return std::max(viewport()->height() / RowHeight(), 1); }

QSize TRowList::RowSize() const {
    // With no first row to measure, the font gives a usable height, and the zero width leaves the
    // horizontal bar nothing to scroll.
    if (RowCount() == 0) return {0, fontMetrics().height()};
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QModelIndex first = model()->index(0, 0, rootIndex());
    return itemDelegateForIndex(first)->sizeHint(option, first);
}

// With rows of 20, y = -1 and y = -20 both give the row before the top one and y = -21 the one
// before that; plain division would round -1 to 0 and hit the top row itself.
int TRowList::RowAtY(int y) const {
    const int height = RowHeight();
    // Rounded down, above the viewport too.
    return TopRow() + (y >= 0 ? y / height : -((height - 1 - y) / height));
}

// The caller passes the size so that a loop over rows asks the delegate for it once. With row 5 on
// top and a height of 20, row 7 starts at y = 40.
QRect TRowList::RowRect(int row, QSize size) const {
    const int height = HeightOf(size);
    return {-horizontalOffset(), (row - TopRow()) * height, std::max(size.width(), viewport()->width()), height};
}

QRect TRowList::visualRect(const QModelIndex& index) const {
    if (!index.isValid() || index.parent() != rootIndex() || index.column() != 0) return {};
    return RowRect(index.row(), RowSize());
}

QModelIndex TRowList::indexAt(const QPoint& point) const {
    const int row = RowAtY(point.y());
    if (row < 0 || row >= RowCount()) return {};
    return model()->index(row, 0, rootIndex());
}

void TRowList::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (!index.isValid() || index.parent() != rootIndex()) return;
    // The bar's range must be that of the rows there are now.
    executeDelayedItemsLayout();
    const int row = index.row(), top = TopRow(), shown = RowsShown();
    int next = top;
    switch (hint) {
    case PositionAtTop: next = row; break;
    case PositionAtBottom: next = row - shown + 1; break;
    case PositionAtCenter: next = row - shown / 2; break;
    case EnsureVisible:
        // Moves no further than needed: with top 10 and 5 rows shown, row 17 gives 13, so rows 13
        // to 17 are seen.
        if (row < top) next = row;
        else if (row >= top + shown) next = row - shown + 1;
        break;
    }
    // The bar clamps the value to its range, so a target before the first row or past the last
    // page needs no check above.
    verticalScrollBar()->setValue(next);
}

QModelIndex TRowList::moveCursor(CursorAction action, Qt::KeyboardModifiers) {
    const int count = RowCount();
    if (count == 0) return {};
    const QModelIndex current = currentIndex();
    // With no current row, -1 makes a step down land on row 0; the clamp at the end holds every
    // move within the list.
    int row = current.isValid() ? current.row() : -1;
    switch (action) {
    case MoveUp:
    case MovePrevious: row = row < 0 ? 0 : row - 1; break;
    case MoveDown:
    case MoveNext: row += 1; break;
    case MovePageUp: row -= RowsShown(); break;
    case MovePageDown: row = std::max(row, 0) + RowsShown(); break;
    case MoveHome: row = 0; break;
    case MoveEnd: row = count - 1; break;
    case MoveLeft:
    case MoveRight:
        // One column of rows: sideways is the text's scrolling.
        horizontalScrollBar()->triggerAction(action == MoveLeft ? QAbstractSlider::SliderSingleStepSub
                                                                : QAbstractSlider::SliderSingleStepAdd);
        return current;
    }
    return model()->index(std::clamp(row, 0, count - 1), 0, rootIndex());
}

int TRowList::horizontalOffset() const { return horizontalScrollBar()->value(); }

int TRowList::verticalOffset() const { return TopRow() * RowHeight(); }

void TRowList::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
    if (!selectionModel()) return;
    const QRect area = rect.normalized();
    const int first = std::max(RowAtY(area.top()), 0), last = std::min(RowAtY(area.bottom()), RowCount() - 1);
    // A rectangle that touches no row still passes its command on with an empty selection, so a
    // command that clears takes effect.
    if (first > last) {
        selectionModel()->select(QItemSelection(), command);
        return;
    }
    selectionModel()->select(QItemSelection(model()->index(first, 0, rootIndex()), model()->index(last, 0, rootIndex())),
                             command);
}

QRegion TRowList::visualRegionForSelection(const QItemSelection& selection) const {
    // The bottom is one past the rows wholly shown, to take in a row partly visible below them.
    // Clipping to it keeps the region small when the selection spans a long list.
    const int height = RowHeight(), top = TopRow(), bottom = top + RowsShown();
    QRegion region;
    for (const QItemSelectionRange& range : selection) {
        if (range.parent() != rootIndex()) continue;
        const int first = std::max(range.top(), top), last = std::min(range.bottom(), bottom);
        if (first <= last) region += QRect(0, (first - top) * height, viewport()->width(), (last - first + 1) * height);
    }
    return region;
}

// Both RowSize and paintEvent start from this option, so rows are measured with the same settings
// they are drawn with.
void TRowList::initViewItemOption(QStyleOptionViewItem* option) const {
    QAbstractItemView::initViewItemOption(option);
    // As a list view in its list mode.
    if (!iconSize().isValid()) {
        const int size = style()->pixelMetric(QStyle::PM_ListViewIconSize, nullptr, this);
        option->decorationSize = QSize(size, size);
    }
    option->decorationPosition = QStyleOptionViewItem::Left;
}

void TRowList::updateGeometries() {
    const int count = RowCount(), shown = RowsShown();
    verticalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setPageStep(shown);
    // The last value puts the final full page on screen: 100 rows with 5 shown scroll to 95, for
    // rows 95 to 99.
    verticalScrollBar()->setRange(0, std::max(count - shown, 0));
    const int width = viewport()->width();
    horizontalScrollBar()->setSingleStep(std::max(fontMetrics().averageCharWidth() * 2, 1));
    horizontalScrollBar()->setPageStep(std::max(width, 1));
    horizontalScrollBar()->setRange(0, std::max(RowSize().width() - width, 0));
    QAbstractItemView::updateGeometries();
}

// The vertical distance comes in rows, not pixels, so the viewport is redrawn rather than shifted
// by it.
void TRowList::scrollContentsBy(int, int) { viewport()->update(); }

void TRowList::paintEvent(QPaintEvent* event) {
    const int count = RowCount();
    if (count == 0) return;
    QPainter painter(viewport());
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QSize size = RowSize();
    // Only rows that the exposed area touches are drawn, so the cost does not grow with the length
    // of the list.
    const int first = std::max(RowAtY(event->rect().top()), 0), last = std::min(RowAtY(event->rect().bottom()), count - 1);
    const QModelIndex current = currentIndex();
    const bool focus = (hasFocus() || viewport()->hasFocus()) && current.isValid();
    // Each row starts again from this state, or one row's selection or focus would carry over to
    // the next.
    const QStyle::State state = option.state;
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = model()->index(row, 0, rootIndex());
        option.rect = RowRect(row, size);
        option.state = state;
        if (selectionModel() && selectionModel()->isSelected(index)) option.state |= QStyle::State_Selected;
        if (state & QStyle::State_Enabled) {
            const bool enabled = model()->flags(index) & Qt::ItemIsEnabled;
            if (!enabled) option.state &= ~QStyle::State_Enabled;
            option.palette.setCurrentColorGroup(enabled ? QPalette::Normal : QPalette::Disabled);
        }
        if (focus && index == current) option.state |= QStyle::State_HasFocus;
        option.state.setFlag(QStyle::State_MouseOver, row == HoverRow);
        itemDelegateForIndex(index)->paint(&painter, option, index);
    }
}

bool TRowList::viewportEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
    case QEvent::HoverLeave: {
        // Past the last row indexAt gives an invalid index, whose row is -1, the same value as
        // when the mouse leaves.
        const int row = event->type() == QEvent::HoverLeave
                            ? -1
                            : indexAt(static_cast<QHoverEvent*>(event)->position().toPoint()).row();
        // Only the row left and the row entered are redrawn, and nothing while the mouse stays
        // within one row.
        if (row != HoverRow) {
            const QSize size = RowSize();
            if (HoverRow >= 0) viewport()->update(RowRect(HoverRow, size));
            if (row >= 0) viewport()->update(RowRect(row, size));
            HoverRow = row;
        }
        break;
    }
    default: break;
    }
    return QAbstractItemView::viewportEvent(event);
}

}  // namespace qtui
