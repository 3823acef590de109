// The traces as lines of text (Windows-1251), as the dumps print them and
// the windows show them (the format is in docs/traces.md), with what a
// window needs to link each line: its lexeme and, for a reduction, which
// reduction it was.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "show/StageLinks.h"
#include "show/StageText.h"
#include "front/Trace.h"

// LINE<TAB>POS<TAB>CHAR<TAB>BEFORE<TAB>AFTER<TAB>EMITTED: line from 0,
// column from 1, the character (a blank by its name), the states, and
// each lexeme the step emitted as its kind's name and its text.
class TScanTraceLines : public TScanTracer {
public:
    explicit TScanTraceLines(TLineSink line) : Line(std::move(line)) {}
    void Step(const TScanStep& step, const TLexList& list) override;

    // By line: the character's line and column; and the lexemes emitted.
    std::vector<std::pair<int, int>> LinePlace;
    int Emitted = 0;

private:
    TLineSink Line;
    std::string Text;  // the line being written, its storage kept
};

// STEP<TAB>STACK<TAB>RELATION<TAB>INPUT<TAB>ACTION[<TAB>MORE]: the stack's
// symbols bottom to top (the 50 on top, after "…N" for the N below them),
// the relation of the topmost terminal to the input ("нет" for none, and
// "(матрица X)" after it where the language's adjustment changed the
// matrix's X), the input lexeme, and "shift", "reduce N" with the rule's
// right-hand side, or "stop". The last line: STEP<TAB>STACK<TAB><TAB>
// INPUT<TAB>"accept", or "error" with the message.
class TParseTraceLines : public TParseTracer {
public:
    static constexpr int kStackShown = 50;
    explicit TParseTraceLines(TLineSink line) : Line(std::move(line)) {}
    void Step(const TParseStep& step) override;
    void Shifted() override;
    void Reduced(int rule, const TSymbol& made) override;
    void Stopped(const TLexem& at) override;
    void Ended(const TSymbol* root, const TLexem* errorAt) override;

    // By line: the input lexeme's index in the list, for a reduction its
    // number among the reductions (from 0), and the topmost terminal's
    // kind; -1 where there is none.
    std::vector<int> LineLexeme, LineReduction, LineTop;

private:
    void Finish(int action);
    // The symbols of the stack shown, and how many stand below them.
    int Shown(const TSymbStack& stack);
    TLineSink Line;
    std::optional<TLexemeIndex> Index;  // of the list being parsed
    std::string Pending;  // the line of the step before its action
    std::vector<std::string> Symbols;  // the stack's symbols shown, their storage kept
    int Steps = 0, Reductions = 0;
    const TSymbStack* Stack = nullptr;
};

// The triads as generated, in the order they were built, each with the
// node it was made for: "N:<TAB>TRIAD<TAB>NODE [rule R]<TAB>LEXEME".
void TriadBuildLines(const TCompilation& c, const TLineSink& line);
std::string TriadBuildLine(const TCompilation& c, int triad);

// The pieces of the lines above, for the tracers and for the same lines
// made again from a timeline's records (show/Timeline.h), which write the
// same bytes with them. A scanner step's line, its lexemes read from list.
void AppendScanTraceLine(std::string& text, const TScanStep& step, const TLexList& list);
// A parser step's line up to its action: its number, the stack's symbols
// (below: how many stand under those shown, the top kStackShown at most,
// bottom first), the relation and the matrix's own, and the input.
void AppendParseStep(std::string& text, int number, int below, const std::vector<std::string>& shown, char relation,
                     char matrix, std::string_view input);
// Its action: a rule's number for a reduction, ParseShift or ParseStop.
enum : int { ParseShift = -1, ParseStop = -2 };
void AppendParseAction(std::string& text, int action);
// The last line, after the last step: error is the message, or null for
// an accepted source.
void AppendParseEnd(std::string& text, int number, int below, const std::vector<std::string>& shown,
                    std::string_view input, const std::string* error);

// The bytes the stack of a parser step's line takes, without writing its
// symbols: shownBytes the bytes of those shown, shownCount how many. With
// the rest of the line written with no symbol shown, the length of a line
// of millions, to find the widest.
size_t StackTextLength(int below, size_t shownBytes, int shownCount);
