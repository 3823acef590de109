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

// Every node by its name, in an open table kept at most half full, with a
// hash no source can make collide. A slot holds the node's index plus one
// (0 for a free slot) and the low half of the name's hash, which places it
// when the table grows and tells most other names apart without reading
// their nodes: 8 bytes a slot where a pointer and the whole hash took 16,
// in a table that may take a million names.
class TNameIndex {
public:
    TVarInfo* Find(std::string_view name, uint64_t hash) const {
        if (Slots.empty()) return nullptr;
        const size_t mask = Slots.size() - 1;
        const uint32_t low = static_cast<uint32_t>(hash);
        for (size_t at = low & mask;; at = (at + 1) & mask) {
            const TSlot& slot = Slots[at];
            if (slot.Node == 0) return nullptr;
            if (slot.Hash == low) {
                TVarInfo* node = TIdentNodes::Of(static_cast<int32_t>(slot.Node - 1));
                if (node->Name == name) return node;
            }
        }
    }
    // Room for one more node, so that Add cannot fail.
    void MakeRoom() {
        if (2 * (Count + 1) > Slots.size()) Grow();
    }
    // The node has its index in the table.
    void Add(const TVarInfo* node, uint64_t hash) {
        Place({static_cast<uint32_t>(node->Index) + 1, static_cast<uint32_t>(hash)});
        ++Count;
    }
    void Clear() {
        Slots.clear();
        Count = 0;
    }

    static uint64_t Hash(std::string_view name) { return seeded::Hash(name.data(), name.size()); }

private:
    struct TSlot {
        uint32_t Node;
        uint32_t Hash;
    };
    void Place(const TSlot& entry) {
        const size_t mask = Slots.size() - 1;
        size_t at = entry.Hash & mask;
        while (Slots[at].Node) at = (at + 1) & mask;
        Slots[at] = entry;
    }
    // Every entry is placed anew, since a wider mask can change its slot; the stored hashes spare
    // reading the names again.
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
    // The indices of the nodes that gained an info since the last reset
    // (may repeat).
    std::vector<int32_t> WithInfo;
    // Whether Lookup and the buckets' orders hold every node
    // (LetGoOfIdentIndexes).
    bool Indexed = true;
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
    // "abc" gives 97 + 98 - 96 = 99, so 195. Two low bytes can make v negative, and the remainder
    // with it; the last line then lifts the result to 96.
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
    t.Indexed = true;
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
    t.Indexed = true;
}

void LetGoOfIdentIndexes() {
    TIdentTable& t = Table();
    t.Lookup = {};
    for (TBucket& b : t.Buckets) b.Order = {};
    t.Indexed = false;
}

namespace {

// The index of names and the buckets' orders made again from the nodes.
void IndexAgain(TIdentTable& t) {
    t.Lookup.Clear();
    for (TBucket& b : t.Buckets) b.Order.Clear();
    for (size_t k = 0; k < TIdentNodes::Count(); ++k) {
        TVarInfo* node = TIdentNodes::Of(static_cast<int32_t>(k));
        t.Lookup.MakeRoom();
        t.Lookup.Add(node, TNameIndex::Hash(node->Name));
    }
    std::vector<TVarInfo*> stack;
    for (TBucket& b : t.Buckets) {
        // In order: each name after those below it on the left.
        for (TVarInfo* node = b.Root.get(); node || !stack.empty();) {
            if (node) {
                stack.push_back(node);
                node = node->Left.get();
                continue;
            }
            node = stack.back();
            stack.pop_back();
            b.Order.Add(node);
            node = node->Right.get();
        }
    }
    t.Indexed = true;
}

}  // namespace

struct TSavedIdentTable::TState {
    TIdentTable Table;
    std::vector<TVarInfo*> Nodes;
};

TSavedIdentTable::TSavedIdentTable() : State(std::make_unique<TState>()) {}

TSavedIdentTable::~TSavedIdentTable() {
    // Freed as FreeIdentTable frees the table in use.
    SwapIdentTable(*this);
    FreeIdentTable();
    // Brings back the table that was in use, which would otherwise be destroyed with State.
    SwapIdentTable(*this);
}

void SwapIdentTable(TSavedIdentTable& saved) {
    std::swap(TheTable, saved.State->Table);
    std::swap(TIdentNodes::Nodes, saved.State->Nodes);
}

void ResetIdentInfo(std::vector<std::unique_ptr<TAddVarInfo>>* spare) {
    TIdentTable& t = Table();
    for (const int32_t index : t.WithInfo) {
        TVarInfo* node = TIdentNodes::Of(index);
        if (spare && node->Info)
            spare->push_back(std::move(node->Info));
        else
            node->Info.reset();
    }
    // Between the passes its room goes too; within one, at every jump
    // target, it is kept.
    if (spare)
        t.WithInfo.clear();
    else
        std::vector<int32_t>().swap(t.WithInfo);
}

void NoteIdentInfo(TVarInfo* node) {
    // A node outside the table is no table operation's business.
    if (node->Index >= 0) Table().WithInfo.push_back(node->Index);
}

TVarInfo* AddIdent(std::string_view name) {
    TIdentTable& t = Table();
    const uint64_t hash = TNameIndex::Hash(name);
    if (!t.Indexed) IndexAgain(t);
    if (TVarInfo* known = t.Lookup.Find(name, hash)) return known;

    TBucket& b = t.Buckets[IdentHash(name) - IdentHashMin];
    auto added = std::make_unique<TVarInfo>(name);
    TVarInfo* const node = added.get();
    // The order and the index of names find the node by its index.
    node->Index = static_cast<int32_t>(TIdentNodes::Nodes.size());
    TIdentNodes::Nodes.push_back(node);
    try {
        t.Lookup.MakeRoom();
        const TNameOrder::TNeighbours around = b.Order.Add(node);
        t.Lookup.Add(node, hash);
        std::unique_ptr<TVarInfo>& slot = !b.Root ? b.Root
                                          : (around.Before && !around.Before->Right) ? around.Before->Right
                                                                                     : around.After->Left;
        assert(!slot && "the in-order neighbour must have a free child");
        slot = std::move(added);
    } catch (...) {
        TIdentNodes::Nodes.pop_back();
        throw;
    }
    return node;
}

std::string JoinIdentNames(std::string_view Separator, std::string_view Skip1,
                           std::string_view Skip2) {
    std::string result;
    for (const TBucket& b : Table().Buckets) {
        if (!b.Root) continue;
        std::string part = b.Root->CollectNames(Separator, Skip1, Skip2);
        // A bucket holding only skipped names adds no separator.
        if (part.empty()) continue;
        if (!result.empty()) result += Separator;
        result += part;
    }
    return result;
}

void ForEachIdent(const std::function<void(const TVarInfo&)>& visit) {
    for (const TBucket& b : Table().Buckets)
        if (b.Root) b.Root->ForEachPreOrder(visit);
}

TVarInfo* IdentTableRoot(int bucket) { return Table().Buckets[bucket].Root.get(); }
