// Operator-precedence shift-reduce parsing into a syntax tree. TSymbol is
// both the parser's stack element and the node of the tree: a terminal
// holds a lexeme, a nonterminal the number of the rule that made it and
// its children, left to right. Everything that depends on the language
// comes from its SyntRule: rules, rule names, matrix and AdjustRelation.
//
// Symbols are small values. The stack holds them by value; a reduction
// copies the handle into one array of the arena, which becomes the
// children of the new nonterminal. So every node of the tree lives in its
// parent's array, and a leaf costs 8 bytes with no pointer to it.
// Clear releases the arena at once: trees of any depth are freed without
// recursion.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "front/LexList.h"
#include "PodArray.h"
#include "Language.h"

enum TSymbKind : uint8_t { skTerminal = 0, skNonterminal = 1 };

// A symbol is one 64-bit word: the tree of a large program holds tens of
// millions of them. The low 48 bits hold the lexeme or the children, as
// every user-space address on x86-64 fits them; above them are the rule
// (7 bits), the number of children (4 bits) and, in the top bit, the kind.
class TSymbol {
public:
    TSymbKind SymbKind() const { return Bits >> kKindShift ? skNonterminal : skTerminal; }
    int Rule() const { return static_cast<int>(Bits >> kRuleShift & 0x7F); }  // 0 for a terminal
    TLexem* Lexem() const { return reinterpret_cast<TLexem*>(Bits & kAddressMask); }  // not owned
    int ChildCount() const { return static_cast<int>(Bits >> kCountShift & 0xF); }
    TSymbol* Children() const { return reinterpret_cast<TSymbol*>(Bits & kAddressMask); }
    TSymbol* Child(int index) const { return Children() + index; }

    void SetTerminal(TLexem* lexem) { Bits = Address(lexem); }
    // A node whose translation is made already (triads/TrdStream.h): a
    // nonterminal of no rule, without children.
    void SetTranslated() { Bits = uint64_t{1} << kKindShift; }
    bool Translated() const { return Bits == uint64_t{1} << kKindShift; }
    void SetNonterminal(int rule, int count, TSymbol* children) {
        Bits = Address(children) | uint64_t(rule) << kRuleShift | uint64_t(count) << kCountShift |
               uint64_t{1} << kKindShift;
    }

private:
    static constexpr int kRuleShift = 48, kCountShift = 56, kKindShift = 63;
    static constexpr uint64_t kAddressMask = (uint64_t{1} << kRuleShift) - 1;
    static uint64_t Address(const void* p) {
        const auto bits = reinterpret_cast<uintptr_t>(p);
        if (bits & ~kAddressMask) std::abort();  // an address above 48 bits: not on this platform
        return bits;
    }

    uint64_t Bits = 0;
};

std::string SymbolText(const TSymbol& symbol);
// The text of the marker at the bottom of the parser's stack.
const std::string& StartMarkerText();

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
    // No node made so far is read again (the symbols on the stack are
    // terminals, or nonterminals without children): the next ones are
    // made in the same memory, from its start.
    void ForgetNodes() {
        InBlock = BlockUsed = 0;
        BlockSize = Blocks.empty() ? 0 : kBlockSize;  // block 0 has at least that
    }
    // About the bytes of the nodes made since they were last forgotten.
    size_t NodeBytes() const { return Blocks.empty() ? 0 : InBlock * kBlockSize + BlockUsed; }
    // The nodes made so far stay where they are, for another thread to read
    // (triads/TrdStream.h), and the next ones are made in a second arena
    // from its start: the nodes the call before left in it are forgotten.
    // The symbols on the stack must then be as for ForgetNodes. The other
    // thread has just read those nodes, and writing over them would wait
    // for their lines to come back from its cache, a line at a time: they
    // are cleared first, in whole lines, which needs no line read.
    void SwapArenas();
    // The language's precedence matrix, read from a copy at hand.
    char Relation(TLexKind top, TLexKind input) const { return Matrix[top][input]; }
    // Swaps '<' and '>' in one cell of the copy: a fault a teacher switches
    // on deliberately (common/Faults.h).
    void FlipRelation(TLexKind top, TLexKind input) {
        char& relation = Matrix[top][input];
        relation = relation == '<' ? '>' : relation == '>' ? '<' : relation;
    }

    // The parser's start marker lives until the stack is cleared, so the
    // bottom symbol never points at a freed lexeme.
    std::optional<TLexem> StartMarker;

private:
    void* Allocate(size_t size) {
        size = (size + alignof(TSymbol) - 1) & ~(alignof(TSymbol) - 1);
        if (Blocks.empty() || BlockUsed + size > BlockSize) return NewBlock(size);
        void* p = Blocks[InBlock].get() + BlockUsed;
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
    // The arena: blocks of kBlockSize bytes (or one handle's, when that is
    // larger), the one in use and what of it is used. Once nodes are
    // forgotten, the blocks are used again in turn before new ones come.
    static constexpr size_t kBlockSize = 1 << 16;
    std::vector<std::unique_ptr<char[]>> Blocks;
    // The other arena's blocks (SwapArenas).
    std::vector<std::unique_ptr<char[]>> KeptBlocks;
    size_t InBlock = 0;
    size_t BlockUsed = 0;
    size_t BlockSize = 0;
};

// What a parse ends with: the root, a nonterminal left on the stack, or
// on a syntax error the lexeme where it stopped. Both belong to the stack
// and the list; the caller frees nothing.
struct TParseResult {
    TSymbol* Root = nullptr;
    TLexem* ErrorAt = nullptr;
    // At a syntax error: the topmost terminal's kind, and the relation the
    // parser found between it and the input (' ' for none; '>' where no
    // rule reduces the stack).
    const TLexem* ErrorTop = nullptr;
    char ErrorRelation = ' ';
};

class TParseTracer;

// Told of each nonterminal a parse makes where the stack then holds Depth
// symbols, the start marker counted; triads/TrdStream.h translates a
// program's statements as they are made this way.
class TDepthWatch {
public:
    explicit TDepthWatch(int depth) : Depth(depth) {}
    virtual ~TDepthWatch() = default;
    // The nonterminal is on top of the stack; input is the index of the
    // lexeme the parse reads next, next that lexeme: the stack holds all the
    // lexemes before it.
    virtual void Made(TSymbStack& stack, TLexList& list, int input, const TLexem& next) = 0;
    // The parse is over, whichever way: called on the parse's thread as it
    // returns or throws. Nothing the watch started may read the stack or
    // the list after it.
    virtual void Ended() noexcept {}
    const int Depth;
};

// Parses the list, which ends with the end marker; a tracer sees every step.
TParseResult ParseLexemes(TLexList& list, TSymbStack& stack, TParseTracer* tracer = nullptr,
                          TDepthWatch* watch = nullptr);
// The same, reading the list as another thread writes it; the list must be
// finished before the parse may read its last lexeme.
TParseResult ParseFollowing(TLexFollower& input, TLexList& list, TSymbStack& stack, TDepthWatch* watch = nullptr);
