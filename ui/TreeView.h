// Model of a read-only tree view. Nodes live in one vector and are named
// by their index; the children of a node are kept in order, so a front
// end can find the n-th child of any node directly.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Control.h"

namespace ui {

class TTreeView : public TControl {
public:
    TControlKind Kind() const override { return TControlKind::TreeView; }
    static constexpr int None = -1;

    struct TNode {
        std::string Text;
        int Parent = None;
        int Row = 0;  // place among the parent's children
        bool Expanded = false;
        // Made by the same rule as its parent: a link of a chain (a list
        // of statements), which a view may show at its parent's depth.
        bool Chained = false;
        std::vector<int> Children;
    };

    int Indent = 19;
    uint64_t Version = 0;  // grows when nodes or their expansion change
    bool ReadOnly = true;
    int Selected = None;

    int Count() const { return static_cast<int>(Nodes.size()); }
    const TNode& Node(int index) const { return Nodes[index]; }
    const std::vector<int>& TopLevel() const { return Roots; }

    int AddTopLevel(std::string text);
    int AddChild(int parent, std::string text, bool chained = false);
    // Expands the node and every node below it.
    void FullExpand(int node);
    void Select(int node);
    // The user chose a node.
    std::function<void(int node)> OnClick;
    void Click(int node) {
        if (OnClick) OnClick(node);
    }
    // While a step is shown, the nodes made so far: a node is made when its
    // MadeBy (by node; none for a node made first) is below MadeBefore; the
    // rest are drawn as not made yet. MadeBefore -1: every node is made.
    std::vector<int32_t> MadeBy;
    int MadeBefore = -1;
    bool NodeMade(int node) const {
        return MadeBefore < 0 || static_cast<size_t>(node) >= MadeBy.size() || MadeBy[static_cast<size_t>(node)] < MadeBefore;
    }
    void Clear();
    void Reserve(size_t nodes) { Nodes.reserve(nodes); }

private:
    std::vector<TNode> Nodes;
    std::vector<int> Roots;
};

}  // namespace ui
