// The stages of language A: the tree, the three triad lists and the
// output program's commands, with InpVar as the input.
#include "show/StageRuns.h"

#include "AsmRun.h"
#include "TreeRun.h"

std::vector<TStageRun> RunStages(const TCompilation& c, const TStartValues& start, long maxSteps,
                                 TCommandLines commands) {
    const auto given = start.find("InpVar");
    const int32_t input = given == start.end() ? 0 : given->second;
    std::vector<TStageRun> runs{
        {"tree", RunTree(*c.Root, input, maxSteps), {}},
        {"triads", RunTriadList(c.Built, start, maxSteps), {}},
        {"fold", RunTriadList(c.Folded, start, maxSteps), {}},
        {"same", RunTriadList(c.Triads, start, maxSteps), {}},
    };
    if (commands.Lines) {
        TStageRun asmRun{"asm", {}, {}};
        asmRun.Run = RunCommands(*commands.Lines, input, maxSteps, asmRun.Error, commands.From);
        runs.push_back(std::move(asmRun));
    }
    return runs;
}
