// The hash of the compiler's own tables (identifier names, repeated
// operations): XXH3 with a seed drawn at random once for each process, so
// that no source can be written to make many keys collide and a table
// slow. Every table takes its slot from the low bits, which XXH3 mixes as
// well as the high ones. Results never depend on the hash, only the
// tables' speed does: what the compiler writes comes from the order of the
// source and of the identifier table's trees.
#pragma once

#include <cstddef>
#include <cstdint>

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace seeded {

// Drawn at the first use.
uint64_t Seed();

inline uint64_t Hash(const void* data, size_t size) {
    static const uint64_t seed = Seed();
    return XXH3_64bits_withSeed(data, size, seed);
}

}  // namespace seeded
