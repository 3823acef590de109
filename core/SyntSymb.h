// Operator-precedence shift-reduce parsing into a syntax tree. TSymbol is
// both the parser's stack element and the node of the tree: a terminal
// holds a lexeme, a nonterminal the number of the rule that made it and
// its children, left to right. Everything that depends on the language
// comes from its SyntRule: rules, rule names, matrix and AdjustRelation.
//
// Symbols are small values. The stack holds them by value; a reduction
// copies the handle into one array of the arena, which becomes the
// children of the new nonterminal. So every node of the tree lives in its
// parent's array, and a leaf costs 12 bytes with no pointer to it.
// Clear releases the arena at once: trees of any depth are freed without
// recursion. The one symbol the stack does not own is the error symbol
// ParseLexemes returns, which the caller deletes.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "LexElem.h"
#include "PodArray.h"
#include "SyntRule.h"

enum TSymbKind : uint8_t { skTerminal = 0, skNonterminal = 1 };

// Packed to 12 bytes: the tree of a large program holds tens of millions
// of symbols, and x86 reads the pointer at any alignment.
class __attribute__((packed, aligned(4))) TSymbol {
public:
    TSymbKind SymbKind = skTerminal;
    uint8_t Count = 0;  // children of a nonterminal
    uint16_t Rule = 0;  // 0 for a terminal
    union {
        TLexem* Lexem;       // terminal: not owned
        TSymbol* Children;   // nonterminal: Count symbols
    };

    int ChildCount() const { return Count; }
    TSymbol* Child(int index) const { return Children + index; }
};

std::string SymbolText(const TSymbol& symbol);

class TSymbStack {
public:
    TSymbStack();
    ~TSymbStack();
    TSymbStack(const TSymbStack&) = delete;
    TSymbStack& operator=(const TSymbStack&) = delete;

    int Count() const { return static_cast<int>(Items.size()); }
    // Valid until the stack next changes.
    TSymbol* Symbol(int index) { return &Items[index]; }
    const TSymbol* Symbol(int index) const { return &Items[index]; }
    // The lexeme of the topmost terminal symbol, or none.
    TLexem* TopTerminal() const;
    void PushLexem(TLexem& lexem);
    // Replaces the handle on top by one nonterminal; false if no rule
    // matches.
    bool ReduceHandle();
    // Frees every symbol made by this stack.
    void Clear();
    // The language's precedence matrix, read from a copy at hand.
    char Relation(TLexKind top, TLexKind input) const { return Matrix[top][input]; }

    // The parser's start marker lives until the stack is cleared, so the
    // bottom symbol never points at a freed lexeme.
    std::optional<TLexem> StartMarker;

private:
    void* Allocate(size_t size) {
        size = (size + alignof(TSymbol) - 1) & ~(alignof(TSymbol) - 1);
        if (Blocks.empty() || BlockUsed + size > BlockSize) return NewBlock(size);
        void* p = Blocks.back().get() + BlockUsed;
        BlockUsed += size;
        return p;
    }
    void* NewBlock(size_t size);
    // The rule kept for a handle's kinds (see ReduceHandle), -1 for none.
    int KnownRule(uint64_t key) const;
    void KeepRule(uint64_t key, int rule);
    void PlaceRule(const std::pair<uint64_t, int>& entry);
    static size_t SlotOf(uint64_t key, size_t mask) { return (key * 0x9E3779B97F4A7C15ULL >> 32) & mask; }

    rtl::TPodArray<TSymbol> Items;
    char Matrix[LexKindCount][LexKindCount];
    // The rule of every handle met so far, by its kinds, in an open table
    // where key 0 marks a free slot.
    std::vector<std::pair<uint64_t, int>> Handles;
    size_t HandleCount = 0;
    std::vector<std::unique_ptr<char[]>> Blocks;
    size_t BlockUsed = 0;
    size_t BlockSize = 0;
};

// Parses the list, which ends with the end marker. Returns the root, a
// nonterminal left on the stack, or on a syntax error a new terminal symbol
// for the offending lexeme that the caller owns and deletes.
TSymbol* ParseLexemes(TLexList& list, TSymbStack& stack);
