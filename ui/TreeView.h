// Model of a read-only tree view. Nodes live in one vector and are named
// by their index; the children of a node are kept in order, so a front
// end can find the n-th child of any node directly.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Control.h"

namespace ui {

class TTreeView : public TControl {
public:
    TControlKind Kind() const override { return TControlKind::TreeView; }
    static constexpr int None = -1;

    // A node as the view shows it. Made from compact records: a syntax
    // tree of a long program has millions of nodes, which with a string
    // and a vector each would cost many times the tree itself.
    struct TNode {
        std::string_view Text;
        int Parent = None;
        int Row = 0;  // place among the parent's children
        bool Expanded = false;
        // Made by the same rule as its parent: a link of a chain (a list
        // of statements), which a view may show at its parent's depth.
        bool Chained = false;
        std::span<const int> Children;
    };

    int Indent = 19;
    uint64_t Version = 0;  // grows when nodes or their expansion change
    bool ReadOnly = true;
    int Selected = None;

    int Count() const { return static_cast<int>(Nodes.size()); }
    TNode Node(int index) const;
    const std::vector<int>& TopLevel() const { return Roots; }

    int AddTopLevel(std::string_view text);
    // The children of a node are added one after another, with no node
    // added between them (a node's children are kept side by side); a
    // child added otherwise throws std::logic_error.
    int AddChild(int parent, std::string_view text, bool chained = false);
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
    void Reserve(size_t nodes);

private:
    enum : uint32_t { kExpanded = 1u << 30, kChained = 1u << 31, kCountMask = kExpanded - 1 };
    // 16 bytes. A node's place among its parent's children is where it
    // stands after the first of them, which were added one after another.
    struct TRecord {
        int32_t Parent;
        int32_t FirstChild;  // into Children
        uint32_t TextEnd;    // in Texts, past the node's text
        uint32_t CountAndFlags;  // the children, and kExpanded and kChained
        int32_t ChildCount() const { return static_cast<int32_t>(CountAndFlags & kCountMask); }
    };
    static_assert(sizeof(TRecord) == 16);
    std::vector<TRecord> Nodes;
    std::vector<int> Children;  // every node's children side by side
    std::string Texts;          // every node's text, one after another
    std::vector<int> Roots;
};

}  // namespace ui
