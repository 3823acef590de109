#include "front/LexList.h"

#include <cstring>
#include <stdexcept>

size_t TLexList::Checked(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= Size) throw std::out_of_range("TLexList::GetLexem: index out of range");
    return static_cast<size_t>(index);
}

void TLexList::NewTable(size_t count, size_t skip) {
    auto table = std::make_unique<TLexem*[]>(count);
    TLexem** old = Table.load(std::memory_order_relaxed);
    for (size_t i = 0; i < Chunks; ++i) table[skip + i] = old[i];
    TableRoom = count;
    Table.store(table.get(), std::memory_order_release);
    // The follower may have loaded the old table already, so it is kept until Clear. Only pointers
    // were copied; the chunks stay where they are.
    if (OwnTable) OldTables.push_back(std::move(OwnTable));
    OwnTable = std::move(table);
}

void TLexList::StartChunk(size_t chunk) {
    // Every lexeme before the new chunk is complete: a follower may read it.
    Visible.store(Size, std::memory_order_release);
    Visible.notify_one();
    if (chunk < Chunks) return;  // a chunk made by InsertFirst
    if (const size_t follower = FollowerChunk.load(); follower != kNoFollower && follower + kLead < chunk) {
        // Too far ahead: on once the follower is half as far behind. It
        // tells when it gets there (EnterChunk) or stops.
        const size_t want = chunk - kLead / 2;
        WaitingFor.store(want);
        for (size_t at = FollowerChunk.load(); at < want; at = FollowerChunk.load()) FollowerChunk.wait(at);
        WaitingFor.store(kNoFollower);
    }
    if (Chunks == TableRoom) NewTable(TableRoom == 0 ? 64 : 2 * TableRoom, 0);
    TLexem** table = Table.load(std::memory_order_relaxed);
    // The reader is past the lexemes of the chunks it gave back; only the
    // writer touches the table's places.
    for (const size_t given = GivenBack.load(std::memory_order_acquire); Reused < given; ++Reused) {
        Spare.push_back(table[Reused]);
        table[Reused] = nullptr;
    }
    if (Spare.size() > kSpareAge) {
        // Cleared at once, a whole cache line at a time: its lines left the
        // caches long ago, and a lexeme written into each would first wait
        // for the line to be read (a fifth of a million statements' scan).
        table[Chunks++] = Spare.front();
        std::memset(static_cast<void*>(Spare.front()), 0, kChunk * sizeof(TLexem));
        Spare.pop_front();
        return;
    }
    table[Chunks++] = static_cast<TLexem*>(::operator new(kChunk * sizeof(TLexem)));
}

void TLexList::GiveBackBefore(int index) {
    const size_t chunk = static_cast<size_t>(index) >> kChunkBits;
    if (chunk <= ReaderGave) return;
    ReaderGave = chunk;
    GivenBack.store(chunk, std::memory_order_release);
}

TLexem& TLexList::InsertFirst(const TLexem& lexem) {
    // The front chunk is filled backwards: First becomes 4096, then 4095, leaving room for 4095
    // more insertions.
    if (First == 0) {
        // A new chunk in front of the others.
        NewTable(Chunks + 1 > TableRoom ? 2 * TableRoom + 1 : TableRoom, 1);
        Table.load(std::memory_order_relaxed)[0] = static_cast<TLexem*>(::operator new(kChunk * sizeof(TLexem)));
        ++Chunks;
        First = kChunk;
    }
    --First;
    ++Size;
    return *::new (&At(0)) TLexem(lexem);
}

void TLexList::Clear() {
    TLexem** table = Table.load(std::memory_order_relaxed);
    for (size_t i = 0; i < Chunks; ++i) ::operator delete(table[i]);
    for (TLexem* chunk : Spare) ::operator delete(chunk);
    Spare.clear();
    GivenBack.store(1, std::memory_order_relaxed);
    ReaderGave = Reused = 1;
    Table.store(nullptr, std::memory_order_relaxed);
    OwnTable.reset();
    OldTables.clear();
    Chunks = TableRoom = First = Size = 0;
    Visible.store(0, std::memory_order_relaxed);
}

void TLexList::Finish() {
    // Count and end mark share one value, so the follower cannot see one without the other.
    Visible.store(Size | kFinished, std::memory_order_release);
    Visible.notify_all();
}

bool TLexFollower::WaitForMore() {
    for (;;) {
        const uint64_t visible = List.Visible.load(std::memory_order_acquire);
        Limit = static_cast<size_t>(visible & ~TLexList::kFinished);
        // Tested before the end mark, so the last lexemes are still delivered.
        if (Pos < Limit) return true;
        if (visible & TLexList::kFinished) return false;
        // Returns at once if Visible has changed since the load, so no wake-up is lost.
        List.Visible.wait(visible, std::memory_order_acquire);
    }
}

void TLexFollower::EnterChunk() {
    const size_t at = List.First + Pos;
    const size_t number = at >> TLexList::kChunkBits;
    List.FollowerChunk.store(number);
    if (number >= List.WaitingFor.load()) List.FollowerChunk.notify_one();
    TLexem* chunk = List.Table.load(std::memory_order_acquire)[at >> TLexList::kChunkBits];
    Here = chunk + (at & (TLexList::kChunk - 1));
    ChunkEnd = chunk + TLexList::kChunk;
}
