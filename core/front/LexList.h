// The lexeme list: the lexemes of one source in order, and a follower that
// reads them on another thread while the list grows.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "front/Lexem.h"

// The list keeps its lexemes in chunks of fixed size, so every lexeme stays
// at its address while the list grows at either end, and syntax-tree
// leaves may point at them. One other thread may follow the list while it
// grows (see TLexFollower): whenever a chunk is full, the lexemes before it
// become visible, and all of them once the writer calls Finish.
class TLexList {
public:
    TLexList() = default;
    ~TLexList() { Clear(); }
    TLexList(const TLexList&) = delete;
    TLexList& operator=(const TLexList&) = delete;

    int Count() const { return static_cast<int>(Size); }
    // An index outside the list throws std::out_of_range.
    TLexem& GetLexem(int index) { return At(Checked(index)); }
    const TLexem& GetLexem(int index) const { return At(Checked(index)); }
    TLexem& Add(const TLexem& lexem) { return *::new (Place()) TLexem(lexem); }
    // Adds a lexeme made in its place, without a value.
    TLexem& Add(TLexKind kind, int offset, int line, int pos) { return *::new (Place()) TLexem(kind, offset, line, pos); }
    // Not while another thread follows the list.
    TLexem& InsertFirst(const TLexem& lexem);
    void Clear();

    // Makes every lexeme visible to a follower and tells it no more come.
    void Finish();

private:
    friend class TLexFollower;
    static constexpr size_t kChunkBits = 12, kChunk = size_t{1} << kChunkBits;
    static constexpr uint64_t kFinished = uint64_t{1} << 62;

    size_t Checked(int index) const;
    TLexem& At(size_t index) const {
        const size_t at = First + index;
        return Table.load(std::memory_order_acquire)[at >> kChunkBits][at & (kChunk - 1)];
    }
    // Room for one more lexeme at the end.
    void* Place() {
        const size_t at = First + Size;
        if ((at & (kChunk - 1)) == 0) StartChunk(at >> kChunkBits);
        ++Size;
        return &Table.load(std::memory_order_relaxed)[at >> kChunkBits][at & (kChunk - 1)];
    }
    void StartChunk(size_t chunk);
    // A table of chunks with room for at least count of them, the present
    // ones first after skip empty places.
    void NewTable(size_t count, size_t skip);

    // Lexeme i is at place First + i of the chunks, in order.
    std::atomic<TLexem**> Table{nullptr};
    size_t Chunks = 0;     // chunks in the table
    size_t TableRoom = 0;  // places for chunks in the table
    size_t First = 0;
    size_t Size = 0;
    // Tables replaced while a follower may still read them.
    std::vector<std::unique_ptr<TLexem*[]>> OldTables;
    std::unique_ptr<TLexem*[]> OwnTable;
    // The number of lexemes a follower may read, with kFinished once the
    // writer has finished; on a cache line of its own, away from the fields
    // the writer changes at every lexeme.
    alignas(64) std::atomic<uint64_t> Visible{0};
};

// Reads a list in order, from the first lexeme, while another thread may
// still be adding to it.
class TLexFollower {
public:
    explicit TLexFollower(const TLexList& list) : List(list) {}
    // The next lexeme, waiting for the writer if need be; none after the
    // last one, once the writer has finished.
    TLexem* Next() {
        if (Pos == Limit && !WaitForMore()) return nullptr;
        if (Here == ChunkEnd) EnterChunk();
        ++Pos;
        return Here++;
    }

private:
    bool WaitForMore();
    void EnterChunk();

    // The follower reads the list's own fields only when it waits or
    // enters a chunk: the writer changes them all the time.
    const TLexList& List;
    size_t Pos = 0;
    size_t Limit = 0;
    TLexem* Here = nullptr;
    TLexem* ChunkEnd = nullptr;
};
