// Language A in the web page: the end marker ends the lexeme table, and the
// commands of the output program are run with the other stages.
#include "OutputProgram.h"
#include "WebCore.h"

namespace {

std::vector<TStageRun> Run(const TCompilation& c, const TCompileOptions& options, const TStartValues& start) {
    const rtl::TStringList program = OutputProgram(c.Triads, c.Temps, options.OptimizeAsm);
    return RunStages(c, start, kDefaultRunSteps, {&program, 0});
}

}  // namespace

const TWebLanguage kWebLanguage{true, Run};
