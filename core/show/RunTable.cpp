/*
 * Turns finished runs and proofs into the texts, marks and column widths that the run page paints.
 * Each table starts with its headers and starting widths, returns early when there is nothing to
 * fill it with, and then adds rows whose cells match the headers by index. Differences are
 * measured against the first run of the list, so the order of the runs decides what gets marked.
 * Null stands for nothing run or proved; a list of runs that is passed must hold at least one run.
 */
#include "show/RunTable.h"

#include <algorithm>
#include <array>

#include "Cp1251.h"
#include "prove/Prove.h"
#include "show/ColumnWidth.h"
#include "Texts.h"

std::string StageCaption(std::string_view stage) {
    static const struct {
        std::string_view Stage;
        TText Caption;
    } captions[] = {{"reference", TText::RunStageReference},
                    {"tree", TText::RunStageTree},
                    {"triads", TText::RunStageTriads},
                    {"fold", TText::RunStageFold},
                    {"same", TText::RunStageSame},
                    {"asm", TText::RunStageAsm}};
    for (const auto& c : captions)
        if (c.Stage == stage) return UiText(c.Caption);
    // An unknown stage is shown by its own name rather than by an empty cell.
    return std::string(stage);
}

TRunTable StageRowsTable(bool compiled, const std::vector<TStageRun>* runs, const TCompilation* c) {
    static constexpr const char* kStages[] = {"tree", "triads", "fold", "same", "asm"};
    TRunTable t;
    t.Headers = {UiText(TText::RunStage), "CompileTest", UiText(TText::RunSteps), UiText(TText::RunCheck)};
    t.Widths = {190, 80, 50, 150};
    if (!compiled) return t;
    if (!runs || !c) {
        for (const char* stage : kStages) {
            t.Rows.push_back({{StageCaption(stage)}, {}, {}, {}});
            WidenFor(t.Widths[0], t.Rows.back()[0].Text);
        }
        return t;
    }
    // A column a variable, the program's first, then any other a run met;
    // the result has its own column.
    static const std::string kResult = "CompileTest";
    // The list of names must be complete before the first row is built, since each row takes its
    // size from Headers.
    std::vector<std::string> names;
    const auto add = [&](const std::string& name) {
        if (name != kResult && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    };
    for (const std::string& name : ProgramVariables(*c)) add(name);
    for (const TStageRun& r : *runs)
        for (const auto& [name, value] : r.Run.Vars) add(name);
    for (const std::string& name : names) {
        t.Headers.push_back(name);
        t.Widths.push_back(80);
    }
    const TStageRun& tree = runs->front();
    for (const TStageRun& r : *runs) {
        // A variable this run did not meet leaves its cell empty and unmarked.
        std::vector<TRunCell> row(t.Headers.size());
        row[0].Text = StageCaption(r.Stage);
        WidenFor(t.Widths[0], row[0].Text);
        row[1].Text = RunResult(r);
        row[2].Text = std::to_string(r.Run.Steps);
        // A step count is never cut.
        WidenFor(t.Widths[2], row[2].Text);
        // The mark covers a run that ended in an error as well as one that differs from the tree,
        // so the tree's own row can be marked too.
        row[3] = {RunVerdict(r, tree), !r.Error.empty() || !FirstDifference(r, tree).empty()};
        for (const auto& [name, value] : r.Run.Vars) {
            if (name == kResult) {
                row[1].Marked = Differs(r, tree, name, value);
                continue;
            }
            // The search cannot miss, as the names of every run were gathered above. names[2] goes
            // to column 6, after the four fixed columns.
            const size_t col = 4 + static_cast<size_t>(std::find(names.begin(), names.end(), name) - names.begin());
            row[col] = {std::to_string(value), Differs(r, tree, name, value)};
            WidenFor(t.Widths[col], row[col].Text);
        }
        t.Rows.push_back(std::move(row));
    }
    return t;
}

TRunTable VariableRowsTable(const std::vector<TStageRun>* runs, const TCompilation* c, const TStartValues& start) {
    TRunTable t;
    for (TText header : {TText::RunVariable, TText::RunStartValue, TText::RunTree, TText::RunTriads, TText::RunFold,
                         TText::RunSame})
        t.Headers.push_back(UiText(header));
    t.Widths = {76, 126, 50, 50, 90, 132};
    // A heading is never cut, in either language.
    for (size_t col = 0; col < t.Headers.size(); ++col) WidenFor(t.Widths[col], t.Headers[col]);
    t.EditableColumn = 1;
    if (!runs || !c) {
        t.Label = UiText(TText::RunNoProgram);
        return t;
    }
    const std::vector<std::string> names = ProgramVariables(*c);
    const TStageRun& tree = runs->front();
    // With a fault on, the faultless tree's column comes first.
    if (tree.Stage == std::string_view("reference")) {
        // Headers and widths both grow at index 2, so they stay in step and the editable column 1
        // does not move. The reference run is runs[0] and so falls into this new column.
        t.Headers.insert(t.Headers.begin() + 2, UiText(TText::FaultNone));
        t.Widths.insert(t.Widths.begin() + 2, 80);
        WidenFor(t.Widths[2], t.Headers[2]);
    }
    for (const std::string& name : names) {
        std::vector<TRunCell> row(t.Headers.size());
        const auto given = start.find(name);
        row[0].Text = name;
        row[1].Text = std::to_string(given == start.end() ? 0 : given->second);
        t.Rows.push_back(std::move(row));
    }
    // Run s fills column 2 + s. With six headers runs 0 to 3 take columns 2 to 5 and a fifth is
    // left out; the reference column makes room for one more.
    for (size_t s = 0; s < runs->size() && 2 + s < t.Headers.size(); ++s) {
        const TStageRun& r = (*runs)[s];
        for (const auto& [name, value] : r.Run.Vars) {
            const auto at = std::find(names.begin(), names.end(), name);
            // Rows exist for the program's own variables, so any other name a run met has no place
            // here.
            if (at == names.end()) continue;
            t.Rows[static_cast<size_t>(at - names.begin())][2 + s] = {std::to_string(value),
                                                                      Differs(r, tree, name, value)};
        }
    }
    t.Label = RunsSummary(*runs);
    return t;
}

TRunTable ProofTable(const std::vector<TStageProof>* proofs) {
    TRunTable t;
    t.Headers = {UiText(TText::RunStage), UiText(TText::ProveHeader)};
    t.Widths = {ColumnWidthFor(t.Headers[0]), 380};
    if (!proofs) return t;
    for (const TStageProof& p : *proofs) {
        // An unknown outcome is marked just like a counterexample: anything but Proved is.
        const bool proved = p.Verdict == TProofVerdict::Proved;
        t.Rows.push_back({{StageCaption(p.Stage)}, {ProofVerdictText(p, InterfaceLanguage()), !proved}});
        WidenFor(t.Widths[0], t.Rows.back()[0].Text);
        WidenFor(t.Widths[1], t.Rows.back()[1].Text);
    }
    return t;
}
