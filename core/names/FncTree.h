// The process-wide identifier table: 149 buckets indexed by IdentHash - 96,
// each an unbalanced binary search tree of TVarInfo nodes. The trees keep
// exactly the shape that plain descent would give; an ordered index per
// bucket only finds the place of a new node (the empty right child of its
// in-order predecessor or the empty left child of its successor), so
// names added in sorted order cost no walk along the degraded chain.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "names/TblElem.h"

constexpr int IdentHashMin = 96;
constexpr int IdentHashMax = 244;
constexpr int IdentBucketCount = IdentHashMax - IdentHashMin + 1;

int IdentHash(std::string_view name);

void InitIdentTable();
void FreeIdentTable();
// Frees every node's info, or moves it to spare for reuse.
void ResetIdentInfo(std::vector<std::unique_ptr<TAddVarInfo>>* spare = nullptr);
TVarInfo* AddIdent(std::string_view name);
// The table keeps its nodes and lets go of what finds and places a new
// name, a quarter of its memory, until the next AddIdent makes it again:
// for a compilation that will add no more names.
void LetGoOfIdentIndexes();

// A whole identifier table set aside, to be swapped with the one in use:
// the web page keeps the names of its last successful compilation this way
// while it compiles other texts in a table of their own. Made empty.
class TSavedIdentTable {
public:
    TSavedIdentTable();
    ~TSavedIdentTable();
    TSavedIdentTable(const TSavedIdentTable&) = delete;
    TSavedIdentTable& operator=(const TSavedIdentTable&) = delete;

private:
    friend void SwapIdentTable(TSavedIdentTable& saved);
    struct TState;
    std::unique_ptr<TState> State;
};
// The table in use becomes the saved one, and the saved one the table in use.
void SwapIdentTable(TSavedIdentTable& saved);

// Every node of the table by its Index, until the table is next freed.
// Lexemes and triad operands name identifiers by that index; only the
// table itself adds to it or empties it.
class TIdentNodes {
public:
    static TVarInfo* Of(int32_t index) { return Nodes[static_cast<size_t>(index)]; }
    static size_t Count() { return Nodes.size(); }
    // Room for more nodes, so that the index stays where it is while they
    // are added: another thread may then read the nodes named by lexemes
    // it was handed while the scanner adds others (triads/TrdStream.h).
    static void Reserve(size_t more) { Nodes.reserve(Nodes.size() + more); }

private:
    friend void InitIdentTable();
    friend void FreeIdentTable();
    friend TVarInfo* AddIdent(std::string_view name);
// The table keeps its nodes and lets go of what finds and places a new
// name, a quarter of its memory, until the next AddIdent makes it again:
// for a compilation that will add no more names.
void LetGoOfIdentIndexes();
    friend void SwapIdentTable(TSavedIdentTable& saved);
    static inline std::vector<TVarInfo*> Nodes;
};
inline TVarInfo* IdentOfIndex(int32_t index) { return TIdentNodes::Of(index); }
// The number of nodes in the table: their indices run from 0 up to it.
inline size_t IdentCount() { return TIdentNodes::Count(); }
std::string JoinIdentNames(std::string_view Separator, std::string_view Skip1,
                           std::string_view Skip2);
// Every node of the table in the order in which JoinIdentNames joins their
// names: bucket by bucket, each tree in pre-order.
void ForEachIdent(const std::function<void(const TVarInfo&)>& visit);

// Root of bucket hash - 96, or none.
TVarInfo* IdentTableRoot(int bucket);

// Called by TVarInfo when a node gains an info, so that ResetIdentInfo
// visits only the nodes that may hold one.
void NoteIdentInfo(TVarInfo* node);
