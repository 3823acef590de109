/*
 * Appends nodes to flat arrays and builds a readable view of one on request. Adding a node raises
 * Version without calling Changed, so an added node reaches the OnChanged handler with the next
 * FullExpand, Select or Clear.
 */
#include "TreeView.h"

#include <algorithm>
#include <stdexcept>

namespace ui {

// Text and Children point into the shared storage, so adding nodes or clearing the tree can leave
// them dangling.
TTreeView::TNode TTreeView::Node(int index) const {
    const TRecord& r = Nodes[static_cast<size_t>(index)];
    // A text starts where the previous node's ends: with ends 2 and 5, node 1 takes 3 bytes from
    // offset 2.
    const uint32_t start = index == 0 ? 0 : Nodes[static_cast<size_t>(index) - 1].TextEnd;
    TNode node;
    node.Text = std::string_view(Texts).substr(start, r.TextEnd - start);
    node.Parent = r.Parent;
    if (r.Parent == None) {
        node.Row = static_cast<int>(std::find(Roots.begin(), Roots.end(), index) - Roots.begin());
    } else {
        const TRecord& parent = Nodes[static_cast<size_t>(r.Parent)];
        // Siblings have consecutive indexes, so with first child 4, node 6 is in row 2.
        node.Row = index - Children[static_cast<size_t>(parent.FirstChild)];
    }
    node.Expanded = (r.CountAndFlags & kExpanded) != 0;
    node.Chained = (r.CountAndFlags & kChained) != 0;
    node.Children = std::span<const int>(Children.data() + r.FirstChild, static_cast<size_t>(r.ChildCount()));
    return node;
}

int TTreeView::AddTopLevel(std::string_view text) {
    const int index = Count();
    Texts += text;
    Nodes.push_back({None, 0, static_cast<uint32_t>(Texts.size()), 0});
    Roots.push_back(index);
    ++Version;
    return index;
}

int TTreeView::AddChild(int parent, std::string_view text, bool chained) {
    const int index = Count();
    TRecord& p = Nodes[static_cast<size_t>(parent)];
    if (p.ChildCount() == 0) {
        p.FirstChild = static_cast<int32_t>(Children.size());
    } else if (p.FirstChild + p.ChildCount() != static_cast<int32_t>(Children.size()) ||
               Children.back() != index - 1) {
        throw std::logic_error("a node's children are added one after another");
    }
    // Count before the push_back into Nodes, which may reallocate and invalidate p.
    ++p.CountAndFlags;
    Children.push_back(index);
    Texts += text;
    Nodes.push_back({parent, 0, static_cast<uint32_t>(Texts.size()), chained ? static_cast<uint32_t>(kChained) : 0u});
    ++Version;
    return index;
}

void TTreeView::FullExpand(int node) {
    // An explicit stack keeps long chains from exhausting the call stack.
    std::vector<int> stack{node};
    while (!stack.empty()) {
        const int n = stack.back();
        stack.pop_back();
        TRecord& r = Nodes[static_cast<size_t>(n)];
        r.CountAndFlags |= kExpanded;
        for (int32_t c = r.FirstChild; c < r.FirstChild + r.ChildCount(); ++c) stack.push_back(Children[static_cast<size_t>(c)]);
    }
    ++Version;
    Changed();
}

void TTreeView::Select(int node) {
    // Version stays as it is, so the tree's binder moves the current row without refreshing the
    // rows.
    Selected = node;
    Changed();
}

void TTreeView::Reserve(size_t nodes) {
    Nodes.reserve(nodes);
    Children.reserve(nodes);
}

void TTreeView::Clear() {
    Nodes.clear();
    Children.clear();
    Texts.clear();
    Roots.clear();
    MadeBy.clear();
    MadeBefore = -1;
    Selected = None;
    ++Version;
    Changed();
}

}  // namespace ui
