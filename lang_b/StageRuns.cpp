// The stages of language B: the tree and the three triad lists.
#include "show/StageRuns.h"

#include "TreeRun.h"

std::vector<TStageRun> RunStages(const TCompilation& c, const TStartValues& start, long maxSteps, TCommandLines) {
    return {
        {"tree", RunTree(*c.Root, start, maxSteps), {}},
        {"triads", RunTriadList(c.Built, start, maxSteps), {}},
        {"fold", RunTriadList(c.Folded, start, maxSteps), {}},
        {"same", RunTriadList(c.Triads, start, maxSteps), {}},
    };
}
