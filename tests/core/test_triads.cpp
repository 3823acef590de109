/*
 * Checks the text form of triads, their equality, and the deletion of triads from a list. The
 * deletion tests build small lists by hand, mark jump targets, delete, and compare the printed
 * result, so renumbered references and moved flags show up in one comparison. Indices in the code
 * count from 0 while the printed text counts from 1, which matters when reading the expected
 * strings. Tests that name variables run on a fixture with an identifier table; the others use
 * numbers and references alone.
 */
#include <gtest/gtest.h>

#include "names/FncTree.h"
#include "IdentTableTest.h"
#include "triads/Triads.h"

namespace {

TTriadArg N(int v) { return TTriadArg::Number(v); }
// Takes an index from 0, and the text shows one more: R(1) prints as ^2.
TTriadArg R(int i) { return TTriadArg::Triad(i); }

// The list is printed over a line already there, so the empty-list test fails if old lines
// survive. Line i is paired with triad i, which needs exactly one line a triad; " *" is added here
// because the printed text does not show jump targets.
std::vector<std::string> Print(const TTriadList& list) {
    rtl::TStringList lines;
    lines.Add("stale");
    list.PrintTriads(lines);
    std::vector<std::string> out;
    for (int i = 0; i < lines.Count(); ++i)
        out.push_back(std::string(lines[i]) + (list.Triad(i).IsJumpTarget ? " *" : ""));
    return out;
}

using TriadTexts = WithIdentTable;

}  // namespace

TEST_F(TriadTexts, OfEveryKindAndLength) {
    TVarInfo* x = AddIdent("x");
    EXPECT_EQ(TriadText(TTriad(tdAssign, TTriadArg::Ident(x), R(1)), 2), "3:\t:= (x, ^2)");
    // Negation prints just like a subtraction from 0, so the text alone does not tell the two
    // kinds apart.
    EXPECT_EQ(TriadText(TTriad(tdNeg, N(0), TTriadArg::Ident(x)), 0), "1:\t- (0, x)");
    EXPECT_EQ(TriadText(TTriad(tdSub, N(0), TTriadArg::Ident(x)), 0), "1:\t- (0, x)");
    EXPECT_EQ(TriadText(TTriad(tdConst, N(-5), N(0)), 9), "10:\tC (-5, 0)");
    EXPECT_EQ(ArgText(N(INT32_MIN)), "-2147483648");
    // The largest index whose number, one higher, still fits 32 bits.
    EXPECT_EQ(TriadText(TTriad(tdNotEqual, N(INT32_MIN), R(INT32_MAX - 1)), INT32_MAX - 1),
              "2147483647:\t<> (-2147483648, ^2147483647)");
    // Names of every length, up to far beyond what a line of triads holds.
    for (size_t length : {1, 90, 100, 111, 112, 113, 127, 200, 5000}) {
        const std::string name(length, 'n'), other(length, 'o');
        TVarInfo* n = AddIdent(name);
        TVarInfo* o = AddIdent(other);
        EXPECT_EQ(TriadText(TTriad(tdAdd, TTriadArg::Ident(n), TTriadArg::Ident(o)), 123456),
                  "123457:\t+ (" + name + ", " + other + ")")
            << length;
        EXPECT_EQ(TriadText(TTriad(tdAssign, TTriadArg::Ident(n), R(-2147483647)), 0),
                  "1:\t:= (" + name + ", ^-2147483646)")
            << length;
    }

    TTriad a(tdAdd, TTriadArg::Ident(x), N(1)), b(tdAdd, TTriadArg::Ident(x), N(1));
    // Info and the jump flag differ from here on, yet the triads must stay equal: only the kind
    // and the arguments count.
    b.Info = 7;
    b.IsJumpTarget = true;
    EXPECT_TRUE(a.IsEqual(b));
    EXPECT_FALSE(a.IsEqual(TTriad(tdAdd, TTriadArg::Ident(AddIdent("X")), N(1))));
    EXPECT_FALSE(a.IsEqual(TTriad(tdSub, TTriadArg::Ident(x), N(1))));
    // The same value under different argument kinds is not the same argument: the number 1 is not
    // a reference to triad 1.
    EXPECT_FALSE(ArgsEqual(N(1), R(1)));
}

TEST(Triads, EmptyListPrintsNothing) {
    TTriadList list;
    EXPECT_TRUE(Print(list).empty());
    list.DeleteTriadsOfKind(tdConst);
    EXPECT_EQ(list.Count(), 0);
}

TEST(Triads, DeleteTriadsOfKindRedirectsReferencesAndFlags) {
    TTriadList list;
    list.Add(TTriad(tdAdd, N(1), N(2)));     // 0
    list.Add(TTriad(tdConst, N(3), N(0)));   // 1 removed
    list.Add(TTriad(tdConst, N(4), N(0)));   // 2 removed, jump target
    list.Add(TTriad(tdSub, R(0), R(2)));     // 3
    list.Add(TTriad(tdAdd, R(1), R(3)));     // 4
    list.Add(TTriad(tdIf, R(4), R(1)));      // 5
    list.Add(TTriad(tdConst, N(5), N(0)));   // 6 removed, last but one
    list.Add(TTriad(tdNop, N(0), N(0)));     // 7
    list.Triad(2).IsJumpTarget = true;
    list.Triad(6).IsJumpTarget = true;
    list.Triad(4).Info = 42;
    // Triads 3, 4, 5 and 7 become 1, 2, 3 and 4. A reference to a deleted triad moves to the next
    // one kept, so R(1) and R(2) both end at old 3, printed ^2, even inside that triad itself. The
    // flags of 2 and 6 pass on to old 3 and old 7 in the same way.
    list.DeleteTriadsOfKind(tdConst);
    EXPECT_EQ(Print(list), (std::vector<std::string>{
                               "1:\t+ (1, 2)", "2:\t- (^1, ^2) *", "3:\t+ (^2, ^2)",
                               "4:\tif (^3, ^2)", "5:\tnop (0, 0) *"}));
    // Info travels with its triad: the 42 set on index 4 is found at 2.
    EXPECT_EQ(list.Triad(2).Info, 42);
}

TEST(Triads, DeleteOfAnAbsentKindChangesNothing) {
    TTriadList list;
    list.Add(TTriad(tdAdd, N(1), N(2)));
    list.Add(TTriad(tdSub, R(0), R(0)));
    list.Triad(1).IsJumpTarget = true;
    auto before = Print(list);
    list.DeleteTriadsOfKind(tdSame);
    EXPECT_EQ(Print(list), before);
}

TEST(Triads, DeleteTriadPassesTheFlagOn) {
    TTriadList list;
    // The first arguments 0, 1 and 2 tell the nops apart, so the last check can prove that the
    // middle one is what remains.
    list.Add(TTriad(tdNop, N(0), N(0)));
    list.Add(TTriad(tdNop, N(1), N(0)));
    list.Add(TTriad(tdNop, N(2), N(0)));
    list.Triad(0).IsJumpTarget = true;
    list.Triad(2).IsJumpTarget = true;
    list.DeleteTriad(0);
    EXPECT_TRUE(list.Triad(0).IsJumpTarget);
    list.DeleteTriad(1);  // the last one: nobody inherits
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Triad(0).ArgValue(1), 1);
}
