#include "names/TblElem.h"

#include <vector>

#include "names/FncTree.h"

TVarInfo::~TVarInfo() {
    // Detach the subtrees and free them node by node; each node freed here
    // has no children left, so no destructor ever recurses.
    std::vector<std::unique_ptr<TVarInfo>> stack;
    if (Left) stack.push_back(std::move(Left));
    if (Right) stack.push_back(std::move(Right));
    while (!stack.empty()) {
        std::unique_ptr<TVarInfo> node = std::move(stack.back());
        stack.pop_back();
        if (node->Left) stack.push_back(std::move(node->Left));
        if (node->Right) stack.push_back(std::move(node->Right));
    }
}

void TVarInfo::SetIdentInfo(std::unique_ptr<TAddVarInfo> info) {
    bool had = Info != nullptr;
    Info = std::move(info);
    if (!had && Info) NoteIdentInfo(this);
}

void TVarInfo::ResetSubtreeInfo() {
    // Post-order: left subtree, right subtree, then the node itself.
    struct Frame {
        TVarInfo* Node;
        bool Expanded;
    };
    std::vector<Frame> stack{{this, false}};
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.Expanded) {
            top.Node->Info.reset();
            stack.pop_back();
            continue;
        }
        top.Expanded = true;
        TVarInfo* node = top.Node;
        if (node->Right) stack.push_back({node->Right.get(), false});
        if (node->Left) stack.push_back({node->Left.get(), false});
    }
}

TVarInfo* TVarInfo::FindOrInsert(std::string_view name) {
    TVarInfo* node = this;
    for (;;) {
        int cmp = CompareNames(name, node->Name);
        if (cmp == 0) return node;
        std::unique_ptr<TVarInfo>& next = cmp < 0 ? node->Left : node->Right;
        if (!next) {
            next = std::make_unique<TVarInfo>(name);
            return next.get();
        }
        node = next.get();
    }
}

std::string TVarInfo::CollectNames(std::string_view Separator, std::string_view Skip1,
                                   std::string_view Skip2) const {
    // Appending each name in pre-order with a separator only between
    // non-empty parts gives the same text as joining the collected parts of
    // node, left and right in turn.
    std::string result;
    ForEachPreOrder([&](const TVarInfo& node) {
        if (node.Name == Skip1 || node.Name == Skip2) return;
        if (!result.empty()) result += Separator;
        result += node.Name;
    });
    return result;
}

int CompareNames(std::string_view a, std::string_view b) {
    int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}
