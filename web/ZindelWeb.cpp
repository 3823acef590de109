// Language B in the web page: no end marker in the lexeme table, and no
// output program.
#include "WebCore.h"

namespace {

std::vector<TStageRun> Run(const TCompilation& c, const TCompileOptions&, const TStartValues& start) {
    return RunStages(c, start, kDefaultRunSteps);
}

}  // namespace

const TWebLanguage kWebLanguage{false, Run};
