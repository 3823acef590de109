// The values a symbolic run holds since its last join (variables, triad
// results, temporaries), by a 32-bit key. A run is copied at every branch
// and emptied at every join, so it is mostly a few entries: they sit in
// one vector, copied in one piece and searched from the end. Past
// kIndexFrom entries (a long stretch without a join) an index by key is
// kept beside them, so that a lookup stays constant: an open-addressing
// table of entry numbers, one more vector to copy. The keys are numbers
// the compiler gives in turn (identifier indexes, triad numbers, memory
// slots), which a multiplicative hash spreads evenly whatever the source.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "prove/Terms.h"

class TSmallMap {
public:
    static constexpr size_t kIndexFrom = 24;

    const TTerm* Find(int32_t key) const {
        if (!Index.empty()) {
            const size_t mask = Index.size() - 1;
            for (size_t i = Slot(key); Index[i] != 0; i = (i + 1) & mask)
                if (Items[Index[i] - 1].first == key) return &Items[Index[i] - 1].second;
            return nullptr;
        }
        for (auto it = Items.rbegin(); it != Items.rend(); ++it)
            if (it->first == key) return &it->second;
        return nullptr;
    }
    void Set(int32_t key, TTerm value) {
        if (const TTerm* found = Find(key)) {
            *const_cast<TTerm*>(found) = value;
            return;
        }
        Items.emplace_back(key, value);
        if (Items.size() < kIndexFrom) return;
        if (Items.size() * 2 > Index.size()) Reindex();
        else Place(Items.size() - 1);
    }
    void Clear() {
        Items.clear();
        Index.clear();
    }
    // Every entry, in the order they were first set.
    const std::vector<std::pair<int32_t, TTerm>>& Entries() const { return Items; }

private:
    // The top bits of the key times 2^64 over the golden ratio.
    size_t Slot(int32_t key) const {
        return static_cast<size_t>((static_cast<uint32_t>(key) * 0x9E3779B97F4A7C15ull) >> Shift);
    }
    void Place(size_t item) {
        const size_t mask = Index.size() - 1;
        size_t i = Slot(Items[item].first);
        while (Index[i] != 0) i = (i + 1) & mask;
        Index[i] = static_cast<uint32_t>(item + 1);
    }
    void Reindex() {
        size_t size = 64;
        Shift = 58;
        while (size < Items.size() * 4) size *= 2, --Shift;
        Index.assign(size, 0);
        for (size_t item = 0; item < Items.size(); ++item) Place(item);
    }

    std::vector<std::pair<int32_t, TTerm>> Items;
    std::vector<uint32_t> Index;  // an entry's number plus one, 0 free; at most half full
    int Shift = 58;               // 64 less the bits of Index's size
};
