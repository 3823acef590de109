// What every fuzz target that compiles asks of the compilation: each stage
// proved to compute what the syntax tree computes for every input. A
// counterexample or an unknown aborts, after saying which stage and why.
#pragma once

#include <cstdio>
#include <cstdlib>

#include "Cp1251.h"
#include "prove/Prove.h"

inline void MustProve(const TCompilation& c, TCommandLines commands = {}) {
    for (const TStageProof& p : ProveStages(c, commands)) {
        if (p.Verdict == TProofVerdict::Proved) continue;
        std::fprintf(stderr, "%s: %s\n", p.Stage, rtl::Cp1251ToUtf8(ProofVerdictText(p, TLanguage::English)).c_str());
        std::abort();
    }
}
