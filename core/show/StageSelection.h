// What a click selects: a row of any view of a compilation (a lexeme, a
// tree node, a triad of any of the three lists, a line of the output
// program) or a place in the source selects itself and what is related to
// it in every other view, the bytes of the source it was written as, and a
// note for what cannot be shown. Every face asks this one class (the
// window, the web page, `--select` of the dump tools), so a click means
// the same everywhere.
//
// One rule for every click: the answer replaces the whole selection of
// every view. A lexeme (and a terminal node) selects the triads of the
// nearest node above it that made some: an operand selects the triads that
// read it at that place. A nonterminal selects the triads of its subtree.
// A triad selects its node, the node's lexeme and span, itself in every
// list that kept it and its commands. A command selects its triad's.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Compile.h"
#include "show/StageLinks.h"

// The views, in the order of their pages and of the dumps' sections.
enum TSelectView { svLexemes, svTree, svTriads, svFold, svSame, svAsm, svCount };

// "lexemes", "tree", "triads", "fold", "same", "asm"; and back (nullopt for
// another name).
const char* SelectViewName(TSelectView view);
std::optional<TSelectView> SelectViewNamed(std::string_view name);

// Rows count from 0 in the order the text dump lists them: the tree in
// pre-order, the commands from the first line of the output program.
struct TSelection {
    std::array<std::vector<int>, svCount> Rows;  // ascending
    std::array<int, svCount> Current;           // the row to show, or -1
    TSourceSpan Span{-1, 0};                     // -1: none
    std::string Note;                            // Windows-1251, or empty

    TSelection() { Current.fill(-1); }
    bool HasSpan() const { return Span.Start >= 0; }
};

class TStageSelector {
public:
    // front: the compilation whose source, lexemes and tree the views show
    // (none when the file could not be read), with its source text; back:
    // the one whose triads and commands they show, the last that succeeded
    // (none before the first); after a success both are one. optimizeAsm:
    // how back's program was made.
    TStageSelector(const TCompilation* front, const rtl::TStringList* source, const TCompilation* back,
                   bool optimizeAsm);
    // How many lexemes the lexeme view lists (with the end marker or
    // without it); at first every lexeme of front.
    void SetLexemeRows(int rows) { LexemeRows = Front ? std::clamp(rows, 0, Front->Lexemes.Count()) : 0; }

    // What a click on the row of the view selects; a row out of range
    // selects nothing.
    TSelection Click(TSelectView view, int row);
    // A place in the source (bytes as the compiler counts them): the lexeme
    // there, or nothing between lexemes.
    TSelection AtSource(long long offset);
    // The tree node (pre-order) of a symbol of front's tree, or -1; and
    // back (none for a node out of range).
    int NodeOf(const void* symbol);
    const TSymbol* SymbolOf(int node);
    // The triad the first operand ^n of triad i of the list names, or -1.
    int OperandTarget(int pass, int i) const;

    const TTriadLinks* TriadLinks() { return Back ? &Triads() : nullptr; }
    // The triad of each line of back's program (CommandTriads), found at
    // the first call with the identifier table then in use: back's names
    // must be in it.
    const std::vector<int32_t>& CommandLines();
    // Front's tree, flat and indexed by address (none without a tree).
    std::shared_ptr<const TTreeIndex> TreeIndex();
    bool SameSource() const { return Front && Front == Back; }

private:
    const TLexemeIndex& Index();
    const TSourceSpans& Spans();
    const std::vector<TFlatNode>& Flat();
    const TTriadLinks& Triads();
    int TerminalOf(int lexeme);

    TSelection FromLexeme(int lexeme);
    TSelection FromNode(int node);
    TSelection FromTriad(int pass, int i);
    TSelection FromCommand(int line);
    void SelectLexemes(TSelection& s, int first, int last);
    // The triads made for the nodes node..end of the flat tree (a subtree)
    // and their commands; of them only those that read the operand's
    // variable, when it is one and some do. Whether there were any.
    bool SelectTriadsOf(TSelection& s, int node, int end, const TLexem* operand);
    // The triads of the nearest node from node upwards that made some.
    void SelectNearestTriads(TSelection& s, int node);
    void SelectCommands(TSelection& s, const std::vector<int>& finals);

    const TCompilation* Front;
    const rtl::TStringList* Source;
    int LexemeRows;
    const TCompilation* Back;
    const bool OptimizeAsm;

    // Worked out from the compilations when a click first needs them.
    std::optional<TLexemeIndex> LexemeIndex;
    std::optional<TSourceSpans> SourceSpans;
    std::shared_ptr<const TTreeIndex> Tree;
    bool FlatKnown = false;
    std::vector<int> SubtreeEnd;  // by node: the first node after its subtree
    std::vector<int> TerminalByLexeme;  // -1 for none
    std::optional<TTriadLinks> Links;
    std::vector<std::pair<int, int>> TriadsByNode;  // (node, triad as built), sorted
    std::vector<int32_t> CommandTriad;              // CommandTriads of back
    bool CommandsKnown = false;
};

// Whether the views show the lexemes and the tree of the compilation: not
// when it stopped at a bad lexeme or a constant too large.
bool ShowsFrontEnd(const TCompilation& c);

// A selection as `--select` prints it (Windows-1251): a line
// "VIEW<TAB>ROWS" per view the language has (commands only with them),
// then "source<TAB>START<TAB>LENGTH" (-1 and 0 for none) and
// "note<TAB>TEXT".
std::string SelectionLines(const TSelection& s, bool commands);

// A click as the tools name it: "VIEW:ROW", ROW from 0.
struct TClick {
    TSelectView View;
    int Row;
};
std::optional<TClick> ParseClick(std::string_view text);

// Compiles the file as the windows do (every stage and its links kept)
// and prints, as UTF-8, what each click selects (SelectionLines, the
// commands' line for a language that has them); with
// more than one click, or with every (every row of every view), each
// answer follows a line "== VIEW:ROW". A compilation that stops still
// answers for the lexemes and the tree it reached, with its message on
// standard error. Returns the exit status.
int PrintSelections(const std::string& fileName, const TCompileOptions& options, bool endMarkerRow, bool commands,
                    const std::vector<TClick>& clicks, bool every);
