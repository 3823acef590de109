// The prover of language A: terms that keep their values as they are
// simplified, every stage of every example, golden source and generated
// program proved under every option set, and each deliberate fault that
// changes a result caught with an input that the runs confirm, even one
// the execution tier's six inputs miss.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "Compile.h"
#include "Cp1251.h"
#include "SourceFiles.h"
#include "StringList.h"
#include "FaultRuns.h"
#include "FuzzOptions.h"
#include "IdentTableTest.h"
#include "ProgramGen.h"
#include "prove/BitDecide.h"
#include "prove/SmallMap.h"
#include "prove/Prove.h"
#include "prove/Terms.h"

namespace {

namespace fs = std::filesystem;

// Builds the same random expression twice: as a term of the pool, and as
// a function computing its value directly on 32-bit words.
struct TRandomTerm {
    TTerm Term;
    std::function<uint32_t(const std::vector<uint32_t>&)> Value;
};

TRandomTerm RandomTerm(TTermPool& pool, std::mt19937& rng, int depth) {
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    if (depth == 0 || pick(4) == 0) {
        if (pick(2)) {
            const int atom = pick(3);
            return {pool.Atom(atom), [atom](const std::vector<uint32_t>& v) { return v[atom]; }};
        }
        static const int32_t constants[] = {0, 1, -1, 2, 0xFF, ~0xFF, INT32_MIN, INT32_MAX, 7};
        const int32_t c = constants[pick(9)];
        return {pool.Const(c), [c](const std::vector<uint32_t>&) { return static_cast<uint32_t>(c); }};
    }
    const TRandomTerm a = RandomTerm(pool, rng, depth - 1), b = RandomTerm(pool, rng, depth - 1);
    const auto fa = a.Value, fb = b.Value;
    switch (pick(10)) {
    case 0: return {pool.Add(a.Term, b.Term), [=](auto& v) { return fa(v) + fb(v); }};
    case 1: return {pool.Sub(a.Term, b.Term), [=](auto& v) { return fa(v) - fb(v); }};
    case 2: return {pool.Neg(a.Term), [=](auto& v) { return 0u - fa(v); }};
    case 3: return {pool.And(a.Term, b.Term), [=](auto& v) { return fa(v) & fb(v); }};
    case 4: return {pool.Or(a.Term, b.Term), [=](auto& v) { return fa(v) | fb(v); }};
    case 5: return {pool.Xor(a.Term, b.Term), [=](auto& v) { return fa(v) ^ fb(v); }};
    case 6: return {pool.Not(a.Term), [=](auto& v) { return ~fa(v); }};
    case 7:
        return {pool.Less(a.Term, b.Term),
                [=](auto& v) { return static_cast<int32_t>(fa(v)) < static_cast<int32_t>(fb(v)) ? 1u : 0u; }};
    case 8: return {pool.Equal(a.Term, b.Term), [=](auto& v) { return fa(v) == fb(v) ? 1u : 0u; }};
    default: return {pool.Truth(a.Term), [=](auto& v) { return fa(v) != 0 ? 1u : 0u; }};
    }
}

// A run's values, from a few entries searched in turn to thousands found
// by their index, emptied at joins and copied at branches, hold what a
// plain map holds.
TEST(SmallMap, HoldsWhatAMapHoldsAtEverySize) {
    std::mt19937 random(7);
    TSmallMap map;
    std::map<int32_t, TTerm> model;
    for (int round = 0; round < 40; ++round) {
        // Keys in turn, as the compiler numbers them, and a few far apart;
        // or, every other round, increasing with gaps (a triad list's
        // results), until some rounds set a smaller key at the end.
        const int32_t keys = 1 + static_cast<int32_t>(random() % 3000);
        const bool increasing = round % 2 == 1;
        int32_t next = static_cast<int32_t>(random() % 5);
        for (int i = 0; i < 4000; ++i) {
            int32_t key = static_cast<int32_t>(random() % static_cast<uint32_t>(keys));
            if (i % 97 == 0) key = INT32_MIN + key;
            if (increasing) {
                key = next;
                next += random() % 4 == 0 ? 1 + static_cast<int32_t>(random() % 6) : 1;
                if (round % 4 == 3 && i == 3000) key = static_cast<int32_t>(random() % 50);
            }
            const TTerm value = random();
            map.Set(key, value);
            model[key] = value;
        }
        const TSmallMap copy = map;
        for (int32_t key = -5; key < std::max(keys, next) + 5; ++key)
            ASSERT_EQ(copy.Find(key) != nullptr, model.count(key) == 1) << key;
        for (const auto& [key, value] : model) {
            const TTerm* found = copy.Find(key);
            ASSERT_TRUE(found) << key;
            ASSERT_EQ(*found, value) << key;
        }
        ASSERT_EQ(copy.Entries().size(), model.size());
        if (round % 3 == 0) map.Clear(), model.clear();
    }
}

TEST(Terms, SimplifiedTermsKeepTheirValues) {
    std::mt19937 rng(2026);
    TTermPool pool;
    const std::vector<uint32_t> samples[] = {{0, 0, 0}, {1, 2, 3}, {~0u, 1, 0x80000000u}, {0xFF, 0x100, 7},
                                             {0x7FFFFFFF, 0x80000000u, 1}};
    for (int i = 0; i < 3000; ++i) {
        const TRandomTerm t = RandomTerm(pool, rng, 4);
        for (const auto& v : samples) {
            const int32_t value = pool.Eval(t.Term, [&](int32_t atom) { return static_cast<int32_t>(v[atom]); });
            ASSERT_EQ(static_cast<uint32_t>(value), t.Value(v)) << pool.Text(t.Term, [](int32_t a) {
                return "v" + std::to_string(a);
            });
        }
    }
    // The same operations in another order or written otherwise are one
    // term.
    const TTerm x = pool.Atom(0), y = pool.Atom(1), one = pool.Const(1);
    EXPECT_EQ(pool.Add(x, y), pool.Add(y, x));
    EXPECT_EQ(pool.Sub(x, one), pool.Add(x, pool.Const(-1)));
    EXPECT_EQ(pool.Neg(pool.Sub(y, x)), pool.Sub(x, y));
    EXPECT_EQ(pool.Neg(pool.Sub(x, one)), pool.Sub(one, x));
    const TTerm less = pool.Less(x, y);
    // setl al; and eax,1: the low byte of eax replaced, then one bit kept.
    const TTerm low = pool.Or(pool.And(y, pool.Const(~0xFF)), pool.And(less, pool.Const(0xFF)));
    EXPECT_EQ(pool.And(low, one), less);
    EXPECT_EQ(pool.Truth(less), less);
    EXPECT_EQ(pool.Xor(pool.Equal(less, pool.Const(0)), one), less);
}

// Bit by bit, exactly: a term of bitwise operations that must be 0 and
// others that must not.
TEST(Terms, BitwiseQuestionsAreDecidedWithValuesThatAnswerThem) {
    TTermPool pool;
    const TTerm a = pool.Atom(0), b = pool.Atom(1);
    std::map<int32_t, int32_t> values;
    // a and b both 0 leaves a or b no bit.
    EXPECT_EQ(DecideBits(pool, {a, b}, {pool.Or(a, b)}, values), TBitAnswer::Impossible);
    // a & 5 with a = 0 is 0.
    EXPECT_EQ(DecideBits(pool, {a}, {pool.And(a, pool.Const(5))}, values), TBitAnswer::Impossible);
    // a & b not 0, a xor b not 0 and not a & 6 bits: possible, and the
    // values found say so.
    const TTerm both = pool.And(a, b), either = pool.Xor(a, b), six = pool.And(a, pool.Const(6));
    ASSERT_EQ(DecideBits(pool, {six}, {both, either}, values), TBitAnswer::Possible);
    const auto at = [&](int32_t atom) { return values[atom]; };
    EXPECT_NE(pool.Eval(both, at), 0);
    EXPECT_NE(pool.Eval(either, at), 0);
    EXPECT_EQ(pool.Eval(six, at), 0);
    // Arithmetic is not bitwise.
    EXPECT_EQ(DecideBits(pool, {}, {pool.Add(a, b)}, values), TBitAnswer::Unknown);
}

// The operations of the triads on terms compute, for any operands, what
// the runners compute on numbers.
TEST(Terms, SymbolicOperationsComputeWhatTheRunnersCompute) {
    TTermPool pool;
    const TTerm a = pool.Atom(0), b = pool.Atom(1);
    std::mt19937 rng(5);
    std::vector<int32_t> values = {0, 1, -1, 2, INT32_MIN, INT32_MAX, 7, -7, 255, 256};
    for (int i = 0; i < 40; ++i) values.push_back(static_cast<int32_t>(rng()));
    for (int kind = 0; kind < TriadKindCount; ++kind) {
        if (!IsOperationKind(static_cast<TTriadKind>(kind))) continue;
        const TTerm t = SymbolicOperation(pool, static_cast<TTriadKind>(kind), a, b);
        for (const int32_t x : values)
            for (const int32_t y : values)
                ASSERT_EQ(pool.Eval(t, [&](int32_t atom) { return atom == 0 ? x : y; }),
                          CalcOperation(static_cast<TTriadKind>(kind), x, y))
                    << TriadKinds[kind].Name << " " << x << " " << y;
    }
}

class Prove : public WithIdentTable {
protected:
    static std::vector<TStageProof> ProveText(const std::string& text, const TCompileOptions& given,
                                              TFault fault = TFault::None) {
        rtl::TStringList source;
        source.SetText(text);
        TCompileOptions options = given;
        options.KeepTriadStages = true;
        options.Fault = fault;
        const std::unique_ptr<TCompilation> c = Compile(source, options);
        if (!c->Succeeded()) return {};
        std::unique_ptr<TCompilation> reference;
        if (fault != TFault::None) reference = CompileWithoutFault(source, options);
        return ProveStages(*c, {&c->Program, 0}, reference.get());
    }

    // The eight option sets of the batch compiler: -A, -C and -S each on
    // or off.
    static TCompileOptions OptionSet(int combo) { return BatchOptions(static_cast<uint8_t>(combo)); }

    // The first stage whose run parts from the tree's on a few inputs, and
    // the input; empty when none does.
    static std::string RunsPart(const std::string& text, const TCompileOptions& given) {
        rtl::TStringList source;
        source.SetText(text);
        TCompileOptions options = given;
        options.KeepTriadStages = true;
        const std::unique_ptr<TCompilation> c = Compile(source, options);
        for (const int32_t input : {0, 1, -1, 12345, INT32_MIN}) {
            const std::vector<TStageRun> runs = RunStages(*c, {{"InpVar", input}}, 200000, {&c->Program, 0});
            for (const TStageRun& run : runs)
                if (!FirstDifference(run, runs[0]).empty()) return std::string(run.Stage) + " " + std::to_string(input);
        }
        return "";
    }

    static std::string Verdicts(const std::vector<TStageProof>& proofs) {
        std::string text;
        for (const TStageProof& p : proofs)
            text += std::string(p.Stage) + ": " + rtl::Cp1251ToUtf8(ProofVerdictText(p, TLanguage::English)) + "\n";
        return text;
    }
};

TEST_F(Prove, EveryExampleGoldenAndGeneratedProgramIsProvedUnderEveryOptionSet) {
    TNamedSources sources = SourceFiles({fs::path(EXAMPLES_DIR), fs::path(GOLDEN_A_DIR)});
    // More programs, or others, for a longer search: TARVEK_PROVE_RANDOM
    // and TARVEK_PROVE_SEED.
    const char* count = std::getenv("TARVEK_PROVE_RANDOM");
    const char* seed = std::getenv("TARVEK_PROVE_SEED");
    TProgramGen gen(seed ? std::atoi(seed) : 30);
    const int n = count ? std::atoi(count) : 300;
    for (int i = 0; i < n; ++i) sources.push_back({"generated " + std::to_string(i), gen.Program()});
    size_t proved = 0;
    for (const auto& [name, text] : sources) {
        for (int combo = 0; combo < 8; ++combo) {
            const std::vector<TStageProof> proofs = ProveText(text, OptionSet(combo));
            if (proofs.empty()) continue;  // a source with an error
            ASSERT_EQ(proofs.size(), 4u) << name;
            EXPECT_TRUE(AllProved(proofs)) << name << " under option set " << combo << "\n"
                                           << Verdicts(proofs) << text;
            ++proved;
            // What is proved for every input holds for those run.
            EXPECT_EQ(RunsPart(text, OptionSet(combo)), "") << name << "\n" << text;
        }
    }
    EXPECT_GT(proved, 2400u);
}

// Each fault, on a source where it changes a result for some input: the
// stage it breaks and every later one get a counterexample, which the runs
// confirm; the stages before are proved.
TEST_F(Prove, EachFaultIsCaughtWithAnInputTheRunsConfirm) {
    struct {
        const char* Fault;
        const char* Example;
        const char* Parts;
    } const cases[] = {
        {"matrix", "faults.txt", "tree"},
        {"fold-no-wrap", "faults.txt", "fold"},
        {"fold-variable", "faults.txt", "fold"},
        {"same-across-assign", "faults.txt", "same"},
        {"jump-past-target", "nested_if.txt", "triads"},
        {"compare-reversed", "nested_if.txt", "asm"},
        {"lost-eax", "loop.txt", "asm"},
    };
    const char* const stages[] = {"tree", "triads", "fold", "same", "asm"};
    for (const auto& c : cases) {
        const std::string file = std::string(EXAMPLES_DIR) + "/" + c.Example;
        const std::optional<TFault> fault = FaultNamed(c.Fault, true);
        ASSERT_TRUE(fault);
        const std::vector<TStageProof> proofs = ProveText(rtl::ReadFileBytes(file), {}, *fault);
        ASSERT_EQ(proofs.size(), 5u) << c.Fault;
        bool broken = false;
        for (size_t i = 0; i < proofs.size(); ++i) {
            EXPECT_STREQ(proofs[i].Stage, stages[i]);
            broken = broken || proofs[i].Stage == std::string(c.Parts);
            if (!broken) {
                EXPECT_EQ(proofs[i].Verdict, TProofVerdict::Proved) << c.Fault << " " << Verdicts(proofs);
                continue;
            }
            ASSERT_EQ(proofs[i].Verdict, TProofVerdict::Counterexample) << c.Fault << " " << Verdicts(proofs);
            // The runs with the fault part from the tree without it on
            // that input, at that stage or before.
            const std::string parts = faults::FirstParting(file, *fault, proofs[i].Input);
            EXPECT_NE(parts, "") << c.Fault << " on " << InputText(proofs[i].Input);
        }
    }
}

// A fault none of the six inputs the execution tier runs shows: the runs
// agree on them, the prover still finds the input that tells.
TEST_F(Prove, AFaultTheSixInputsMissIsFound) {
    const std::string text = "prog if ((InpVar = 12345) and (InpVar < 20000)) CompileTest := 1 end.";
    TCompileOptions options;
    options.KeepTriadStages = true;
    options.Fault = TFault::CompareReversed;
    rtl::TStringList source;
    source.SetText(text);
    const std::unique_ptr<TCompilation> c = Compile(source, options);
    ASSERT_TRUE(c->Succeeded());
    for (const int32_t input : {0, 1, -1, 7, INT32_MIN, INT32_MAX}) {
        const std::vector<TStageRun> runs = RunStages(*c, {{"InpVar", input}}, 1000, {&c->Program, 0});
        for (const TStageRun& run : runs) EXPECT_EQ(FirstDifference(run, runs[0]), "") << input;
    }
    const std::vector<TStageProof> proofs = ProveText(text, {}, TFault::CompareReversed);
    ASSERT_EQ(proofs.size(), 5u);
    EXPECT_EQ(proofs[4].Verdict, TProofVerdict::Counterexample) << Verdicts(proofs);
    EXPECT_EQ(InputText(proofs[4].Input), "12345");
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(proofs[i].Verdict, TProofVerdict::Proved) << proofs[i].Stage;
}

// Where a stage and the tree part, the matcher says on which variable and
// with which terms; the verdict, when no input tried shows it, says so in
// either language.
TEST_F(Prove, AStageThatCannotBeMatchedIsUnknownWithTheReason) {
    TTermPool pool;
    const std::function<bool(int32_t)> isInput = [](int32_t) { return true; };
    rtl::TStringList source;
    source.SetText("prog a := InpVar; b := a + 1 end.");
    TCompileOptions options;
    options.KeepTriadStages = true;
    const std::unique_ptr<TCompilation> c = Compile(source, options);
    ASSERT_TRUE(c->Succeeded());
    // The folded list stands in for a stage that computes b otherwise.
    c->Folded.Triad(1).Kind = tdSub;
    TProofParting parting;
    const auto tree = TreeCursor(*c->Root, &isInput);
    const auto stage = TriadListCursor(c->Folded, &isInput);
    EXPECT_FALSE(RunsMatch(*tree, *stage, 100, pool, parting));
    EXPECT_EQ(parting.Why, TText::ProveWhyValue);
    EXPECT_EQ(parting.Name, "b");
    EXPECT_EQ(parting.Detail, "(InpVar + -1) <> (InpVar + 1)");
    TStageProof proof;
    proof.Stage = "fold";
    proof.Verdict = TProofVerdict::Unknown;
    proof.Parting = parting;
    proof.Parting.Tried = 47;
    EXPECT_EQ(rtl::Cp1251ToUtf8(ProofVerdictText(proof, TLanguage::English)),
              "unknown: b gets another value than in the tree: (InpVar + -1) <> (InpVar + 1); none of the 47 "
              "inputs tried shows a difference");
    EXPECT_EQ(rtl::Cp1251ToUtf8(ProofVerdictText(proof, TLanguage::Russian)),
              "не доказано: b получает иное значение, чем в дереве: (InpVar + -1) <> (InpVar + 1); ни один из 47 "
              "испытанных входов не показал различия");
}

// A loop that never ends in the tree is proved alike in every stage: the
// runs pass the loop's head again with the same terms. With both
// conditions folded, a loop in a loop leaves two labels before one command.
TEST_F(Prove, LoopsThatDoNotEndAreProvedToLoopAlike) {
    for (const char* text : {"prog i := 0; while (InpVar = InpVar) do i := i + 1; CompileTest := i end.",
                             "prog while (0 < 1) do while (1 < 2) do x := 1 end."})
        for (int combo = 0; combo < 8; ++combo) {
            const std::vector<TStageProof> proofs = ProveText(text, OptionSet(combo));
            EXPECT_TRUE(AllProved(proofs)) << text << " " << combo << "\n" << Verdicts(proofs);
        }
}

}  // namespace
