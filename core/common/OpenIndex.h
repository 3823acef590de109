// An index by hash over entries its owner keeps in an array of its own,
// numbered from 0 in the order they are added: an open-addressing table of
// entry numbers plus one (0 free), a power of two long and at most half
// full, probed in turn. The owner gives each entry's hash (a seeded one
// where chosen keys could crowd a slot) and says whether an entry is the
// one sought; the index never holds keys, so a copy is one vector.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

class TOpenIndex {
public:
    // The number of the entry same(number) accepts among those with this
    // hash, or -1.
    template <class TSame>
    int64_t Find(uint64_t hash, const TSame& same) const {
        if (Slots.empty()) return -1;
        const size_t mask = Slots.size() - 1;
        for (size_t i = hash & mask; Slots[i] != 0; i = (i + 1) & mask)
            if (same(Slots[i] - 1)) return Slots[i] - 1;
        return -1;
    }
    // Indexes entry number, the next in turn (entries before it are all
    // indexed); hashOf(k) gives entry k's hash when the table grows.
    template <class THashOf>
    void Add(uint64_t hash, uint32_t number, const THashOf& hashOf) {
        if ((static_cast<size_t>(number) + 1) * 2 > Slots.size()) {
            Slots.assign(std::max<size_t>(64, Slots.size() * 2), 0);
            for (uint32_t k = 0; k < number; ++k) Place(hashOf(k), k);
        }
        Place(hash, number);
    }
    void Clear() { Slots.clear(); }
    bool Empty() const { return Slots.empty(); }

private:
    void Place(uint64_t hash, uint32_t number) {
        const size_t mask = Slots.size() - 1;
        size_t i = hash & mask;
        while (Slots[i] != 0) i = (i + 1) & mask;
        Slots[i] = number + 1;
    }

    std::vector<uint32_t> Slots;
};
