// The prover of language B: every stage of every example, golden source
// and generated program proved under every option set; each fault that
// changes a result caught with start values the runs confirm, and one
// that changes none on a source proved all the same, bit by bit.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "Compile.h"
#include "Cp1251.h"
#include "FaultRuns.h"
#include "IdentTableTest.h"
#include "SourceFiles.h"
#include "StringList.h"
#include "prove/Prove.h"
#include "prove/Terms.h"

namespace {

namespace fs = std::filesystem;

// A seeded generator of single statements: choices nested in choices and
// assignments, chained or not, of or, xor and and.
class TStatementGen {
public:
    // The same seed repeats the same run of random numbers, so a failing program can be generated
    // again.
    explicit TStatementGen(unsigned seed) : Rng(seed) {}
    std::string Program() { return Statement(3) + ";"; }

private:
    // Both bounds are included, so the ranges below have to match their arrays: 0 to 7 for the
    // eight constants, 0 to 2 for the three operators.
    int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(Rng); }
    std::string Name() { return std::string(1, static_cast<char>('a' + Between(0, 4))); }
    std::string Operand() {
        static const char* const constants[] = {"0", "1", "3", "5", "6", "255", "65536", "2147483647"};
        return Between(0, 2) ? Name() : constants[Between(0, 7)];
    }
    std::string Expr(int depth) {
        // Depth 0 ends the recursion; above it two draws in five stop early, which varies the
        // shapes.
        if (depth == 0 || Between(0, 4) <= 1) return Operand();
        static const char* const ops[] = {" or ", " xor ", " and "};
        // Two separate declarations, so the numbers for left are drawn before those for right.
        const std::string left = Expr(depth - 1), right = Expr(depth - 1);
        return "(" + left + ops[Between(0, 2)] + right + ")";
    }
    std::string Statement(int depth) {
        // At depth 0 only an assignment is possible, which ends the nesting. Otherwise 0 and 1
        // give an assignment, 2 an if without else and 3 one with it. One assignment in four is
        // chained. If the then part is itself an if without else, the else that follows binds to
        // that inner if.
        const int pick = depth == 0 ? 0 : Between(0, 3);
        if (pick <= 1) return Name() + " := " + (Between(0, 3) ? "" : Name() + " := ") + Expr(3);
        const std::string condition = Expr(2), then = Statement(depth - 1);
        if (pick == 2) return "if " + condition + " then " + then;
        return "if " + condition + " then " + then + " else " + Statement(depth - 1);
    }

    std::mt19937 Rng;
};

// Language B's operations on terms compute what its runners compute.
TEST(TermsB, SymbolicOperationsComputeWhatTheRunnersCompute) {
    TTermPool pool;
    const TTerm a = pool.Atom(0), b = pool.Atom(1);
    // The extremes and mixed bit patterns go in as both operands, which makes 64 pairs for each
    // operation. The term is built once from two atoms, and Eval puts the numbers in afterwards.
    const int32_t values[] = {0, 1, -1, 6, 3, INT32_MIN, INT32_MAX, 0x5A5A5A5A};
    for (const TTriadKind kind : {tdOr, tdXor, tdAnd}) {
        const TTerm t = SymbolicOperation(pool, kind, a, b);
        for (const int32_t x : values)
            for (const int32_t y : values)
                EXPECT_EQ(pool.Eval(t, [&](int32_t atom) { return atom == 0 ? x : y; }), CalcOperation(kind, x, y));
    }
}

class ProveB : public WithIdentTable {
protected:
    static std::vector<TStageProof> ProveText(const std::string& text, int combo, TFault fault = TFault::None) {
        rtl::TStringList source;
        source.SetText(text);
        TCompileOptions options;
        // combo holds two option bits: 0 switches both off, 1 deletes constant triads, 2 deletes
        // same triads and 3 does both.
        options.DeleteConstTriads = combo & 1;
        options.DeleteSameTriads = combo & 2;
        options.KeepTriadStages = true;
        options.Fault = fault;
        const std::unique_ptr<TCompilation> c = Compile(source, options);
        // An empty result means that the source did not compile, not that a proof failed; callers
        // have to tell the two apart.
        if (!c->Succeeded()) return {};
        std::unique_ptr<TCompilation> reference;
        // With a fault set, a second compilation without it serves as the reference. The tests
        // expect four stages then, and three without one.
        if (fault != TFault::None) reference = CompileWithoutFault(source, options);
        return ProveStages(*c, {}, reference.get());
    }
    static std::string Verdicts(const std::vector<TStageProof>& proofs) {
        std::string text;
        for (const TStageProof& p : proofs)
            text += std::string(p.Stage) + ": " + rtl::Cp1251ToUtf8(ProofVerdictText(p, TLanguage::English)) + "\n";
        return text;
    }
};

TEST_F(ProveB, EveryExampleGoldenAndGeneratedProgramIsProvedUnderEveryOptionSet) {
    TNamedSources sources = SourceFiles({fs::path(EXAMPLES_DIR) / "b", fs::path(GOLDEN_B_DIR)});
    sources.push_back({"Zindel.txt", rtl::ReadFileBytes(std::string(EXAMPLES_DIR) + "/Zindel.txt")});
    TStatementGen gen(2026);
    for (int i = 0; i < 400; ++i) sources.push_back({"generated " + std::to_string(i), gen.Program()});
    size_t proved = 0;
    for (const auto& [name, text] : sources) {
        for (int combo = 0; combo < 4; ++combo) {
            const std::vector<TStageProof> proofs = ProveText(text, combo);
            // Sources that do not compile, such as examples of errors, are passed over.
            if (proofs.empty()) continue;
            ASSERT_EQ(proofs.size(), 3u) << name;
            EXPECT_TRUE(AllProved(proofs)) << name << " under option set " << combo << "\n"
                                           << Verdicts(proofs) << text;
            ++proved;
        }
    }
    // Guards against a run that skips nearly everything and still passes. The 400 generated
    // programs alone can give 1600 proofs, so more than 300 sources' worth have to get through.
    EXPECT_GT(proved, 1200u);
}

TEST_F(ProveB, EachFaultThatChangesAResultIsCaughtAndOneThatChangesNoneIsProved) {
    const struct {
        const char* Fault;
        const char* Example;
        const char* Parts;  // the first stage refuted; none: every stage proved
    } cases[] = {
        {"matrix", "b/faults.txt", "tree"},
        {"fold-variable", "b/faults.txt", "fold"},
        {"jump-past-target", "b/nested_if.txt", "triads"},
        // The folded operand is a, and the branch it is on runs only when
        // a is 0: the fault changes nothing there.
        {"fold-variable", "Zindel.txt", nullptr},
    };
    for (const auto& c : cases) {
        const std::string file = std::string(EXAMPLES_DIR) + "/" + c.Example;
        const std::optional<TFault> fault = FaultNamed(c.Fault, false);
        ASSERT_TRUE(fault);
        const std::vector<TStageProof> proofs = ProveText(rtl::ReadFileBytes(file), 0, *fault);
        ASSERT_EQ(proofs.size(), 4u) << c.Fault;
        // Once set, this stays set. With fold named, the stages before it have to be proved, and
        // fold and all after it refuted, since they carry the changed result on. A null Parts
        // never sets it, so every stage has to be proved.
        bool broken = false;
        for (const TStageProof& p : proofs) {
            broken = broken || (c.Parts && p.Stage == std::string(c.Parts));
            if (!broken) {
                EXPECT_EQ(p.Verdict, TProofVerdict::Proved) << c.Fault << " " << c.Example << "\n" << Verdicts(proofs);
                continue;
            }
            ASSERT_EQ(p.Verdict, TProofVerdict::Counterexample) << c.Fault << "\n" << Verdicts(proofs);
            // A counterexample counts only if running with its start values shows a difference; an
            // empty string here would mean that the runs never part.
            EXPECT_NE(faults::FirstParting(file, *fault, p.Input), "") << c.Fault << " on " << InputText(p.Input);
        }
    }
}

}  // namespace
