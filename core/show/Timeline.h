// One compilation as a timeline: every step of every stage in order, and
// with start values every step of each stage's run, each with a line that
// says what happened and why, in words made from the compiler's own data.
// A phase has exactly the steps its trace or its runner counts:
//   scan     a step a character the scanner read (a row of the scan trace)
//   parse    a step a row of the parse trace
//   triads   a step a triad as built, with the node it came from
//   fold     a step a triad as built, with its fate in folding
//   same     a step a triad after folding, with its fate in the removal
//            of repeated operations
//   asm      a step a triad of the final list, with the commands it made
//            (the languages with commands)
//   run tree, run triads, run fold, run same, run asm
//            a step each step the runner counts (as the run tools count)
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Compile.h"
#include "show/StageLinks.h"
#include "show/StageRuns.h"
#include "Texts.h"

enum class TPhase : uint8_t { Scan, Parse, Triads, Fold, Same, Asm, RunTree, RunTriads, RunFold, RunSame, RunAsm };
constexpr int PhaseCount = 11;

// A triad's text on one line: its number, its operation and operands
// ("3: + (a, b)"); and its operation and operands alone ("+ (a, b)").
std::string TriadLine(const TTriad& triad, int index);
std::string TriadBody(const TTriad& triad, int index);
// A line of the output program as a command: its comment cut, blanks
// trimmed, two commands of one line joined by "; ".
std::string CommandText(std::string_view line);

// "scan", "parse", …, "run asm".
const char* PhaseName(TPhase phase);

// What a step points at: the bytes of the source (every line end counting
// two) and the row each view selects, -1 where it selects none; and for a
// run's step the values it gave, in order.
struct TStepPlace {
    long long SourceStart = -1;
    int SourceLength = 0;
    int Lexeme = -1;  // a row of the lexeme table, from 0
    int Node = -1;    // a node of the tree, in pre-order
    int Triad = -1, Fold = -1, Same = -1;  // rows of the three triad lists
    int Command = -1;  // a line of the output program
    std::vector<std::pair<std::string, int32_t>> Values;
};

// What the views hold so far at a step, so that what is not made yet can
// be drawn as such: the rows of the lexeme table the scanner has emitted,
// the reductions the parser has made (a node of the tree is made by the
// reduction NodeMadeBy gives), and the rows of the three triad lists; -1
// where every row is made.
struct TStepMade {
    int Lexemes = -1, Reductions = -1, Triads = -1, Fold = -1, Same = -1;
    bool All() const { return Lexemes < 0 && Reductions < 0 && Triads < 0 && Fold < 0 && Same < 0; }
};

// The steps of one compilation, and of its runs when start values are
// given, to be visited in any order.
//
// Why records: a source of 100,000 lines takes millions of steps, and
// their lines kept as text would cost many times the compilation. A step
// is kept as a few bytes (a scanner step 2, a parser step 4, a run step 8
// and 8 a value it gave), what the steps before it give is not kept again,
// and the steps of the triad phases are the triads themselves: for a
// large source the steps hold under half of what the compilation holds.
// A step's line and its place are made when asked for, in the language
// asked for; the parser's stack at a step is read back over the symbols
// each reduction took.
class TTimeline {
public:
    // c: a compilation of source that kept its front end, its triad stages
    // and its links (failed or not); the source is scanned and parsed once
    // more, traced, and c's other stages are read as they are. commands:
    // where the language's commands are read (none for a language without
    // them). With start, each stage of a successful c is run from it, at
    // most maxSteps steps a stage. tree: c's tree flat and indexed, when
    // the caller has it already (made here otherwise).
    TTimeline(std::shared_ptr<const TCompilation> c, const rtl::TStringList& source, const TCompileOptions& options,
              TCommandLines commands, const TStartValues* start, long maxSteps,
              std::shared_ptr<const TTreeIndex> tree = nullptr);
    ~TTimeline();
    TTimeline(const TTimeline&) = delete;
    TTimeline& operator=(const TTimeline&) = delete;

    long Count() const { return PhaseEnds[PhaseCount - 1]; }
    TPhase Phase(long step) const;
    // The steps of a phase: [PhaseStart, PhaseEnd), empty when it has none.
    long PhaseStart(TPhase phase) const { return phase == TPhase::Scan ? 0 : PhaseEnds[static_cast<int>(phase) - 1]; }
    long PhaseEnd(TPhase phase) const { return PhaseEnds[static_cast<int>(phase)]; }

    // What happened at the step and why (Windows-1251, no TAB or line end).
    std::string Explain(long step, TLanguage language) const;
    TStepPlace Place(long step) const;
    TStepMade Made(long step) const;
    // By node of the tree in pre-order: the reduction that made it (for a
    // lexeme, the one that took it into its parent), from 0.
    const std::vector<int32_t>& NodesMadeBy() const;
    // Before a parser step, the parser's stack from the bottom: the
    // lexemes' texts and the nonterminals' names; empty at other steps.
    std::vector<std::string> Stack(long step, TLanguage language) const;
    // At a parser step, the cell of the precedence matrix it read, as the
    // grammar page's matrix table counts its rows and columns; else -1, -1.
    std::pair<int, int> MatrixCell(long step) const;
    // The step's line on the trace page, as the traces write it
    // (show/TraceText.h, Windows-1251): a scanner step's or a parser step's,
    // or at a step of the triads phase the triad in the order of building;
    // empty at other steps. Made when asked for, as the explanations are.
    std::string TraceLine(long step) const;
    // The step of the scan, parse or triads phase whose trace line is the
    // longest (the first of them), or -1 when the phase has no steps;
    // found without writing the lines.
    long WidestTraceLine(TPhase phase) const;
    // The parser step (counted from the phase's first) whose reduction
    // made the tree node (pre-order), or -1 for a lexeme.
    long ReducingStep(int node) const;
    // For predicting a step of the parse, triad, fold, same and asm phases
    // before it is shown: the question it answers, and its outcome in a
    // few words ("перенос", "свёртка по правилу 3: …", a triad without its
    // number, "свернётся в константу 5", "удалится как повтор триады 2",
    // the commands); both empty at a step of another phase.
    std::string Question(long step, TLanguage language) const;
    std::string Outcome(long step, TLanguage language) const;
    // At a run's step, every variable's value after it, in the order they
    // were first given; empty at other steps.
    std::vector<std::pair<std::string, int32_t>> Variables(long step) const;
    // Whether a stage's run stopped at the step limit.
    bool RunCut(TPhase phase) const;

    const TCompilation& Compilation() const { return *C; }
    // The bytes the steps' records take.
    size_t RecordBytes() const;

    // The records (Timeline.cpp).
    struct TData;

private:
    std::shared_ptr<const TCompilation> C;
    std::unique_ptr<TData> D;
    long PhaseEnds[PhaseCount] = {};
};

// Compiles the source for a timeline: every stage kept and linked, the
// program as lines.
std::shared_ptr<const TCompilation> CompileForTimeline(const rtl::TStringList& source, TCompileOptions options);

// The dump tools' --timeline: "== timeline" and a line a step,
// "N<TAB>PHASE<TAB>EXPLANATION" (N from 1, UTF-8), in the language the
// environment asks for; a failed compilation's steps end where it
// stopped, then its error as the dump prints one. With json, one object
// {"steps": [...]} instead, a step {"phase", "explain", "source": [START,
// LENGTH], the rows it selects ("lexeme", "node", "triad", "fold", "same",
// "command"), "values": {NAME: VALUE}} with only what it has, then "error"
// with the message where the compilation stopped. Returns the exit status.
int DumpTimeline(const std::string& fileName, const TCompileOptions& options, const TStartValues* start,
                 bool json = false);
