/*
 * Keeps the program's identifiers in one process-wide table. Binary trees, one per hash bucket,
 * own the nodes, while each bucket's map and the table-wide lookup only point at them. AddIdent
 * fills all three together, so they must also be emptied together.
 */
#include "FncTree.h"

#include <array>
#include <cassert>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

struct TBucket {
    std::unique_ptr<TVarInfo> Root;
    // Names of the tree in order; keys view the nodes' own names.
    std::map<std::string_view, TVarInfo*> Order;
};

struct TIdentTable {
    std::array<TBucket, IdentBucketCount> Buckets;
    std::unordered_map<std::string_view, TVarInfo*> Lookup;
    // Nodes that gained an info since the last reset (may repeat).
    std::vector<TVarInfo*> WithInfo;
};

TIdentTable& Table() {
    static TIdentTable table;
    return table;
}

}  // namespace

int IdentHash(std::string_view name) {
    assert(!name.empty() && "identifier names are never empty");
    const int n = static_cast<int>(name.size());
    const int c1 = static_cast<unsigned char>(name[0]);
    // The middle character, or the left of the two middle ones when the length is even. For "abc"
    // the sum is 97 + 98 - 96 = 99, and the result 99 + 96 = 195.
    const int cm = static_cast<unsigned char>(name[(n + 1) / 2 - 1]);
    const int v = c1 + cm - 96;
    const int h = v % 149 + 96;
    // The remainder keeps the sign of v, so low character codes can fall below the range: "$" has
    // v = -24 and would give 72.
    return h < 96 ? 96 : h;
}

void InitIdentTable() {
    TIdentTable& t = Table();
    for (TBucket& b : t.Buckets) {
        b.Root.reset();  // normally empty already: the table was freed or never filled
        b.Order.clear();
    }
    t.Lookup.clear();
    t.WithInfo.clear();
}

void FreeIdentTable() {
    TIdentTable& t = Table();
    t.Lookup.clear();
    t.WithInfo.clear();
    for (TBucket& b : t.Buckets) {
        b.Order.clear();
        b.Root.reset();
    }
}

void ResetIdentInfo() {
    TIdentTable& t = Table();
    for (TVarInfo* node : t.WithInfo) node->Info.reset();
    t.WithInfo.clear();
}

void NoteIdentInfo(TVarInfo* node) { Table().WithInfo.push_back(node); }

TVarInfo* AddIdent(std::string_view name) {
    TIdentTable& t = Table();
    if (auto it = t.Lookup.find(name); it != t.Lookup.end()) return it->second;

    TBucket& b = t.Buckets[IdentHash(name) - IdentHashMin];
    TVarInfo* node;
    if (!b.Root) {
        b.Root = std::make_unique<TVarInfo>(name);
        node = b.Root.get();
    } else {
        auto next = b.Order.lower_bound(name);
        TVarInfo* succ = next == b.Order.end() ? nullptr : next->second;
        TVarInfo* pred = next == b.Order.begin() ? nullptr : std::prev(next)->second;
        // This is where a descent from the root would end: right of the predecessor or, if that
        // child is taken, left of the successor, then the leftmost node of that right subtree.
        // With no predecessor there must be a successor, since the tree has a root.
        std::unique_ptr<TVarInfo>& slot = (pred && !pred->Right) ? pred->Right : succ->Left;
        assert(!slot && "the in-order neighbour must have a free child");
        slot = std::make_unique<TVarInfo>(name);
        node = slot.get();
    }
    // The keys must view the node's own name, because the caller's characters may not outlive the
    // call.
    b.Order.emplace(node->Name, node);
    t.Lookup.emplace(node->Name, node);
    return node;
}

std::string JoinIdentNames(std::string_view Separator, std::string_view Skip1,
                           std::string_view Skip2) {
    std::string result;
    for (const TBucket& b : Table().Buckets) {
        if (!b.Root) continue;
        std::string part = b.Root->CollectNames(Separator, Skip1, Skip2);
        // A bucket that yields no names must not add a separator, or two would stand in a row.
        if (part.empty()) continue;
        if (!result.empty()) result += Separator;
        result += part;
    }
    return result;
}

TVarInfo* IdentTableRoot(int bucket) { return Table().Buckets[bucket].Root.get(); }
