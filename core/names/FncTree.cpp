#include "names/FncTree.h"

#include "common/SeededHash.h"
#include "names/NameOrder.h"

#include <array>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Every node by its name, in an open table (a free slot holds no node),
// kept at most half full, with a hash no source can make collide.
class TNameIndex {
public:
    TVarInfo* Find(std::string_view name, uint64_t hash) const {
        if (Slots.empty()) return nullptr;
        const size_t mask = Slots.size() - 1;
        for (size_t at = hash & mask;; at = (at + 1) & mask) {
            const TSlot& slot = Slots[at];
            if (!slot.Node) return nullptr;
            if (slot.Hash == hash && slot.Node->Name == name) return slot.Node;
        }
    }
    void Add(TVarInfo* node, uint64_t hash) {
        if (2 * (Count + 1) > Slots.size()) Grow();
        Place({hash, node});
        ++Count;
    }
    void Clear() {
        Slots.clear();
        Count = 0;
    }

    static uint64_t Hash(std::string_view name) { return seeded::Hash(name.data(), name.size()); }

private:
    struct TSlot {
        uint64_t Hash;
        TVarInfo* Node;
    };
    void Place(const TSlot& entry) {
        const size_t mask = Slots.size() - 1;
        size_t at = entry.Hash & mask;
        while (Slots[at].Node) at = (at + 1) & mask;
        Slots[at] = entry;
    }
    void Grow() {
        std::vector<TSlot> old(Slots.empty() ? 256 : 2 * Slots.size());
        old.swap(Slots);
        for (const TSlot& entry : old)
            if (entry.Node) Place(entry);
    }

    std::vector<TSlot> Slots;
    size_t Count = 0;
};

struct TBucket {
    std::unique_ptr<TVarInfo> Root;
    // The nodes of the tree in the order of their names.
    TNameOrder Order;
};

struct TIdentTable {
    std::array<TBucket, IdentBucketCount> Buckets;
    TNameIndex Lookup;
    // Nodes that gained an info since the last reset (may repeat).
    std::vector<TVarInfo*> WithInfo;
};

TIdentTable TheTable;
TIdentTable& Table() { return TheTable; }

}  // namespace


int IdentHash(std::string_view name) {
    assert(!name.empty() && "identifier names are never empty");
    const int n = static_cast<int>(name.size());
    const int c1 = static_cast<unsigned char>(name[0]);
    const int cm = static_cast<unsigned char>(name[(n + 1) / 2 - 1]);
    const int v = c1 + cm - 96;
    const int h = v % 149 + 96;
    return h < 96 ? 96 : h;
}

void InitIdentTable() {
    TIdentTable& t = Table();
    for (TBucket& b : t.Buckets) {
        b.Root.reset();  // normally empty already: the table was freed or never filled
        b.Order.Clear();
    }
    t.Lookup.Clear();
    TIdentNodes::Nodes.clear();
    t.WithInfo.clear();
}

void FreeIdentTable() {
    TIdentTable& t = Table();
    t.Lookup.Clear();
    TIdentNodes::Nodes.clear();
    t.WithInfo.clear();
    for (TBucket& b : t.Buckets) {
        b.Order.Clear();
        b.Root.reset();
    }
}

struct TSavedIdentTable::TState {
    TIdentTable Table;
    std::vector<TVarInfo*> Nodes;
};

TSavedIdentTable::TSavedIdentTable() : State(std::make_unique<TState>()) {}

TSavedIdentTable::~TSavedIdentTable() {
    // Freed as FreeIdentTable frees the table in use.
    SwapIdentTable(*this);
    FreeIdentTable();
    SwapIdentTable(*this);
}

void SwapIdentTable(TSavedIdentTable& saved) {
    std::swap(TheTable, saved.State->Table);
    std::swap(TIdentNodes::Nodes, saved.State->Nodes);
}

void ResetIdentInfo(std::vector<std::unique_ptr<TAddVarInfo>>* spare) {
    TIdentTable& t = Table();
    for (TVarInfo* node : t.WithInfo) {
        if (spare && node->Info)
            spare->push_back(std::move(node->Info));
        else
            node->Info.reset();
    }
    t.WithInfo.clear();
}

void NoteIdentInfo(TVarInfo* node) { Table().WithInfo.push_back(node); }

TVarInfo* AddIdent(std::string_view name) {
    TIdentTable& t = Table();
    const uint64_t hash = TNameIndex::Hash(name);
    if (TVarInfo* known = t.Lookup.Find(name, hash)) return known;

    TBucket& b = t.Buckets[IdentHash(name) - IdentHashMin];
    TVarInfo* node;
    if (!b.Root) {
        b.Root = std::make_unique<TVarInfo>(name);
        node = b.Root.get();
        b.Order.Add(node);
    } else {
        auto added = std::make_unique<TVarInfo>(name);
        node = added.get();
        const TNameOrder::TNeighbours around = b.Order.Add(node);
        std::unique_ptr<TVarInfo>& slot =
            (around.Before && !around.Before->Right) ? around.Before->Right : around.After->Left;
        assert(!slot && "the in-order neighbour must have a free child");
        slot = std::move(added);
    }
    t.Lookup.Add(node, hash);
    node->Index = static_cast<int32_t>(TIdentNodes::Nodes.size());
    TIdentNodes::Nodes.push_back(node);
    return node;
}

std::string JoinIdentNames(std::string_view Separator, std::string_view Skip1,
                           std::string_view Skip2) {
    std::string result;
    for (const TBucket& b : Table().Buckets) {
        if (!b.Root) continue;
        std::string part = b.Root->CollectNames(Separator, Skip1, Skip2);
        if (part.empty()) continue;
        if (!result.empty()) result += Separator;
        result += part;
    }
    return result;
}

TVarInfo* IdentTableRoot(int bucket) { return Table().Buckets[bucket].Root.get(); }
