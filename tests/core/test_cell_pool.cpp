#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "common/CellPool.h"

namespace {

// Polymorphic, as the pooled classes are: deleted through its base, a
// derived object gives its own size back.
struct TCell {
    TARVEK_CELLS_FROM_POOL(TCell)
    explicit TCell(uint64_t v) : A(v), B(~v) {}
    virtual ~TCell() = default;
    uint64_t A, B;
};

// Larger than the cells of its base: taken from the heap.
struct TLargerCell : TCell {
    explicit TLargerCell(uint64_t v) : TCell(v), C(v * 3) {}
    uint64_t C;
};

}  // namespace

// Cells taken and given back in any order, a pool emptied and filled
// again: each living object keeps its own bytes, aligned as its type asks.
TEST(CellPool, EveryLivingObjectKeepsItsOwnCell) {
    std::mt19937 rng(5);
    std::vector<std::unique_ptr<TCell>> alive;
    uint64_t next = 1;
    for (int round = 0; round < 3; ++round) {
        for (int step = 0; step < 60000; ++step) {
            if (!alive.empty() && rng() % 3 == 0) {
                std::swap(alive[rng() % alive.size()], alive.back());
                alive.pop_back();
            } else if (rng() % 50 == 0) {
                alive.push_back(std::make_unique<TLargerCell>(next++));
            } else {
                alive.push_back(std::make_unique<TCell>(next++));
            }
        }
        for (const auto& cell : alive) {
            ASSERT_EQ(cell->B, ~cell->A);
            ASSERT_EQ(reinterpret_cast<uintptr_t>(cell.get()) % alignof(TCell), 0u);
            if (auto* larger = dynamic_cast<TLargerCell*>(cell.get())) {
                ASSERT_EQ(larger->C, larger->A * 3);
            }
        }
        alive.clear();  // every cell back: the pool lets its blocks go
    }
}
