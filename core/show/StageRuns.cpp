/*
 * Compares the runs of a compilation's stages and puts the outcome into words. Final values are
 * matched by variable name against a reference run, which is expected to stand first in the list
 * of runs; PutReferenceFirst puts a faultless one there. For a closer look, FirstParting runs the
 * stages again with watchers that record each assignment to a variable, then finds the first one
 * where the two runs disagree.
 */
#include "show/StageRuns.h"

#include <unordered_map>
#include <unordered_set>

#include "Cp1251.h"
#include "names/TblElem.h"
#include "Texts.h"

// Indexes the run's values by name, then walks the reference, so the reference's order decides
// which name is reported. With a=1, b=2, c=3 in the reference and c=4, b=5, a=1 in the run, the
// answer is "b". An empty result also covers runs that can't be compared, so callers who need to
// tell these apart must check that first.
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
    // A name the reference does not have counts as no difference.
    return false;
}

void PutReferenceFirst(std::vector<TStageRun>& runs, const TCompilation& faultless, const TStartValues& start,
                       long maxSteps) {
    // Without a tree there is nothing to serve as the reference, and the runs are left as they
    // were.
    if (!faultless.Succeeded() || !faultless.Root) return;
    // Takes the first run as the tree's, so RunStages must return the tree's run at the front.
    TStageRun reference = std::move(RunStages(faultless, start, maxSteps).front());
    reference.Stage = "reference";
    // RunsSummary takes runs.front() as its reference. The insertion shifts the other runs, so
    // references to elements taken earlier are no longer valid.
    runs.insert(runs.begin(), std::move(reference));
}

std::vector<std::string> ProgramVariables(const TCompilation& c) {
    std::vector<std::string> names;
    std::unordered_set<const TVarInfo*> seen;
    for (int i = 0; i < c.SourceLexemes; ++i) {
        const TLexem& lexem = c.Lexemes.GetLexem(i);
        // A variable is known by its TVarInfo address, and insert reports true only the first time
        // it is met: "b := a + b" gives b, then a.
        if (lexem.Kind() == lkIdent && seen.insert(lexem.VarInfo()).second) names.push_back(lexem.VarInfo()->Name);
    }
    return names;
}


std::string RunResult(const TStageRun& run) {
    if (!run.Error.empty()) return "";
    return run.Run.Finished ? std::to_string(run.Run.Result) : UiText(TText::RunStepLimit);
}

std::string RunVerdict(const TStageRun& run, const TStageRun& reference) {
    // The reference is recognised by its address, so callers must pass the element itself. A copy
    // of it would be compared by value instead.
    if (&run == &reference) return UiText(TText::RunReference);
    if (!run.Error.empty()) return UiText(TText::RunNotRun) + ": " + run.Error;
    // Must come before FirstDifference, whose empty answer for an unfinished run would otherwise
    // read as agreement.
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
    // The step limit outranks a difference. Otherwise the name comes from the earliest run that
    // differs; the reference compared with itself adds nothing.
    return limit              ? UiText(TText::RunStoppedAtLimit)
           : differs.empty() ? UiText(TText::RunAllAgree)
                             : UiText(TText::RunStagesDiffer) + ": " + differs;
}

namespace {

// The values a run gives its variables, in order, each with its step.
class TAssignments : public TRunWatcher {
public:
    struct TGiven {
        long Step;
        std::string Name;
        int32_t Value;
    };
    std::vector<TGiven> Given;

    void Step(int, const TSymbol*) override { ++Steps; }
    void Assigned(std::string_view name, int32_t value, bool variable) override {
        // Values that are not variables are dropped here, so they never enter the comparison. The
        // stored step is the count of Step calls so far, and the name is copied so that the record
        // does not depend on the view.
        if (variable) Given.push_back({Steps, std::string(name), value});
    }
    long Steps = 0;  // the steps of the run
};

}  // namespace

std::optional<TRunParting> FirstParting(const TCompilation& c, const TStartValues& start, std::string_view stage,
                                        long maxSteps, TCommandLines commands, const TCompilation* reference) {
    TAssignments tree, other;
    if (reference) {
        // Two compilations are run: only the tree of the reference is watched, and only the chosen
        // stage of c. That is why the stage may itself be "tree" here, while in the other branch
        // that name always goes to the tree's watcher.
        RunStages(*reference, start, maxSteps, {}, [&](std::string_view s) { return s == "tree" ? &tree : nullptr; });
        RunStages(c, start, maxSteps, commands, [&](std::string_view s) { return s == stage ? &other : nullptr; });
    } else {
        RunStages(c, start, maxSteps, commands, [&](std::string_view s) -> TRunWatcher* {
            return s == "tree" ? &tree : s == stage ? &other : nullptr;
        });
    }
    // The tree's values of each variable, in the order it gave them.
    std::unordered_map<std::string, std::vector<int32_t>> byName;
    for (const auto& g : tree.Given) byName[g.Name].push_back(g.Value);
    std::unordered_map<std::string, size_t> counts;
    for (const auto& g : other.Given) {
        // The number of earlier assignments to the same variable, so assignments are matched per
        // variable and the order between different variables does not matter. If the tree gives a
        // the values 1, 2 and the stage gives it 1, 3, the second has k = 1 and parts with 3
        // against 2.
        const size_t k = counts[g.Name]++;
        const auto found = byName.find(g.Name);
        const bool treeGave = found != byName.end() && k < found->second.size();
        if (treeGave && found->second[k] == g.Value) continue;
        // When the stage assigns more often than the tree did, the tree's last value stands in, or
        // 0 for a variable the tree never assigned.
        const int32_t treeValue = treeGave ? found->second[k] : found != byName.end() ? found->second.back() : 0;
        return TRunParting{g.Step, g.Name, g.Value, treeValue};
    }
    // A stage that ends without a value the tree gave (it took another
    // branch) parts at its last step, where the variable keeps the value it
    // had, in the order the tree gave them.
    if (other.Steps == 0) return std::nullopt;
    std::unordered_map<std::string, int32_t> last;
    for (const auto& g : other.Given) last[g.Name] = g.Value;
    std::unordered_map<std::string, size_t> seen;
    for (const auto& g : tree.Given) {
        // Finds the first tree value beyond those the stage gave. If the stage assigned a twice,
        // the tree's third value of a meets a seen count of 2 and is the one reported.
        if (seen[g.Name]++ != counts[g.Name]) continue;
        const auto had = last.find(g.Name);
        const auto given = start.find(g.Name);
        // The value the variable still holds: the last one the stage gave, else its start value,
        // else 0.
        const int32_t value = had != last.end() ? had->second : given != start.end() ? given->second : 0;
        return TRunParting{other.Steps, g.Name, value, g.Value};
    }
    return std::nullopt;
}
