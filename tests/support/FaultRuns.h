// What a deliberate fault does to an example: every stage run with the
// fault on, each compared with the run of the tree of a compilation
// without it, as the run tools compare them.
#pragma once

#include <string>
#include <vector>

#include "Compile.h"
#include "names/FncTree.h"
#include "show/StageRuns.h"

namespace faults {

constexpr long kSteps = 100000;

inline std::vector<TStageRun> Runs(const rtl::TStringList& source, TFault fault, const TStartValues& start) {
    TCompileOptions options;
    options.Fault = fault;
    options.KeepTriadStages = true;
    const std::unique_ptr<TCompilation> c = Compile(source, options);
    if (!c->Succeeded()) return {};
    return RunStages(*c, start, kSteps, c->Program.Count() > 0 ? TCommandLines{&c->Program, 0} : TCommandLines{});
}

// The first stage, in the order of the stages, whose run under the fault
// gives a variable (or CompileTest) another value than the tree of the
// compilation without it gives: "" when every stage agrees, "does not compile" when the source
// does not compile with the fault.
inline std::string FirstParting(const std::string& file, TFault fault, const TStartValues& start) {
    rtl::TStringList source;
    source.LoadFromFile(file);
    InitIdentTable();
    const std::vector<TStageRun> reference = Runs(source, TFault::None, start);
    const std::vector<TStageRun> runs = Runs(source, fault, start);
    FreeIdentTable();
    if (runs.empty() || reference.empty()) return "does not compile";
    const TRunResult& tree = reference[0].Run;
    for (const TStageRun& run : runs)
        if (!FirstDifference(run, reference[0]).empty() ||
            (run.Run.Finished && tree.Finished && run.Run.Result != tree.Result))
            return run.Stage;
    return "";
}

}  // namespace faults
