// Cells of one size for the small objects a compilation makes by the
// million and frees together: the identifier table's nodes and the
// optimisers' records of them. From the heap each such object costs a
// header and a rounding up (a node of 64 bytes took 80, a record of 16
// took 32); here a cell takes its own size, cut from blocks that grow with
// the pool. The cost: a freed cell goes back to its pool only, whose
// blocks are freed when its last cell is, so a pool that once held a
// million cells keeps their memory while any of them lives.
//
// Any thread may take and give cells (under a lock, which the compiler's
// one scanning thread never finds taken). Built with the address
// sanitizer, every cell comes from the heap, so that it still sees a cell
// used after it was freed.
#pragma once

#include <cstddef>
#include <mutex>
#include <new>
#include <vector>

class TCellPool {
public:
    // Cells of the size and alignment of T.
    template <class T>
    static TCellPool& Of() {
        // Never destroyed: objects in static storage may give their cells
        // back after every destructor of this file's statics has run.
        static TCellPool* const pool = new TCellPool(sizeof(T));
        return *pool;
    }

    void* Take(size_t size);
    void Give(void* cell, size_t size) noexcept;

private:
    explicit TCellPool(size_t cellSize);

    // Unused when every cell comes from the heap.
    [[maybe_unused]] const size_t CellSize;
    std::mutex Lock;
    [[maybe_unused]] void* Free = nullptr;  // the cells given back, each holding the next
    [[maybe_unused]] char* Next = nullptr;  // the rest of the newest block
    [[maybe_unused]] char* End = nullptr;
    std::vector<void*> Blocks;
    [[maybe_unused]] size_t Live = 0;
};

// Makes a class take its objects from a pool of cells of its size. An
// object of a derived class of another size comes from the heap.
#define TARVEK_CELLS_FROM_POOL(T)                                                                  \
    static void* operator new(std::size_t size) { return TCellPool::Of<T>().Take(size); }          \
    static void operator delete(void* cell, std::size_t size) { TCellPool::Of<T>().Give(cell, size); }
