// The stages of language B: the tree and the three triad lists.
#include "show/StageRuns.h"

#include "TreeRun.h"

std::vector<TStageRun> RunStages(const TCompilation& c, const TStartValues& start, long maxSteps, TCommandLines,
                                 const TStageWatchers& watch) {
    // An empty watch is allowed: each stage then gets a null watcher.
    const auto watcher = [&](std::string_view stage) { return watch ? watch(stage) : nullptr; };
    // A braced list is evaluated left to right, so the stages run, and their watchers are
    // requested, in this order, all with the same start values and step limit.
    return {
        {"tree", RunTree(*c.Root, start, maxSteps, watcher("tree")), {}},
        {"triads", RunTriadList(c.Built, start, maxSteps, watcher("triads")), {}},
        {"fold", RunTriadList(c.Folded, start, maxSteps, watcher("fold")), {}},
        {"same", RunTriadList(c.Triads, start, maxSteps, watcher("same")), {}},
    };
}
