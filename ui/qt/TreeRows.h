// A tree view drawn as a list of its visible rows. Qt's own tree view lays
// out expanded items recursively, which takes time and stack in
// proportion to the depth, and a syntax tree of a long program is as deep
// as the program is long. Here the visible rows are kept in one vector,
// rebuilt with an explicit stack when a node opens or closes, and a list
// view with rows of one height draws only what is on the screen.
#pragma once

#include <QAbstractListModel>
#include <QStyledItemDelegate>
#include <vector>

#include "RowList.h"
#include "TreeView.h"

namespace qtui {

class TTreeRows : public QAbstractListModel {
public:
    enum TRole { DepthRole = Qt::UserRole, HasChildrenRole, OpenRole };

    explicit TTreeRows(ui::TTreeView& tree, QObject* parent = nullptr)
        : QAbstractListModel(parent), Tree(tree) {}
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Takes the nodes and their expansion from the tree model.
    void Refresh();
    // Shows the links of a chain at their first node's depth, so that a
    // list of statements reads as one column; for display only.
    bool FlatChains = false;
    void SetFlatChains(bool flat);
    // Opens or closes the node shown in the row.
    void Toggle(int row);
    void SetOpen(int row, bool open);
    // The row that shows the node (for a link of a flat chain, the row of
    // its chain), or -1 when it is inside a closed node.
    int RowOf(int node) const;
    int NodeAt(int row) const { return Rows[row]; }
    // The visible row that reaches farthest right: its depth and text
    // (a row is as wide as the widest, so the list scrolls sideways).
    int WidestDepth() const { return MaxDepth; }
    QString WidestText() const;
    // The node of the row and every node below it, two blanks a level.
    QString SubtreeText(int row) const;

private:
    // A link of a chain shown flat has no row of its own.
    bool Hidden(int node) const { return FlatChains && Tree.Node(node).Chained; }
    void Rebuild();

    ui::TTreeView& Tree;
    std::vector<int> Rows;   // nodes of the visible rows, in order
    std::vector<int> Depth;  // by node
    std::vector<char> Open;  // by node
    int MaxDepth = 0;
    int LongestNode = -1;  // the visible node with the longest text
};

// Paints a row: the branch sign of a node with children, then its text,
// indented by its depth.
class TTreeRowDelegate : public QStyledItemDelegate {
public:
    TTreeRowDelegate(int indent, const TTreeRows& rows, QObject* parent)
        : QStyledItemDelegate(parent), Indent(indent), Rows(rows) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Every row as wide as the deepest row plus the longest text.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    int Indent;
    const TTreeRows& Rows;
};

// The list view of a tree: a click on the branch sign, a double click,
// or Left and Right open and close nodes.
class TTreeList : public TRowList {
public:
    TTreeList(ui::TTreeView& tree, QWidget* parent);
    TTreeRows* Rows() const { return Model; }
    // Statement chains in one column, or not; the current node stays so.
    void SetFlatChains(bool flat);
    // Whether a click or a key of the user is being handled: only then is
    // a new current row the user's choice.
    bool UserInput = false;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    TTreeRows* Model;
    int Indent;
};

}  // namespace qtui
