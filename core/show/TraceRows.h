// The pages of how the stages work, as both faces show them: the traces of
// the scanner and of the parser and the triads in the order of building,
// each row with what it links to; and the grammar's rules and precedence
// matrix. A scanner step selects the character it read; a parser step the
// node its reduction made (or its input lexeme) and the matrix cell it
// read; a triad its node, as a click on it does; a tree node the step
// that made it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Compile.h"
#include "common/OpenIndex.h"
#include "show/StageSelection.h"
#include "StringList.h"

// A grid of texts, its first row the header, with the widths the window
// gives its columns.
struct TTextTable {
    std::vector<std::vector<std::string>> Rows;
    std::vector<int> Widths;
};
// A rule's right-hand side with a blank between its symbols ("if ( B ) E").
std::string SpacedRule(std::string_view rhs);
// "№", the left-hand side and the right-hand side of every rule.
TTextTable RulesTable();
// The width of a pane that shows the rules' table whole: its columns, the
// frames around it and a scroll bar.
int RulesPaneWidth();
// The relation of each topmost terminal (a row) to each input (a column).
TTextTable MatrixTable();
// A kind's heading in the matrix: its text, and which kind it is where two
// kinds share a text; the marker's name for the marker.
std::string MatrixHeading(int kind, TLanguage language);

class TTraceRows {
public:
    // Scans and parses the source of front once more, tracing, as far as
    // the tree; the triads in the order of building when back is front
    // (the same compilation, which built them).
    TTraceRows(const rtl::TStringList& source, const TCompilation* front, const TCompilation* back);

    rtl::TStringList Scan, Parse, Build;

    // The byte of the source a scanner step read (as the compiler counts).
    TSourceSpan ScanSpan(const TSourceSpans& spans, int row) const;
    // What a parser step selects; and the cell of the matrix it read, as
    // the matrix table's row and column, or -1 and -1.
    TSelection FromParseStep(TStageSelector& selector, int row) const;
    std::pair<int, int> MatrixCell(int row) const;
    // The parser step whose reduction made the tree node (pre-order), or -1.
    int StepOfNode(TStageSelector& selector, int node) const;

private:
    const TCompilation* Front;
    // By row of the parse trace: the input lexeme, the reduction's number
    // (or -1) and the kind of the topmost terminal (or -1).
    std::vector<int> StepLexeme, StepReduction, StepTop;
    std::vector<int> RowOfReduction;
    // The nonterminals of the tree by their number in post-order, which is
    // the order of the reductions that made them, and an index of them by
    // address (a million nodes of a long source: no allocation a node).
    std::vector<const TSymbol*> SymbolOfReduction;
    TOpenIndex ReductionOf;
    static uint64_t AddressHash(const void* symbol);
    std::vector<std::pair<int, int>> ScanPlace;  // by row: line and column
};
