// The stages of language A: the tree, the three triad lists and the
// output program's commands, with InpVar as the input.
#include "show/StageRuns.h"

#include "AsmRun.h"
#include "TreeRun.h"

// Runs one compilation stage by stage under the same step limit and gathers the results in a fixed
// order, with "asm" last and only when command lines are given. The tree and the commands get the
// single input number, the triad lists the whole start map.
std::vector<TStageRun> RunStages(const TCompilation& c, const TStartValues& start, long maxSteps,
                                 TCommandLines commands, const TStageWatchers& watch) {
    const auto given = start.find("InpVar");
    // Without a start value for InpVar the input is 0.
    const int32_t input = given == start.end() ? 0 : given->second;
    const auto watcher = [&](std::string_view stage) { return watch ? watch(stage) : nullptr; };
    std::vector<TStageRun> runs{
        {"tree", RunTree(*c.Root, input, maxSteps, watcher("tree")), {}},
        {"triads", RunTriadList(c.Built, start, maxSteps, watcher("triads")), {}},
        {"fold", RunTriadList(c.Folded, start, maxSteps, watcher("fold")), {}},
        {"same", RunTriadList(c.Triads, start, maxSteps, watcher("same")), {}},
    };
    if (commands.Lines) {
        TStageRun asmRun{"asm", {}, {}};
        // RunCommands reports its error straight into the entry, which therefore exists before the
        // call.
        asmRun.Run = RunCommands(*commands.Lines, input, maxSteps, asmRun.Error, commands.From, watcher("asm"));
        runs.push_back(std::move(asmRun));
    }
    return runs;
}
