// Language B in the web page: no end marker in the lexeme table, no output
// program, and a run page of a variable a row, run at once.
#include "WebCore.h"

namespace {

TRunTable RunPage(const TCompilation* c, const TCompileOptions&, const TStartValues& given, bool,
                  const TCompilation* faultless) {
    if (!c) return VariableRowsTable(nullptr, nullptr, {});
    TStartValues start;
    for (const std::string& name : ProgramVariables(*c))
        if (const auto value = given.find(name); value != given.end()) start.insert(*value);
    std::vector<TStageRun> runs = RunStages(*c, start, kDefaultRunSteps);
    if (faultless) PutReferenceFirst(runs, *faultless, start, kDefaultRunSteps);
    return VariableRowsTable(&runs, c, start);
}

}  // namespace

const TWebLanguage kWebLanguage{"Zindel", false, false, RunPage, nullptr};
