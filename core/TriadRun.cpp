/*
 * Interprets a triad list with a program counter, one triad per step. Each triad that yields a
 * value stores it in results under its own number, where later operands find it, and a loop
 * overwrites it on each pass. Variables live in vars through slot, and value reads any kind of
 * operand. The run ends when the counter leaves the list or the steps reach the limit.
 */
#include "TriadRun.h"

#include "FncTree.h"
#include "TrdCalc.h"

TRunResult RunTriadList(const TTriadList& list, int32_t input, long maxSteps) {
    // Variables by their node's index; set marks those the run met.
    std::vector<int32_t> vars;
    std::vector<bool> met;
    // A variable gets its start value when the run first meets it; the
    // table is only read, never added to.
    auto slot = [&](const TVarInfo* var) -> int32_t& {
        const auto at = static_cast<size_t>(var->Index);
        if (at >= vars.size()) {
            vars.resize(at + 1, 0);
            met.resize(at + 1, false);
        }
        if (!met[at]) {
            met[at] = true;
            vars[at] = var->Name == "InpVar" ? input : 0;
        }
        return vars[at];
    };
    std::vector<int32_t> results(static_cast<size_t>(list.Count()), 0);
    auto value = [&](const TTriadArg& a) -> int32_t {
        switch (a.Kind) {
        case akNumber: return a.Value;
        case akIdent: return slot(a.Var());
        case akTriad: return results[static_cast<size_t>(a.Value)];
        }
        return 0;
    };

    TRunResult run;
    int pc = 0;
    while (pc < list.Count()) {
        // Tested before the triad runs, so a program whose last triad is step maxSteps still
        // counts as finished.
        if (run.Steps == maxSteps) break;
        ++run.Steps;
        const TTriad& t = list.Triad(pc);
        switch (t.Kind) {
        // Zero means false and takes the jump. A target equal to Count() ends the run.
        case tdIf: pc = value(t.Arg(1)) == 0 ? t.ArgValue(2) : pc + 1; break;
        case tdJump: pc = t.ArgValue(2); break;
        // The right side is evaluated first and value returns a copy, so slot may resize vars
        // without harm. The assigned value is also the triad's result.
        case tdAssign: results[static_cast<size_t>(pc)] = slot(t.Arg(1).Var()) = value(t.Arg(2)), ++pc; break;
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
    for (size_t i = 0; i < vars.size(); ++i) {
        if (!met[i]) continue;
        const std::string& name = IdentOfIndex(static_cast<int32_t>(i))->Name;
        if (name == "CompileTest") run.Result = vars[i];
        run.Vars.emplace_back(name, vars[i]);
    }
    return run;
}
