// The values a symbolic run holds since its last join (variables, triad
// results, temporaries), by a 32-bit key. A run is copied at every branch
// and emptied at every join, so it is mostly a few entries: they sit in
// one vector, copied in one piece and searched from the end. Past
// kIndexFrom entries (a long stretch without a join) an index by key is
// kept beside them, so that a lookup stays constant. The keys are numbers
// the compiler gives in turn (identifier indexes, triad numbers, memory
// slots), which a multiplicative hash spreads evenly whatever the source.
// While every key was set in increasing order (a triad list's results:
// its triads run in turn between two joins) no index is kept at all: an
// entry stands at most as far from the end as its key from the last key,
// so a lookup goes straight to it where the keys have no gaps and looks
// through the few entries between otherwise.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "common/OpenIndex.h"
#include "prove/Terms.h"

class TSmallMap {
public:
    static constexpr size_t kIndexFrom = 24;

    const TTerm* Find(int32_t key) const {
        if (Increasing && Items.size() >= kIndexFrom) {
            if (key > Items.back().first) return nullptr;
            const uint64_t behind = static_cast<uint64_t>(static_cast<int64_t>(Items.back().first) - key);
            auto it = Items.end() - 1 - static_cast<std::ptrdiff_t>(std::min<uint64_t>(behind, Items.size() - 1));
            if (it->first != key)
                it = std::lower_bound(it, Items.end(), key, [](const auto& item, int32_t k) { return item.first < k; });
            return it != Items.end() && it->first == key ? &it->second : nullptr;
        }
        if (!Index.Empty()) {
            const int64_t at = Index.Find(Hash(key), [&](uint32_t k) { return Items[k].first == key; });
            return at < 0 ? nullptr : &Items[static_cast<size_t>(at)].second;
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
        const bool indexed = !Increasing && Items.size() >= kIndexFrom;
        Increasing = Increasing && (Items.empty() || key > Items.back().first);
        Items.emplace_back(key, value);
        if (Increasing || Items.size() < kIndexFrom) return;
        const auto hashOf = [this](uint32_t k) { return Hash(Items[k].first); };
        // The entries so far, the first time; the new one after.
        for (auto k = static_cast<uint32_t>(indexed ? Items.size() - 1 : 0); k < Items.size(); ++k)
            Index.Add(hashOf(k), k, hashOf);
    }
    void Clear() {
        Items.clear();
        Index.Clear();
        Increasing = true;
    }
    // Every entry, in the order they were first set.
    const std::vector<std::pair<int32_t, TTerm>>& Entries() const { return Items; }

private:
    static uint64_t Hash(int32_t key) {
        const uint64_t h = static_cast<uint32_t>(key) * 0x9E3779B97F4A7C15ull;
        return h ^ (h >> 32);
    }

    std::vector<std::pair<int32_t, TTerm>> Items;
    TOpenIndex Index;
    bool Increasing = true;  // every key set greater than the one before
};
