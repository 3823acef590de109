// Runs the unoptimised triads of a language A program directly, on 32-bit
// integers with wrap-around: the reference the compiled programs must
// agree with.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>

#include "names/FncTree.h"
#include "Language.h"
#include "triads/Triads.h"

// The final value of CompileTest for the input, or none when the program
// runs longer than maxSteps triads or reads a variable it never assigned.
inline std::optional<int32_t> RunTriads(const TTriadList& list, int32_t input,
                                        long maxSteps = 10000000) {
    bool unassigned = false;
    std::unordered_map<const TVarInfo*, int32_t> vars;
    vars[AddIdent("InpVar")] = input;
    std::vector<int32_t> results(list.Count());
    auto value = [&](const TTriadArg& a) -> int32_t {
        switch (a.Kind) {
        case akNumber: return a.Value;
        case akIdent: {
            auto it = vars.find(a.Var());
            if (it != vars.end()) return it->second;
            unassigned = true;
            return 0;
        }
        case akTriad: return results[a.Value];
        }
        return 0;
    };
    int pc = 0;
    for (long steps = 0; pc < list.Count(); ++steps) {
        if (steps > maxSteps || unassigned) return std::nullopt;
        const TTriad& t = list.Triad(pc);
        switch (t.Kind) {
        case tdIf: pc = value(t.Arg(1)) == 0 ? t.ArgValue(2) : pc + 1; break;
        case tdJump: pc = t.ArgValue(2); break;
        case tdAssign:
            results[pc] = vars[t.Arg(1).Var()] = value(t.Arg(2));
            ++pc;
            break;
        case tdNop:
        case tdConst:
        case tdSame: ++pc; break;
        default:
            results[pc] = CalcOperation(t.Kind, value(t.Arg(1)), value(t.Arg(2)));
            ++pc;
            break;
        }
    }
    auto result = vars.find(AddIdent("CompileTest"));
    if (unassigned || result == vars.end()) return std::nullopt;
    return result->second;
}
