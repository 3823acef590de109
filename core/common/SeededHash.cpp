/*
 * Joins two draws of the system's random source into one 64-bit seed.
 */
#include "common/SeededHash.h"

#include <random>

namespace seeded {

uint64_t Seed() {
    std::random_device random;
    return (static_cast<uint64_t>(random()) << 32) ^ random();
}

}  // namespace seeded
