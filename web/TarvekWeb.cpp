// Language A in the web page: the end marker ends the lexeme table, the
// commands of the output program are run with the other stages, and the
// run page lists a stage a row, run when the user asks.
#include "OutputProgram.h"
#include "WebCore.h"

namespace {

TRunTable RunPage(const TCompilation* c, const TCompileOptions& options, const TStartValues& start, bool run,
                  const TCompilation* faultless) {
    if (!c || !run) return StageRowsTable(c != nullptr, nullptr, nullptr);
    const rtl::TStringList program = OutputProgram(c->Triads, c->Temps, options.OptimizeAsm, c->Fault);
    std::vector<TStageRun> runs = RunStages(*c, start, kDefaultRunSteps, {&program, 0});
    if (faultless) PutReferenceFirst(runs, *faultless, start, kDefaultRunSteps);
    return StageRowsTable(true, &runs, c);
}

rtl::TStringList Commands(const TCompilation& c, const TCompileOptions& options) {
    return OutputProgram(c.Triads, c.Temps, options.OptimizeAsm, c.Fault);
}

}  // namespace

const TWebLanguage kWebLanguage{"Tarvek", true, true, RunPage, Commands};
