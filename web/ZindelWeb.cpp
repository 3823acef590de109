// Language B in the web page: no end marker in the lexeme table, and no
// output program.
#include "WebCore.h"

namespace {

TCompileOptions Options(int boxes) {
    TCompileOptions options;
    options.DeleteConstTriads = boxes & 1;
    options.DeleteSameTriads = boxes & 2;
    options.KeepFrontEnd = true;
    options.KeepTriadStages = true;
    options.KeepLinks = true;
    return options;
}

std::vector<TStageRun> Run(const TCompilation& c, const TCompileOptions&, const TStartValues& start) {
    return RunStages(c, start, kDefaultRunSteps);
}

}  // namespace

const TWebLanguage kWebLanguage{false, Options, Run};
