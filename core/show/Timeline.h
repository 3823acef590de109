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
// The steps are made as the compilation and the runs go and handed on at
// once; nothing of them is kept here.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Compile.h"
#include "Texts.h"

enum class TPhase : uint8_t { Scan, Parse, Triads, Fold, Same, Asm, RunTree, RunTriads, RunFold, RunSame, RunAsm };
constexpr int PhaseCount = 11;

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

// A step: its phase, what happened (Windows-1251, no TAB or line end) and
// what it points at.
using TStepSink = std::function<void(TPhase phase, const std::string& explain, const TStepPlace& place)>;

// Compiles the source with the options (the triad stages and their links
// kept), giving every step to sink as it is made, in the language; then,
// when start is given and the compilation succeeded, every step of each
// stage's run from those start values, at most maxSteps a stage. Returns
// the compilation, failed or not.
std::unique_ptr<TCompilation> TimelineSteps(const rtl::TStringList& source, TCompileOptions options,
                                            const TStartValues* start, long maxSteps, TLanguage language,
                                            const TStepSink& sink);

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
