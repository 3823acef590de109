/*
 * Executes a triad list with a program counter, keeping one result per triad and one value per
 * variable, so an operand is a literal, a variable's current value or another triad's stored
 * result. A variable gets its start value on first use, and the closing report lists just the
 * variables the run met.
 */
#include "triads/TriadRun.h"

#include "names/FncTree.h"
#include "Language.h"

int32_t& TRunVariables::operator[](const TVarInfo* var) {
    const auto at = static_cast<size_t>(var->Index);
    if (at >= Values.size()) {
        // Index 5 on an empty vector makes six entries, 0 to 4 staying unmet. Growth can move the
        // values, so a returned reference must not be kept across another call.
        Values.resize(at + 1, 0);
        Met.resize(at + 1, false);
    }
    if (!Met[at]) {
        Met[at] = true;
        const auto given = Start.find(var->Name);
        Values[at] = given == Start.end() ? 0 : given->second;
    }
    return Values[at];
}

void TRunVariables::Report(TRunResult& run) const {
    for (size_t i = 0; i < Values.size(); ++i) {
        if (!Met[i]) continue;
        const std::string& name = IdentOfIndex(static_cast<int32_t>(i))->Name;
        if (name == "CompileTest") run.Result = Values[i];
        run.Vars.emplace_back(name, Values[i]);
    }
}

TRunResult RunTriadList(const TTriadList& list, const TStartValues& start, long maxSteps, TRunWatcher* watch) {
    TRunVariables slot(start);
    std::vector<int32_t> results(static_cast<size_t>(list.Count()), 0);
    auto value = [&](const TTriadArg& a) -> int32_t {
        switch (a.Kind) {
        case akNumber: return a.Value;
        case akIdent: return slot[a.Var()];
        case akTriad: return results[static_cast<size_t>(a.Value)];
        }
        return 0;
    };

    TRunResult run;
    int pc = 0;
    while (pc < list.Count()) {
        // Tested before the step is counted, so a run that ends exactly on the limit still counts
        // as finished.
        if (run.Steps == maxSteps) break;
        ++run.Steps;
        const TTriad& t = list.Triad(pc);
        if (watch) {
            watch->Step(pc, nullptr);
            if (t.Kind == tdAssign) watch->Assigned(t.Arg(1).Var()->Name, value(t.Arg(2)));
        }
        switch (t.Kind) {
        case tdIf: pc = value(t.Arg(1)) == 0 ? t.ArgValue(2) : pc + 1; break;
        case tdJump: pc = t.ArgValue(2); break;
        // Since C++17 the right side is evaluated first, so any growth caused by reading the
        // operand is over before slot gives the reference written through.
        case tdAssign: results[static_cast<size_t>(pc)] = slot[t.Arg(1).Var()] = value(t.Arg(2)), ++pc; break;
        case tdConst: results[static_cast<size_t>(pc)] = t.ArgValue(1), ++pc; break;
        case tdSame: results[static_cast<size_t>(pc)] = value(t.Arg(1)), ++pc; break;
        case tdNop: ++pc; break;
        default:
            results[static_cast<size_t>(pc)] = CalcOperation(t.Kind, value(t.Arg(1)), value(t.Arg(2)));
            ++pc;
            break;
        }
    }
    run.Finished = pc >= list.Count();
    slot.Report(run);
    return run;
}
