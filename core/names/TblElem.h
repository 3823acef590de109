// Nodes of the identifier table. Each distinct identifier text has one
// TVarInfo; every lexeme, triad operand and generated command that names a
// variable refers to it. A node owns its name, its optional information
// object and its two subtrees. Subtrees are freed with an explicit stack,
// so a tree degraded to a chain of any length is freed safely.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/CellPool.h"

// Additional information an optimisation pass attaches to an identifier.
class TAddVarInfo {
public:
    virtual ~TAddVarInfo() = default;
    virtual void StoreValue(int Selector, int32_t Value) = 0;
    virtual int32_t LoadValue(int Selector) const = 0;
};

class TVarInfo {
public:
    explicit TVarInfo(std::string_view name) : Name(name) {}
    ~TVarInfo();
    TVarInfo(const TVarInfo&) = delete;
    TVarInfo& operator=(const TVarInfo&) = delete;
    // A table holds a node for every name of the source.
    TARVEK_CELLS_FROM_POOL(TVarInfo)

    // The node owns the given info from now on; a previous one is freed.
    void SetIdentInfo(std::unique_ptr<TAddVarInfo> info);
    // Frees the info of every node of this subtree: left, right, then self.
    void ResetSubtreeInfo();
    // Finds the name in this subtree or inserts it where the descent ends.
    TVarInfo* FindOrInsert(std::string_view name);
    // Pre-order list of the subtree's names without the two skipped ones.
    std::string CollectNames(std::string_view Separator, std::string_view Skip1,
                             std::string_view Skip2) const;

    TAddVarInfo* GetInfo() const { return Info.get(); }
    // Every node of this subtree in pre-order: the node, its left subtree,
    // its right subtree.
    template <class TVisit>
    void ForEachPreOrder(const TVisit& visit) const {
        std::vector<const TVarInfo*> stack{this};
        while (!stack.empty()) {
            const TVarInfo* node = stack.back();
            stack.pop_back();
            visit(*node);
            if (node->Right) stack.push_back(node->Right.get());
            if (node->Left) stack.push_back(node->Left.get());
        }
    }

    const std::string Name;
    // The node's number in the identifier table, by which lexemes name it;
    // -1 for a node outside the table.
    int32_t Index = -1;
    std::unique_ptr<TAddVarInfo> Info;
    std::unique_ptr<TVarInfo> Left;
    std::unique_ptr<TVarInfo> Right;
};

// Byte-wise comparison of two names, bytes taken unsigned.
int CompareNames(std::string_view a, std::string_view b);
