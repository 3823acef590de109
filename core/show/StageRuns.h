// Every stage of one successful compilation run from the same start
// values, each compared with the run of the syntax tree: what the window's
// run page and the run tools show. The language says which stages it has
// (RunStages); the comparison is the same for both.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Compile.h"
#include "triads/TriadRun.h"

struct TStageRun {
    const char* Stage;  // "tree", "triads", "fold", "same", "asm"
    TRunResult Run;
    std::string Error;  // why the stage could not be run at all (the commands)
};

// Where the output program's commands are read: the lines of the commands
// view from the line where the compilation's program starts. Without them
// the language runs no commands.
struct TCommandLines {
    const rtl::TStringList* Lines = nullptr;
    int From = 0;
};

// RunStages (Language.h), here with no commands unless they are given and
// no watcher unless one is given for a stage.
std::vector<TStageRun> RunStages(const TCompilation& c, const TStartValues& start, long maxSteps,
                                 TCommandLines commands = {}, const TStageWatchers& watch = {});

// With a fault on: the run of the tree of a compilation without it
// (CompileWithoutFault), as the stage "reference", put before the runs, so
// that every stage, the tree too, is compared with what the source means.
void PutReferenceFirst(std::vector<TStageRun>& runs, const TCompilation& faultless, const TStartValues& start,
                       long maxSteps);

// The variables of the source, in the order they first appear in it; the
// compilation must keep its lexemes.
std::vector<std::string> ProgramVariables(const TCompilation& c);

// The first variable, in the reference's order, whose final value in run
// differs from the reference's; empty when none does, or when either run
// stopped at the step limit or could not run. A variable only one of them
// met is not compared (a stage may read a bare operand it needs no more).
std::string FirstDifference(const TStageRun& run, const TStageRun& reference);

// Where a stage's run first parts from the tree's: the step of the stage's
// run (from 1) at which it gave a variable a value other than the tree's
// run gave it at the same assignment (the same count of assignments to
// that variable), with both values; or, when the stage ends without a
// value the tree's run gave (it took another branch), its last step, with
// the value the variable kept. The commands' temporaries and registers
// are not compared.
struct TRunParting {
    long Step = 0;
    std::string Name;
    int32_t Value = 0, TreeValue = 0;
};
// None when every assignment of the stage agrees with the tree's (or the
// stage is not run). With a reference (a compilation without the fault c
// was made with), its tree's run is the one compared with, and the stage
// may be c's "tree".
std::optional<TRunParting> FirstParting(const TCompilation& c, const TStartValues& start, std::string_view stage,
                                        long maxSteps, TCommandLines commands = {},
                                        const TCompilation* reference = nullptr);

// What the run page says (Windows-1251). Of a stage's run: its result, the
// final CompileTest ("" when it could not run, "предел шагов" at the step
// limit); its verdict against the reference, the tree's run: "образец" for
// the reference itself, then "не выполнено: " and why, "предел шагов",
// "совпадает" or "отличается: " and the first variable that differs.
std::string RunResult(const TStageRun& run);
std::string RunVerdict(const TStageRun& run, const TStageRun& reference);
// Of all the runs, the tree's first: whether a run stopped at the step
// limit, whether they all agree, or the first variable that differs.
std::string RunsSummary(const std::vector<TStageRun>& runs);

// Whether value, the final value of the variable name in run, differs from
// the reference's: both finished and both met the variable.
bool Differs(const TStageRun& run, const TStageRun& reference, const std::string& name, int32_t value);
