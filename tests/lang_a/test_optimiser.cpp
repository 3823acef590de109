/*
 * Checks the two passes that simplify a triad list, constant folding and the removal of repeated
 * operations, and the arithmetic on constant operands. Source text goes through CompileA, a pass
 * rewrites c->Triads in place, and the result is read back as a Listing string or triad by triad.
 * Listings number triads from 1, while Triad(i) and the stored argument values count from 0. The
 * passes also reset infos attached to identifiers, so the tests that compile or run a pass use the
 * identifier table fixture.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <tuple>

#include "IdentTableTest.h"
#include "PipelineA.h"
#include "Language.h"

namespace {

using OptimiserA = WithIdentTable;

// Folding writes a known value straight into the triads that use it, so nothing reads the
// remaining C triads for their value and deleteConst can drop them. A source that does not compile
// is reported, but the helper still goes on to the listing.
std::string Folded(std::string_view source, bool deleteConst = false) {
    auto c = CompileA(source);
    EXPECT_TRUE(c->Built()) << source;
    FoldConstants(c->Triads);
    if (deleteConst) c->Triads.DeleteTriadsOfKind(tdConst);
    return Listing(*c);
}

// The pass points users of a repeat at the first operation, so deleting the same triads leaves no
// argument without its operand. Without deleteSame the listing shows which operation a repeat was
// matched with, as in same (^1, 0).
std::string WithoutRepeats(std::string_view source, bool deleteSame = false) {
    auto c = CompileA(source);
    EXPECT_TRUE(c->Built()) << source;
    RemoveSameTriads(c->Triads);
    if (deleteSame) c->Triads.DeleteTriadsOfKind(tdSame);
    return Listing(*c);
}

}  // namespace

// The logical operations look at the lowest bit only: 2 or 4 gives 0, 3 xor 0 gives 1, and not 2
// gives 1. Not reads A, while negation reads B. Sums and differences wrap around at 32 bits, and
// kinds that calculate nothing give 0.
TEST(TrdCalcA, Operations) {
    struct {
        TTriadKind Kind;
        int32_t A, B, Value;
    } cases[] = {
        {tdOr, 0, 0, 0}, {tdOr, 2, 1, 1}, {tdOr, 2, 4, 0}, {tdXor, 1, 1, 0}, {tdXor, 3, 0, 1},
        {tdAnd, 3, 1, 1}, {tdAnd, 2, 3, 0}, {tdNot, 0, 7, 1}, {tdNot, 1, 0, 0}, {tdNot, 2, 0, 1},
        {tdLess, -1, 0, 1}, {tdLess, 0, 0, 0}, {tdGreater, INT32_MIN, INT32_MAX, 0},
        {tdEqual, 5, 5, 1}, {tdNotEqual, 5, 5, 0},
        {tdAdd, INT32_MAX, 1, INT32_MIN}, {tdSub, INT32_MIN, 1, INT32_MAX},
        {tdNeg, 9, INT32_MIN, INT32_MIN}, {tdNeg, 0, 5, -5},
        {tdAssign, 1, 2, 0}, {tdNop, 1, 2, 0},
    };
    for (auto& c : cases)
        EXPECT_EQ(CalcOperation(c.Kind, c.A, c.B), c.Value) << int(c.Kind) << " " << c.A << " " << c.B;
}

// In the first case a is 2, so b becomes 5, b > 4 becomes 1 and the if tests a constant but stays
// in the list. A known value ends at an assignment of an unknown one or at a jump target: in the
// while case a < 3 is not folded, because the jmp comes back to it with another a.
TEST_F(OptimiserA, FoldsConstantsThroughAssignments) {
    struct {
        const char* Source;
        const char* Listing;
    } cases[] = {
        {"prog a := 2; b := a + 3; if (b > 4) x := 1 end.",
         "1: := (a, 2); 2: C (5, 0); 3: := (b, 5); 4: C (1, 0); 5: if (1, ^7); 6: := (x, 1); "
         "7: nop (0, 0) *"},
        {"prog a := 1; a := InpVar; b := a + 1 end.",
         "1: := (a, 1); 2: := (a, InpVar); 3: + (a, 1); 4: := (b, ^3); 5: nop (0, 0)"},
        {"prog a := 1; while (a < 3) do a := a + 1 end.",
         "1: := (a, 1); 2: < (a, 3) *; 3: if (^2, ^7); 4: + (a, 1); 5: := (a, ^4); "
         "6: jmp (1, ^2); 7: nop (0, 0) *"},
        {"prog if (1 > 2) x := 1 else x := 2 end.",
         "1: C (0, 0); 2: if (0, ^5); 3: := (x, 1); 4: jmp (1, ^6); 5: := (x, 2) *; 6: nop (0, 0) *"},
        {"prog x := -(2 + 3) end.", "1: C (5, 0); 2: C (-5, 0); 3: := (x, -5); 4: nop (0, 0)"},
        {"prog x := 2147483647 + 1 end.", "1: C (-2147483648, 0); 2: := (x, -2147483648); 3: nop (0, 0)"},
        // b := a hands a's known value on while the triad still reads a.
        {"prog a := 4; b := a; c := b - 1 end.",
         "1: := (a, 4); 2: := (b, a); 3: C (3, 0); 4: := (c, 3); 5: nop (0, 0)"},
    };
    for (auto& c : cases) EXPECT_EQ(Folded(c.Source), c.Listing) << c.Source;

    // Jump targets are renumbered as triads go: not (1 < 2) folds to 1 and then 0 in two C triads,
    // and without them the if jumps to ^3 instead of ^5.
    EXPECT_EQ(Folded("prog if (not (1 < 2)) x := 1 end.", true),
              "1: if (0, ^3); 2: := (x, 1); 3: nop (0, 0) *");
    EXPECT_EQ(Folded("prog if ((1 < 2) or (3 < 2)) x := 1 end.", true),
              "1: if (1, ^3); 2: := (x, 1); 3: nop (0, 0) *");
    EXPECT_EQ(Folded("prog if ((1 < 2) xor (2 < 3)) x := 1 end.", true),
              "1: if (0, ^3); 2: := (x, 1); 3: nop (0, 0) *");
}

TEST_F(OptimiserA, FoldedJumpTargetsPassTheirFlagOn) {
    // The loop head 1 < 2 is a jump target; it folds, and deleting it hands
    // the flag to the if that follows.
    EXPECT_EQ(Folded("prog while (1 < 2) do x := 1 end.", false),
              "1: C (1, 0) *; 2: if (1, ^5); 3: := (x, 1); 4: jmp (1, ^1); 5: nop (0, 0) *");
    // The exit moves from ^5 to ^4, while the jmp back keeps ^1, which is now the if itself.
    EXPECT_EQ(Folded("prog while (1 < 2) do x := 1 end.", true),
              "1: if (1, ^4) *; 2: := (x, 1); 3: jmp (1, ^1); 4: nop (0, 0) *");
}

// Repeats are found through one another: triad 4 repeats 1, so triad 5, which read ^4, is compared
// as - (^1, 1) and turns out to repeat 2.
TEST_F(OptimiserA, RemovesRepeatedOperations) {
    auto c = CompileA("prog c := (a + b) - 1; d := (a + b) - 1 end.");
    RemoveSameTriads(c->Triads);
    EXPECT_EQ(Listing(*c), "1: + (a, b); 2: - (^1, 1); 3: := (c, ^2); 4: same (^1, 0); "
                           "5: same (^2, 0); 6: := (d, ^2); 7: nop (0, 0)");
    std::vector<int> info;
    for (int i = 0; i < c->Triads.Count(); ++i) info.push_back(c->Triads.Triad(i).Info);
    // Info is one more than the highest dependency number of the operands: a + b gets 1 from two
    // unassigned variables, and the difference gets 2 from ^1. Assignments and same triads hold 0.
    EXPECT_EQ(info, (std::vector<int>{1, 2, 0, 0, 0, 0, 0}));

    // Operands are compared in order, so b + a does not repeat a + b. An assignment prevents a
    // match only when it changes an operand: a := 0 does, c := 0 does not. Triad 6 after the if is
    // a jump target, so the search starts afresh there.
    struct {
        const char* Source;
        const char* Listing;
    } cases[] = {
        {"prog c := a + b; d := b + a end.",
         "1: + (a, b); 2: := (c, ^1); 3: + (b, a); 4: := (d, ^3); 5: nop (0, 0)"},
        {"prog c := a + b; a := 0; d := a + b end.",
         "1: + (a, b); 2: := (c, ^1); 3: := (a, 0); 4: + (a, b); 5: := (d, ^4); 6: nop (0, 0)"},
        {"prog c := a + b; c := 0; d := a + b end.",
         "1: + (a, b); 2: := (c, ^1); 3: := (c, 0); 4: same (^1, 0); 5: := (d, ^1); 6: nop (0, 0)"},
        {"prog c := a + b; if (x < 1) c := 0; d := a + b end.",
         "1: + (a, b); 2: := (c, ^1); 3: < (x, 1); 4: if (^3, ^6); 5: := (c, 0); "
         "6: + (a, b) *; 7: := (d, ^6); 8: nop (0, 0)"},
        {"prog if ((a < b) or (a < b)) x := 1 end.",
         "1: < (a, b); 2: same (^1, 0); 3: or (^1, ^1); 4: if (^3, ^6); 5: := (x, 1); 6: nop (0, 0) *"},
    };
    for (auto& c : cases) EXPECT_EQ(WithoutRepeats(c.Source), c.Listing) << c.Source;
    EXPECT_EQ(WithoutRepeats("prog if ((a < b) or (a < b)) x := 1 end.", true),
              "1: < (a, b); 2: or (^1, ^1); 3: if (^2, ^5); 4: := (x, 1); 5: nop (0, 0) *");
}

TEST_F(OptimiserA, RepeatsAreFoundOnlyWithinTheirStretch) {
    // Thousands of stretches that use the same few operations: each repeat
    // goes to the first one of its own stretch, never to an earlier stretch.
    std::string source = "prog ";
    const int n = 3000;
    for (int i = 0; i < n; ++i) {
        // This runs through 2, 3 and 4 and is never 1, so a + k cannot be taken for a repeat of a
        // + 1.
        const std::string k = std::to_string(i % 3 + 2);
        source += "if (x < 1) y := 0; p := a + 1; q := a + " + k + "; r := a + 1; s := a + " + k + "; ";
    }
    source += "z := 0 end.";
    auto c = CompileA(source);
    RemoveSameTriads(c->Triads);
    int same = 0, stretch = 0;
    for (int i = 0; i < c->Triads.Count(); ++i) {
        const TTriad& t = c->Triads.Triad(i);
        // The triad after each if is a jump target and opens a stretch, so a match below this
        // index would reach back into an earlier one.
        if (t.IsJumpTarget) stretch = i;
        if (t.Kind != tdSame) continue;
        ++same;
        const int first = t.ArgValue(1);
        ASSERT_GE(first, stretch) << i;
        ASSERT_EQ(c->Triads.Triad(first).Kind, tdAdd) << i;
    }
    // In each round the sums for r and s repeat those for p and q.
    EXPECT_EQ(same, 2 * n);
}

TEST_F(OptimiserA, EmptyListOnlyResetsInfos) {
    TTriadList list;
    // The info is planted by hand, so with no triads to process only the pass's own reset can
    // remove it.
    AddIdent("a")->SetIdentInfo(std::make_unique<TConstInfo>(1));
    FoldConstants(list);
    EXPECT_EQ(AddIdent("a")->GetInfo(), nullptr);
    AddIdent("a")->SetIdentInfo(std::make_unique<TDepInfo>(1));
    RemoveSameTriads(list);
    EXPECT_EQ(AddIdent("a")->GetInfo(), nullptr);
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(OptimiserA, AStretchTooLongForTheCachesFindsTheSameRepeats) {
    // Half a million operations without a jump: the search fetches slots
    // ahead on keys it guesses, which the assignment to a at the end of
    // each round makes wrong. Each round repeats its first a + b three
    // times, and its difference comes to ^f - ^f.
    std::string source = "prog ";
    const int n = 100000;
    for (int i = 0; i < n; ++i) source += "p := a + b; q := a + b; r := (a + b) - (a + b); a := p; ";
    source += "z := 0 end.";
    auto c = CompileA(source);
    RemoveSameTriads(c->Triads);
    int same = 0, first = -1;
    for (int i = 0; i < c->Triads.Count(); ++i) {
        const TTriad& t = c->Triads.Triad(i);
        // Only the first sum of a round is still an addition, so first moves on once a round and
        // the repeats after it must name it.
        if (t.Kind == tdAdd) first = i;
        if (t.Kind == tdSame) {
            ++same;
            ASSERT_EQ(t.ArgValue(1), first) << i;
        }
        if (t.Kind == tdSub) {
            ASSERT_EQ(t.ArgValue(1), first) << i;
            ASSERT_EQ(t.ArgValue(2), first) << i;
        }
    }
    // The repeats in a round are the sum for q and both sums for r.
    EXPECT_EQ(same, 3 * n);
}

TEST_F(OptimiserA, LongStraightLineCodeStaysLinear) {
    // Many distinct operations in one stretch, then all of them again.
    std::string source = "prog ";
    const int n = 50000;
    // Only x is assigned, so the operands of a + i are unchanged in the second round and all n
    // sums repeat.
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < n; ++i) source += "x := a + " + std::to_string(i) + "; ";
    source += "y := 0 end.";
    auto c = CompileA(source);
    RemoveSameTriads(c->Triads);
    int same = 0;
    for (int i = 0; i < c->Triads.Count(); ++i) same += c->Triads.Triad(i).Kind == tdSame;
    EXPECT_EQ(same, n);
}

// Long stretches of random statements over a few variables, so that
// repeats are frequent and the table of first operations fills and keeps
// only its live entries many times over: the pass finds what a plain
// search finds, a map from every key of the stretch to its first triad.
TEST_F(OptimiserA, LongStretchesFindWhatAPlainSearchFinds) {
    // The fixed seed gives the same sequence of numbers on each run.
    std::mt19937 rng(17);
    const auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const std::string vars[] = {"a", "b", "c", "d", "e", "f", "InpVar"};
    std::function<std::string(int)> expr = [&](int depth) -> std::string {
        // A branch ends at depth 0 or by a one in three chance. Three leaves in four are
        // variables, the rest constants from 0 to 2, and so small a choice makes equal expressions
        // likely.
        if (depth == 0 || pick(3) == 0) return pick(4) ? vars[pick(7)] : std::to_string(pick(3));
        const char* ops[] = {" + ", " - "};
        return "(" + expr(depth - 1) + ops[pick(2)] + expr(depth - 1) + ")";
    };
    std::string source = "prog ";
    for (int i = 0; i < 60000; ++i) {
        // The range stops short of the last name, so InpVar is read but never assigned.
        const std::string target = vars[pick(6)];
        if (i % 20000 == 19999)
            source += "if (a < b) " + target + " := 1; ";  // a new stretch after it
        else
            source += target + " := " + expr(3) + "; ";
    }
    source += "CompileTest := a end.";
    auto c = CompileA(source);
    ASSERT_TRUE(c->Built());
    // Taken before the pass runs, so that the plain search and RemoveSameTriads start from the
    // same triads.
    TTriadList expected = c->Triads;

    using TKey = std::tuple<int, int, int32_t, int, int32_t, int32_t>;
    std::map<TKey, int> first;
    std::map<int32_t, int32_t> dependency;  // of an identifier, by its index
    const auto dependencyOf = [&](const TTriadArg& arg) -> int32_t {
        // Operands are packed: their values are copied before use.
        const int32_t value = arg.Value;
        if (arg.Kind == akIdent) return dependency.contains(value) ? dependency[value] : 0;
        return arg.Kind == akTriad ? expected.Triad(value).Info : 0;
    };
    int operations = 0, repeats = 0;
    for (int i = 0; i < expected.Count(); ++i) {
        TTriad& t = expected.Triad(i);
        if (t.IsJumpTarget) {
            first.clear();
            dependency.clear();
        }
        // This must come before the key is built, or two operations on equal repeats would get
        // different keys. One step is enough, because a same triad names an entry of first, and
        // those stay operations.
        for (int j = 1; j <= 2; ++j)
            if (t.ArgKind(j) == akTriad && expected.Triad(t.ArgValue(j)).Kind == tdSame)
                t.SetArgValue(j, expected.Triad(t.ArgValue(j)).ArgValue(1));
        if (t.Kind == tdAssign) {
            // Counting from 1 leaves 0 to mean that the identifier has not been assigned in this
            // stretch.
            dependency[int32_t{t.Arg(1).VarIndex}] = i + 1;
        } else if (IsOperationKind(t.Kind)) {
            ++operations;
            // An assignment at index i gives its variable i + 1, so a later operation reading it
            // gets at least i + 2, more than any operation before the assignment can have. With a
            // assigned at index 2, a + b gets 4 where it had 1, and the keys differ.
            t.Info = std::max(dependencyOf(t.Arg(1)), dependencyOf(t.Arg(2))) + 1;
            const TKey key{t.Kind, t.ArgKind(1), t.ArgValue(1), t.ArgKind(2), t.ArgValue(2), int32_t{t.Info}};
            // emplace leaves an existing entry alone, so at->second remains the first triad with
            // this key.
            const auto [at, added] = first.emplace(key, i);
            if (added) continue;
            ++repeats;
            TTriad same(tdSame, TTriadArg::Triad(at->second), TTriadArg::Number(0));
            same.IsJumpTarget = t.IsJumpTarget;
            t = same;
        }
    }
    // These bounds keep the comparison from passing on a program with too few operations or hardly
    // any repeats.
    ASSERT_GT(operations, 100000);
    ASSERT_GT(repeats, operations / 20);

    RemoveSameTriads(c->Triads);
    // Repeats are replaced in place, not removed, so the two lists can be compared index by index.
    ASSERT_EQ(c->Triads.Count(), expected.Count());
    for (int i = 0; i < expected.Count(); ++i) {
        const TTriad& got = c->Triads.Triad(i);
        const TTriad& want = expected.Triad(i);
        ASSERT_TRUE(got.IsEqual(want) && got.Info == want.Info && got.IsJumpTarget == want.IsJumpTarget)
            << TriadText(got, i) << " against " << TriadText(want, i);
    }
}
