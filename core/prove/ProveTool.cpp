/*
 * Compiles a file, has its stages proved and writes the verdicts to stdout in one piece, then
 * returns an exit status that sums them up. A failed compilation ends the run with the status it
 * set, before a verdict is printed. When a fault is asked for, a second compilation without it
 * goes to the prover beside the first.
 */
#include "prove/ProveTool.h"

#include <cstdio>

#include "Cp1251.h"
#include "ExitStatus.h"
#include "prove/Prove.h"
#include "show/StageText.h"

int PrintProof(const std::string& fileName, const TCompileOptions& options) {
    int status = rtl::ExitDone;
    const std::unique_ptr<TCompilation> c = CompileForRun(fileName, options, status);
    if (!c) return status;
    std::unique_ptr<TCompilation> faultless;
    if (options.Fault != TFault::None) {
        TCompileOptions without = options;
        without.Fault = TFault::None;
        faultless = CompileForRun(fileName, without, status);
        if (!faultless) return status;
    }
    const TCommandLines commands{c->Program.Count() > 0 ? &c->Program : nullptr, 0};
    const std::vector<TStageProof> proofs = ProveStages(*c, commands, faultless.get());
    std::string out;
    bool counterexample = false, unknown = false;
    for (const TStageProof& p : proofs) {
        out += p.Stage;
        switch (p.Verdict) {
        case TProofVerdict::Proved: out += "\tproved\n"; break;
        case TProofVerdict::Counterexample:
            out += "\tcounterexample\t" + InputText(p.Input) + "\n";
            counterexample = true;
            break;
        case TProofVerdict::Unknown:
            out += "\tunknown\t" + rtl::Cp1251ToUtf8(ProofReason(p, LanguageFromEnvironment())) + "\n";
            unknown = true;
            break;
        }
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    // A counterexample outranks an unknown stage: with one of each the status is 4, not 5.
    return counterexample ? kExitCounterexample : unknown ? kExitUnknown : rtl::ExitDone;
}
