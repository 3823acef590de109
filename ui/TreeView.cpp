/*
 * Nodes are only appended and linked by index, so an index holds until Clear; adding raises
 * Version without calling Changed().
 */
#include "TreeView.h"

namespace ui {

int TTreeView::AddTopLevel(std::string text) {
    const int index = Count();
    Nodes.push_back({std::move(text), None, static_cast<int>(Roots.size()), false, false, {}});
    Roots.push_back(index);
    ++Version;
    return index;
}

int TTreeView::AddChild(int parent, std::string text, bool chained) {
    const int index = Count();
    const int row = static_cast<int>(Nodes[parent].Children.size());
    Nodes.push_back({std::move(text), parent, row, false, chained, {}});
    // The parent is looked up again, since push_back may have moved the nodes.
    Nodes[parent].Children.push_back(index);
    ++Version;
    return index;
}

void TTreeView::FullExpand(int node) {
    // An explicit stack instead of recursion: a long chain cannot exhaust the call stack.
    std::vector<int> stack{node};
    while (!stack.empty()) {
        const int n = stack.back();
        stack.pop_back();
        Nodes[n].Expanded = true;
        for (int child : Nodes[n].Children) stack.push_back(child);
    }
    ++Version;
    Changed();
}

void TTreeView::Select(int node) {
    Selected = node;
    Changed();
}

void TTreeView::Clear() {
    Nodes.clear();
    Roots.clear();
    // Kept entries would apply to new nodes that reuse the indexes.
    MadeBy.clear();
    MadeBefore = -1;
    Selected = None;
    ++Version;
    Changed();
}

}  // namespace ui
