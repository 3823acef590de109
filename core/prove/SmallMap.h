// The values a symbolic run holds since its last join (variables, triad
// results, temporaries), by a 32-bit key. A run is copied at every branch
// and emptied at every join, so it is mostly a few entries: they sit in
// one vector, copied in one piece and searched from the end. Past
// kIndexFrom entries (a long stretch without a join) an index by key is
// kept beside them, so that a lookup stays constant.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "prove/Terms.h"

class TSmallMap {
public:
    static constexpr size_t kIndexFrom = 24;

    const TTerm* Find(int32_t key) const {
        if (!Index.empty()) {
            const auto it = Index.find(key);
            return it == Index.end() ? nullptr : &Items[it->second].second;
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
        if (Items.size() == kIndexFrom)
            for (size_t i = 0; i < Items.size(); ++i) Index.emplace(Items[i].first, static_cast<uint32_t>(i));
        else if (Items.size() > kIndexFrom)
            Index.emplace(key, static_cast<uint32_t>(Items.size() - 1));
    }
    void Clear() {
        Items.clear();
        Index.clear();
    }
    // Every entry, in the order they were first set.
    const std::vector<std::pair<int32_t, TTerm>>& Entries() const { return Items; }

private:
    std::vector<std::pair<int32_t, TTerm>> Items;
    std::unordered_map<int32_t, uint32_t> Index;
};
