/*
 * Hands out fixed-size cells, first from the list of returned ones, then from the unused end of
 * the newest block. Take and Give share that list and a count of live cells under one lock. When
 * the count reaches zero, Give frees every block.
 */
#include "common/CellPool.h"

#include <algorithm>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define TARVEK_CELLS_FROM_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARVEK_CELLS_FROM_HEAP 1
#endif
#endif

#ifndef TARVEK_CELLS_FROM_HEAP
namespace {
constexpr size_t kFirstBlockCells = 64;
constexpr size_t kLargestBlockBytes = size_t{1} << 20;
}  // namespace
#endif

// Rounded up so that a free cell can hold a pointer and neighbours stay aligned: with 16-byte
// alignment, 20 becomes 32.
TCellPool::TCellPool(size_t cellSize)
    : CellSize((std::max(cellSize, sizeof(void*)) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) *
               alignof(std::max_align_t)) {}

void* TCellPool::Take(size_t size) {
#ifdef TARVEK_CELLS_FROM_HEAP
    return ::operator new(size);
#else
    if (size > CellSize) return ::operator new(size);
    std::lock_guard lock(Lock);
    if (Free) {
        void* cell = Free;
        Free = *static_cast<void**>(cell);
        ++Live;
        return cell;
    }
    if (Next == End) {
        // Each block as large as all before it, up to a megabyte.
        const size_t cells = Blocks.empty() ? kFirstBlockCells
                                            : std::max(kFirstBlockCells, std::min(Live, kLargestBlockBytes / CellSize));
        // Reserved first, so that push_back cannot throw and leak the new block.
        Blocks.reserve(Blocks.size() + 1);
        Next = static_cast<char*>(::operator new(cells * CellSize));
        End = Next + cells * CellSize;
        Blocks.push_back(Next);
    }
    void* cell = Next;
    Next += CellSize;
    ++Live;
    return cell;
#endif
}

void TCellPool::Give(void* cell, size_t size) noexcept {
#ifdef TARVEK_CELLS_FROM_HEAP
    (void)size;
    ::operator delete(cell);
#else
    if (!cell) return;
    // Must be the size passed to Take, as it alone tells heap objects from cells.
    if (size > CellSize) {
        ::operator delete(cell);
        return;
    }
    std::lock_guard lock(Lock);
    if (--Live == 0) {
        for (void* block : Blocks) ::operator delete(block);
        Blocks.clear();
        Blocks.shrink_to_fit();
        Free = Next = End = nullptr;
        return;
    }
    *static_cast<void**>(cell) = Free;
    Free = cell;
#endif
}
