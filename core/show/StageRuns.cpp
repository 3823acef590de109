#include "show/StageRuns.h"

#include <unordered_map>
#include <unordered_set>

#include "Cp1251.h"
#include "names/TblElem.h"
#include "Texts.h"

std::string FirstDifference(const TStageRun& run, const TStageRun& reference) {
    if (!run.Error.empty() || !reference.Error.empty() || !run.Run.Finished || !reference.Run.Finished) return {};
    std::unordered_map<std::string_view, int32_t> values;
    for (const auto& [name, value] : run.Run.Vars) values.emplace(name, value);
    for (const auto& [name, value] : reference.Run.Vars) {
        const auto it = values.find(name);
        if (it != values.end() && it->second != value) return name;
    }
    return {};
}

bool Differs(const TStageRun& run, const TStageRun& reference, const std::string& name, int32_t value) {
    if (!run.Run.Finished || !reference.Run.Finished) return false;
    for (const auto& [known, was] : reference.Run.Vars)
        if (known == name) return was != value;
    return false;
}

std::vector<std::string> ProgramVariables(const TCompilation& c) {
    std::vector<std::string> names;
    std::unordered_set<const TVarInfo*> seen;
    for (int i = 0; i < c.SourceLexemes; ++i) {
        const TLexem& lexem = c.Lexemes.GetLexem(i);
        if (lexem.Kind() == lkIdent && seen.insert(lexem.VarInfo()).second) names.push_back(lexem.VarInfo()->Name);
    }
    return names;
}


std::string RunResult(const TStageRun& run) {
    if (!run.Error.empty()) return "";
    return run.Run.Finished ? std::to_string(run.Run.Result) : UiText(TText::RunStepLimit);
}

std::string RunVerdict(const TStageRun& run, const TStageRun& reference) {
    if (&run == &reference) return UiText(TText::RunReference);
    if (!run.Error.empty()) return UiText(TText::RunNotRun) + ": " + run.Error;
    if (!run.Run.Finished || !reference.Run.Finished) return UiText(TText::RunStepLimit);
    const std::string differs = FirstDifference(run, reference);
    return differs.empty() ? UiText(TText::RunAgrees) : UiText(TText::RunDiffers) + ": " + differs;
}

std::string RunsSummary(const std::vector<TStageRun>& runs) {
    bool limit = false;
    std::string differs;
    for (const TStageRun& r : runs) {
        limit = limit || !r.Run.Finished;
        if (differs.empty()) differs = FirstDifference(r, runs.front());
    }
    return limit              ? UiText(TText::RunStoppedAtLimit)
           : differs.empty() ? UiText(TText::RunAllAgree)
                             : UiText(TText::RunStagesDiffer) + ": " + differs;
}
