// The lexeme list: the lexemes of one source in order, and a follower that
// reads them on another thread while the list grows.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <new>
#include <vector>

#include "front/Lexem.h"

// The list keeps its lexemes in chunks of fixed size, so every lexeme stays
// at its address while the list grows at either end, and syntax-tree
// leaves may point at them. One other thread may follow the list while it
// grows (see TLexFollower): whenever a chunk is full, the lexemes before it
// become visible, and all of them once the writer calls Finish.
//
// A writer never gets more than kLead chunks ahead of its follower: it
// waits for the follower to come within half of that, so that the
// lexemes between the two stay few. The follower always reads on until
// it stops for good, so the wait ends.
//
// A reader done with the lexemes before a place may give their chunks
// back (GiveBackBefore); the writer then makes its next chunks in them
// instead of in fresh memory, so a list read as it is written holds only
// the lexemes between the two. Those given back are gone: only the first
// chunk always stays. A chunk is reused only once kSpareAge more have
// been given back after it: one written just before by the other
// processor is still in that processor's cache, and writing there cost
// the scanner 0.1 s more on a million statements (reused 64 chunks
// behind; 128 behind cost nothing). By then it has left the caches: it is
// cleared before it is written again (see StartChunk).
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
    // The lexemes before index will not be read again: whole chunks of
    // them but the first may be reused for lexemes still to come. Called
    // by the follower's thread, or by the writer's once it has finished;
    // not on a list InsertFirst has added to.
    void GiveBackBefore(int index);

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
    // The chunks a reader gave back: those below GivenBack, of which the
    // writer has taken Reused from the table into Spare, to make later
    // ones there. GivenBack and the reader's copy of it, on a cache line
    // of their own: the reader looks at every statement, the writer at
    // every chunk.
    alignas(64) std::atomic<size_t> GivenBack{1};
    size_t ReaderGave = 1;
    alignas(64) size_t Reused = 1;
    std::deque<TLexem*> Spare;
    static constexpr size_t kSpareAge = 128;
    // The chunk the follower reads (kNoFollower for none, or once it has
    // stopped), and the one the writer waits for it to reach (kNoFollower
    // while it does not wait).
    static constexpr size_t kLead = 256;
    static constexpr size_t kNoFollower = ~size_t{0};
    alignas(64) mutable std::atomic<size_t> FollowerChunk{kNoFollower};
    mutable std::atomic<size_t> WaitingFor{kNoFollower};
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
    explicit TLexFollower(const TLexList& list) : List(list) { List.FollowerChunk.store(0); }
    // The writer waits for it no more.
    ~TLexFollower() {
        List.FollowerChunk.store(TLexList::kNoFollower);
        List.FollowerChunk.notify_one();
    }
    TLexFollower(const TLexFollower&) = delete;
    TLexFollower& operator=(const TLexFollower&) = delete;
    // The next lexeme, waiting for the writer if need be; none after the
    // last one, once the writer has finished.
    TLexem* Next() {
        if (Pos == Limit && !WaitForMore()) return nullptr;
        if (Here == ChunkEnd) EnterChunk();
        ++Pos;
        return Here++;
    }
    // How many lexemes Next has given.
    int Read() const { return static_cast<int>(Pos); }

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
