// An index by hash over entries its owner keeps in an array of its own,
// numbered from 0 in the order they are added: an open-addressing table of
// entry numbers plus one (0 free), a power of two long and at most half
// full, probed in turn. The owner gives each entry's hash (a seeded one
// where chosen keys could crowd a slot) and says whether an entry is the
// one sought; the index never holds keys, so a copy is one vector.
//
// TTaggedOpenIndex keeps the high half of each entry's hash beside its
// number, twice the memory, so that a probe past another entry does not
// look at it: for an index over entries far apart in memory (names in a
// long text), whose every look would miss the cache.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

template <bool kTagged>
class TOpenIndexOf {
public:
    // The number of the entry same(number) accepts among those with this
    // hash, or -1.
    template <class TSame>
    int64_t Find(uint64_t hash, const TSame& same) const {
        if (Slots.empty()) return -1;
        const size_t mask = Slots.size() - 1;
        for (size_t i = hash & mask; Number(Slots[i]) != 0; i = (i + 1) & mask)
            if (Agrees(Slots[i], hash) && same(Number(Slots[i]) - 1)) return Number(Slots[i]) - 1;
        return -1;
    }
    // Indexes entry number, the next in turn (entries before it are all
    // indexed); hashOf(k) gives entry k's hash when the table grows.
    template <class THashOf>
    void Add(uint64_t hash, uint32_t number, const THashOf& hashOf) {
        if ((static_cast<size_t>(number) + 1) * 2 > Slots.size()) {
            Slots.assign(std::max<size_t>(64, Slots.size() * 2), TSlot{});
            for (uint32_t k = 0; k < number; ++k) Place(hashOf(k), k);
        }
        Place(hash, number);
    }
    // Room for entries with no growth on the way; only while empty.
    void Reserve(size_t entries) {
        size_t size = 64;
        while (size < 2 * entries) size *= 2;
        if (Slots.empty()) Slots.assign(size, TSlot{});
    }
    void Clear() { Slots.clear(); }
    bool Empty() const { return Slots.empty(); }

private:
    struct TTagged {
        uint32_t Number;
        uint32_t Tag;
    };
    using TSlot = std::conditional_t<kTagged, TTagged, uint32_t>;

    static uint32_t Number(const TSlot& slot) {
        if constexpr (kTagged) return slot.Number;
        else return slot;
    }
    static bool Agrees(const TSlot& slot, uint64_t hash) {
        if constexpr (kTagged) return slot.Tag == static_cast<uint32_t>(hash >> 32);
        else {
            (void)slot, (void)hash;
            return true;
        }
    }
    void Place(uint64_t hash, uint32_t number) {
        const size_t mask = Slots.size() - 1;
        size_t i = hash & mask;
        while (Number(Slots[i]) != 0) i = (i + 1) & mask;
        if constexpr (kTagged) Slots[i] = {number + 1, static_cast<uint32_t>(hash >> 32)};
        else Slots[i] = number + 1;
    }

    std::vector<TSlot> Slots;
};

using TOpenIndex = TOpenIndexOf<false>;
using TTaggedOpenIndex = TOpenIndexOf<true>;
