// What links the stages of one compilation to its source and to each
// other: the index of a lexeme in its list, its place in the source, the
// lexemes a tree node spans, the node and the lexeme each triad came from,
// where a triad went in the next list, and the triad a command came from.
// Everything here is worked out on demand from a compilation made with
// KeepLinks, so a compilation that shows no links pays nothing for them.
#pragma once

#include <cstdint>
#include <vector>

#include "Compile.h"
#include "common/OpenIndex.h"
#include "common/PassMark.h"
#include "front/LexList.h"
#include "StringList.h"
#include "front/SyntSymb.h"

// The index of a lexeme in its list, from its address: the list keeps its
// lexemes in chunks, so the chunks are found once and searched by address.
class TLexemeIndex {
public:
    explicit TLexemeIndex(const TLexList& list);
    // -1 for a lexeme of no list (the parser's start marker).
    int Of(const TLexem* lexem) const;

private:
    struct TRun {
        uintptr_t Start;
        int First, Count;
    };
    std::vector<TRun> Runs;  // by address
};

// Where a lexeme stands in its source: byte offsets in which every line
// end counts two, as the compiler counts them (the selection of a view).
struct TSourceSpan {
    long long Start = 0;
    int Length = 0;
};

class TSourceSpans {
public:
    explicit TSourceSpans(const rtl::TStringList& source);
    // A marker (the end of the file, a lexical error) covers nothing.
    TSourceSpan Of(const TLexem& lexem) const;
    // What the window selects for an error at the lexeme: a marker's offset
    // and the bytes it covers (a bad lexeme), or the lexeme's span.
    TSourceSpan OfError(const TLexem& lexem) const;
    // The byte offset of a place in the source (line from 0, column from 1).
    long long OffsetOf(int line, int column) const;

private:
    const rtl::TStringList& Source;
    std::vector<long long> LineStarts;
};

// The lexeme a node stands for: a terminal's own; for a nonterminal, its
// first child that is a terminal other than an identifier or a constant
// (the operator, ":=", "if", "while"); none for a chain of nonterminals.
const TLexem* NodeLexem(const TSymbol& node);

// The tree in pre-order: each node with its parent's position (-1 for the
// root) and the indices of the first and the last lexeme it spans. Packed
// without a gap (20 bytes on x86-64, the pointer at any multiple of four,
// which it reads as fast): the tree of a long source has millions of nodes.
struct __attribute__((packed, aligned(4))) TFlatNode {
    const TSymbol* Symbol;
    int Parent;
    int First, Last;
};
static_assert(sizeof(TFlatNode) == sizeof(void*) + 12);
std::vector<TFlatNode> FlatTree(const TSymbol& root, const TLexemeIndex& lexemes);
// The pre-order number of each node of a flat tree by its address: an
// open-addressing index over the nodes themselves (a million nodes of a
// long source cost no allocation each, as a node-based map's do). The
// nodes are given again to each lookup, unchanged since they were indexed.
class TNodeNumbers {
public:
    TNodeNumbers() = default;
    explicit TNodeNumbers(const std::vector<TFlatNode>& nodes);
    int Of(const std::vector<TFlatNode>& nodes, const void* symbol) const;

private:
    // Addresses are the allocator's, not the source's: a multiplicative
    // hash spreads them.
    static uint64_t Hash(const void* symbol) {
        const uint64_t h = reinterpret_cast<uintptr_t>(symbol) * 0x9E3779B97F4A7C15ull;
        return h ^ (h >> 29);
    }
    TOpenIndex Index;
};
// A tree's flat nodes and their numbers by address, made once and shared
// by what needs them (the views' links, the steps of a timeline).
struct TTreeIndex {
    TTreeIndex(const TSymbol& root, const TLexemeIndex& lexemes) : Nodes(FlatTree(root, lexemes)), Numbers(Nodes) {}
    // The node's number in pre-order, or -1.
    int Of(const void* symbol) const { return Numbers.Of(Nodes, symbol); }
    const std::vector<TFlatNode> Nodes;
    const TNodeNumbers Numbers;
};
// The tree's nonterminals in post-order: the order of the parser's
// reductions that made them.
std::vector<const TSymbol*> ReductionOrder(const TSymbol& root);

// CommandTriads, the triad each line of the output program came from, is
// the language's (Language.h).

// Which triad is which in the three lists: stage 0 the triads as built,
// 1 after folding, 2 after the removal of repeated operations. A triad is
// known by its index in the list as built.
class TTriadLinks {
public:
    explicit TTriadLinks(const TCompilation& c);
    int Count(int stage) const { return static_cast<int>(Built[stage].size()); }
    // The triad as built that triad i of the stage is.
    int BuiltOf(int stage, int i) const { return Built[stage][static_cast<size_t>(i)]; }
    // Where the triad built as b is in the stage, or -1 when a pass deleted it.
    int InStage(int stage, int b) const { return Place[stage][static_cast<size_t>(b)]; }
    // Its index in the list before the stage (stage 1 or 2).
    int Previous(int stage, int i) const;
    // The node triad b was made for; none for the final nop.
    const TSymbol* Node(int b) const { return Nodes[static_cast<size_t>(b)]; }
    // The lexeme triad i of the stage came from: its node's (NodeLexem);
    // none for the final nop or a triad the links do not know.
    const TLexem* Origin(int stage, int i) const;

private:
    std::vector<int32_t> Built[3];  // a stage's index to the index as built
    std::vector<int32_t> Place[3];  // an index as built to the stage's, or -1
    const std::vector<const TSymbol*>& Nodes;
};

// The mark of each triad of a stage (0 as built, 1 after folding, 2 after
// the removal of repeated operations): in the first list what becomes of
// the triad later, in the others what the pass before did to it. Empty
// when the compilation kept no triad stages.
std::vector<uint8_t> PassMarks(const TCompilation& c, const TTriadLinks& links, int stage);
