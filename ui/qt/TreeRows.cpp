#include "TreeRows.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "ScreenText.h"

namespace qtui {

int TTreeRows::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(Rows.size());
}

QVariant TTreeRows::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(Rows.size())) return {};
    const int node = Rows[index.row()];
    switch (role) {
    case Qt::DisplayRole: return FromWin(Tree.Node(node).Text);
    case DepthRole: return Depth[node];
    case HasChildrenRole: return !Tree.Node(node).Children.empty();
    case OpenRole: return Open[node] != 0;
    default: return {};
    }
}

void TTreeRows::Refresh() {
    const int count = Tree.Count();
    Depth.assign(count, 0);
    Open.assign(count, 0);
    for (int i = 0; i < count; ++i) {
        const int parent = Tree.Node(i).Parent;
        // A parent is always added before its children.
        Depth[i] = parent == ui::TTreeView::None ? 0 : Depth[parent] + 1;
        Open[i] = Tree.Node(i).Expanded;
    }
    Rebuild();
}

void TTreeRows::Rebuild() {
    beginResetModel();
    Rows.clear();
    std::vector<int> stack(Tree.TopLevel().rbegin(), Tree.TopLevel().rend());
    while (!stack.empty()) {
        const int node = stack.back();
        stack.pop_back();
        Rows.push_back(node);
        if (!Open[node]) continue;
        const std::vector<int>& children = Tree.Node(node).Children;
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
    endResetModel();
}

void TTreeRows::Toggle(int row) {
    if (row >= 0 && row < static_cast<int>(Rows.size())) SetOpen(row, !Open[Rows[row]]);
}

void TTreeRows::SetOpen(int row, bool open) {
    if (row < 0 || row >= static_cast<int>(Rows.size())) return;
    const int node = Rows[row];
    if (Tree.Node(node).Children.empty() || (Open[node] != 0) == open) return;
    Open[node] = open;
    Rebuild();
}

int TTreeRows::RowOf(int node) const {
    for (size_t i = 0; i < Rows.size(); ++i)
        if (Rows[i] == node) return static_cast<int>(i);
    return -1;
}

void TTreeRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    const int depth = index.data(TTreeRows::DepthRole).toInt();
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    QStyle* style = item.widget ? item.widget->style() : QApplication::style();
    const QRect branch(option.rect.left() + depth * Indent, option.rect.top(), Indent, option.rect.height());
    if (index.data(TTreeRows::HasChildrenRole).toBool()) {
        QStyleOption sign;
        sign.rect = branch;
        sign.palette = option.palette;
        sign.state = QStyle::State_Children | QStyle::State_Item | QStyle::State_Enabled;
        if (index.data(TTreeRows::OpenRole).toBool()) sign.state |= QStyle::State_Open;
        style->drawPrimitive(QStyle::PE_IndicatorBranch, &sign, painter, item.widget);
    }
    item.rect.setLeft(branch.right() + 1);
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);
}

QSize TTreeRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.rwidth() += (index.data(TTreeRows::DepthRole).toInt() + 1) * Indent;
    return size;
}

TTreeList::TTreeList(ui::TTreeView& tree, QWidget* parent)
    : QListView(parent), Model(new TTreeRows(tree, this)), Indent(tree.Indent) {
    setModel(Model);
    setItemDelegate(new TTreeRowDelegate(Indent, this));
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void TTreeList::mousePressEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid()) {
        const int left = visualRect(index).left() + index.data(TTreeRows::DepthRole).toInt() * Indent;
        const int x = event->position().toPoint().x();
        if (x >= left && x < left + Indent) {
            const int node = Model->NodeAt(index.row());
            Model->Toggle(index.row());
            setCurrentIndex(Model->index(Model->RowOf(node)));
            return;
        }
    }
    QListView::mousePressEvent(event);
}

void TTreeList::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid()) return;
    const int node = Model->NodeAt(index.row());
    Model->Toggle(index.row());
    setCurrentIndex(Model->index(Model->RowOf(node)));
}

void TTreeList::keyPressEvent(QKeyEvent* event) {
    const QModelIndex current = currentIndex();
    if (current.isValid() && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
        const int node = Model->NodeAt(current.row());
        Model->SetOpen(current.row(), event->key() == Qt::Key_Right);
        setCurrentIndex(Model->index(Model->RowOf(node)));
        return;
    }
    QListView::keyPressEvent(event);
}

}  // namespace qtui
