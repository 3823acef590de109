#include "TreeView.h"

#include <stdexcept>

namespace ui {

TTreeView::TNode TTreeView::Node(int index) const {
    const TRecord& r = Nodes[static_cast<size_t>(index)];
    const uint32_t start = index == 0 ? 0 : Nodes[static_cast<size_t>(index) - 1].TextEnd;
    TNode node;
    node.Text = std::string_view(Texts).substr(start, r.TextEnd - start);
    node.Parent = r.Parent;
    node.Row = r.Row;
    node.Expanded = (r.Flags & kExpanded) != 0;
    node.Chained = (r.Flags & kChained) != 0;
    node.Children = std::span<const int>(Children.data() + r.FirstChild, static_cast<size_t>(r.ChildCount));
    return node;
}

int TTreeView::AddTopLevel(std::string_view text) {
    const int index = Count();
    Texts += text;
    Nodes.push_back({None, static_cast<int32_t>(Roots.size()), 0, 0, static_cast<uint32_t>(Texts.size()), 0});
    Roots.push_back(index);
    ++Version;
    return index;
}

int TTreeView::AddChild(int parent, std::string_view text, bool chained) {
    const int index = Count();
    TRecord& p = Nodes[static_cast<size_t>(parent)];
    if (p.ChildCount == 0) {
        p.FirstChild = static_cast<int32_t>(Children.size());
    } else if (p.FirstChild + p.ChildCount != static_cast<int32_t>(Children.size())) {
        throw std::logic_error("a node's children are added one after another");
    }
    const int32_t row = p.ChildCount++;
    Children.push_back(index);
    Texts += text;
    Nodes.push_back({parent, row, 0, 0, static_cast<uint32_t>(Texts.size()), static_cast<uint8_t>(chained ? kChained : 0)});
    ++Version;
    return index;
}

void TTreeView::FullExpand(int node) {
    std::vector<int> stack{node};
    while (!stack.empty()) {
        const int n = stack.back();
        stack.pop_back();
        TRecord& r = Nodes[static_cast<size_t>(n)];
        r.Flags |= kExpanded;
        for (int32_t c = r.FirstChild; c < r.FirstChild + r.ChildCount; ++c) stack.push_back(Children[static_cast<size_t>(c)]);
    }
    ++Version;
    Changed();
}

void TTreeView::Select(int node) {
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
