// The pages of how the stages work, as both faces show them: the traces of
// the scanner and of the parser and the triads in the order of building,
// each row with what it links to; and the grammar's rules and precedence
// matrix. A scanner step selects the character it read; a parser step the
// node its reduction made (or its input lexeme) and the matrix cell it
// read; a triad its node, as a click on it does; a tree node the step
// that made it.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Compile.h"
#include "show/StageSelection.h"
#include "show/Timeline.h"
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

// The rows of the trace page: the scanner's steps, the parser's steps and
// the triads in the order of building, each line made when it is asked
// for from the records of the compilation's timeline (show/Timeline.h),
// as the traces write it (show/TraceText.h): a source of 100,000 lines
// takes millions of steps, which kept as text would cost many times the
// compilation. A row's links are the timeline's step's.
enum class TTrace : uint8_t { Scan, Parse, Build };

class TTraceRows {
public:
    // The steps of the compilation shown; the triads in the order of
    // building when build (the compilation built them). With findWidest,
    // each trace's widest line is found (every line written once), for a
    // list whose rows are as wide as the widest.
    TTraceRows(std::shared_ptr<const TTimeline> steps, bool build, bool findWidest = true);

    int Count(TTrace trace) const;
    std::string Line(TTrace trace, int row) const;
    // The row of the widest line, or -1 when there is none or it was not
    // looked for.
    int Widest(TTrace trace) const { return WidestRow[static_cast<int>(trace)]; }

    // The byte of the source a scanner step read (as the compiler counts).
    TSourceSpan ScanSpan(int row) const;
    // What a parser step selects; and the cell of the matrix it read, as
    // the matrix table's row and column, or -1 and -1.
    TSelection FromParseStep(TStageSelector& selector, int row) const;
    std::pair<int, int> MatrixCell(int row) const;
    // The parser step whose reduction made the tree node (pre-order), or -1.
    int StepOfNode(int node) const;

private:
    long Start(TTrace trace) const;
    std::shared_ptr<const TTimeline> Steps;
    bool Built;
    int WidestRow[3] = {-1, -1, -1};
};
