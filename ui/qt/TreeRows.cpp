/*
 * Flattens a tree into the list of its visible rows and keeps that list in step as nodes open and
 * close. Refresh copies parents and expansion from the tree model into arrays indexed by node, and
 * Rebuild walks them to fill the row vector inside a model reset. The delegate reads depth,
 * children and open state back through the custom roles, while the list view turns clicks and keys
 * into Toggle or SetOpen. A reset makes old row numbers and the current index worthless, so the
 * view notes the node first and finds its row again with RowOf.
 */
#include "TreeRows.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "ContextMenu.h"
#include "NotMade.h"
#include "ScreenText.h"

namespace qtui {

// The model is a flat list, so a valid parent has no rows; the depth exists only as data for the
// delegate.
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
    case Qt::ForegroundRole:
        if (!Tree.NodeMade(node)) return NotMadeColor();
        return {};
    default: return {};
    }
}

// Nodes the user opened or closed are recorded only in Open, so this replaces them with the tree
// model's own expansion. Every node gets a depth, visible or not, which lets Rebuild run alone
// after a single node changes.
void TTreeRows::Refresh() {
    const int count = Tree.Count();
    Depth.assign(count, 0);
    Open.assign(count, 0);
    for (int i = 0; i < count; ++i) {
        const int parent = Tree.Node(i).Parent;
        // A parent is always added before its children.
        // A hidden link's children take its place, one below its parent.
        Depth[i] = parent == ui::TTreeView::None ? 0 : Hidden(parent) ? Depth[parent] : Depth[parent] + 1;
        Open[i] = Tree.Node(i).Expanded;
    }
    Rebuild();
}

void TTreeRows::SetFlatChains(bool flat) {
    FlatChains = flat;
    Refresh();
}

void TTreeRows::Rebuild() {
    beginResetModel();
    Rows.clear();
    MaxDepth = 0;
    LongestNode = -1;
    // Pushed in reverse, so that the first node is popped first and the rows come out in
    // pre-order.
    std::vector<int> stack(Tree.TopLevel().rbegin(), Tree.TopLevel().rend());
    while (!stack.empty()) {
        const int node = stack.back();
        stack.pop_back();
        // A link of a chain shown flat has no row of its own: its children
        // stand in the column of its parent's.
        const bool hidden = Hidden(node);
        if (!hidden) {
            Rows.push_back(node);
            MaxDepth = std::max(MaxDepth, Depth[node]);
            if (LongestNode < 0 || Tree.Node(node).Text.size() > Tree.Node(LongestNode).Text.size()) LongestNode = node;
        }
        // A hidden link has no sign to open it with, so its children are walked even when it is
        // closed.
        if (!Open[node] && !hidden) continue;
        const std::span<const int> children = Tree.Node(node).Children;
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
    endResetModel();
}

void TTreeRows::Toggle(int row) {
    if (row >= 0 && row < static_cast<int>(Rows.size())) SetOpen(row, !Open[Rows[row]]);
}

// A leaf, or a node already in the asked state, returns before Rebuild, so the view keeps its
// current row.
void TTreeRows::SetOpen(int row, bool open) {
    if (row < 0 || row >= static_cast<int>(Rows.size())) return;
    const int node = Rows[row];
    if (Tree.Node(node).Children.empty() || (Open[node] != 0) == open) return;
    Open[node] = open;
    Rebuild();
}

int TTreeRows::RowOf(int node) const {
    // A hidden link shows as the row of the chain it belongs to.
    while (node != ui::TTreeView::None && Hidden(node)) node = Tree.Node(node).Parent;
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
    // The sign takes one Indent-wide column: at depth 2 with an indent of 16 it covers x 32 to 47
    // of the row and the text starts at 48. mousePressEvent repeats this sum for its hit test, so
    // change both together.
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

// Walks the tree itself, not Rows, so closed nodes and hidden links are included. Levels count
// from the chosen row: its grandchildren get 4 blanks wherever it stands.
QString TTreeRows::SubtreeText(int row) const {
    if (row < 0 || row >= static_cast<int>(Rows.size())) return {};
    QString text;
    std::vector<std::pair<int, int>> stack{{Rows[static_cast<size_t>(row)], 0}};
    while (!stack.empty()) {
        const auto [node, level] = stack.back();
        stack.pop_back();
        text += QString(2 * level, ' ') + FromWin(Tree.Node(node).Text) + '\n';
        const std::span<const int> children = Tree.Node(node).Children;
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back({*it, level + 1});
    }
    return text;
}

QString TTreeRows::WidestText() const { return LongestNode < 0 ? QString() : FromWin(Tree.Node(LongestNode).Text); }

QSize TTreeRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // The deepest row and the longest text may belong to different rows, so this is a roomy width:
    // depth 3, indent 16 and a text of 200 pixels give 4 * 16 + 200 + 16 = 280.
    size.setWidth((Rows.WidestDepth() + 1) * Indent + option.fontMetrics.horizontalAdvance(Rows.WidestText()) + 16);
    return size;
}

TTreeList::TTreeList(ui::TTreeView& tree, QWidget* parent)
    : TRowList(parent), Model(new TTreeRows(tree, this)), Indent(tree.Indent) {
    setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        AddCopyEntries(
            menu, this,
            [this] {
                if (currentIndex().isValid()) QApplication::clipboard()->setText(Model->SubtreeText(currentIndex().row()));
            },
            {}, TText::QtCopyBranch);
        QAction* flat = menu.addAction(FromWin(UiText(TText::QtFlatChains)));
        flat->setCheckable(true);
        // Set before the connection is made, so that showing the present state doesn't itself
        // switch the chains.
        flat->setChecked(Model->FlatChains);
        QObject::connect(flat, &QAction::toggled, this, [this](bool on) { SetFlatChains(on); });
        menu.exec(viewport()->mapToGlobal(at));
    });
    setModel(Model);
    setItemDelegate(new TTreeRowDelegate(Indent, *Model, this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void TTreeList::SetFlatChains(bool flat) {
    const int node = currentIndex().isValid() ? Model->NodeAt(currentIndex().row()) : -1;
    Model->SetFlatChains(flat);
    // A link that has just become hidden gives the row of its chain. If Refresh closed a node
    // above it, RowOf gives -1 and the invalid index leaves no current row.
    if (node >= 0) setCurrentIndex(Model->index(Model->RowOf(node)));
}

void TTreeList::mousePressEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid()) {
        const int left = visualRect(index).left() + index.data(TTreeRows::DepthRole).toInt() * Indent;
        const int x = event->position().toPoint().x();
        // A press on the sign column ends here with UserInput still false, so the current row set
        // below doesn't count as the user's choice.
        if (x >= left && x < left + Indent) {
            const int node = Model->NodeAt(index.row());
            Model->Toggle(index.row());
            setCurrentIndex(Model->index(Model->RowOf(node)));
            return;
        }
    }
    UserInput = true;
    TRowList::mousePressEvent(event);
    UserInput = false;
}

// Qt sends the second press of a quick pair here instead of to mousePressEvent, so two fast clicks
// on a sign toggle twice.
void TTreeList::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid()) return;
    const int node = Model->NodeAt(index.row());
    Model->Toggle(index.row());
    setCurrentIndex(Model->index(Model->RowOf(node)));
}

void TTreeList::keyPressEvent(QKeyEvent* event) {
    const QModelIndex current = currentIndex();
    if (event == QKeySequence::Copy && current.isValid()) {
        QApplication::clipboard()->setText(Model->SubtreeText(current.row()));
        return;
    }
    // Left and Right are consumed even when SetOpen changes nothing, as on a leaf.
    if (current.isValid() && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
        const int node = Model->NodeAt(current.row());
        Model->SetOpen(current.row(), event->key() == Qt::Key_Right);
        setCurrentIndex(Model->index(Model->RowOf(node)));
        return;
    }
    UserInput = true;
    TRowList::keyPressEvent(event);
    UserInput = false;
}

}  // namespace qtui
