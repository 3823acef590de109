// Folding and the removal of repeated operations over language B's bitwise
// triads.
#include "LanguageB.h"

using OptimiserB = LanguageB;

TEST_F(OptimiserB, FoldsBitwise) {
    EXPECT_EQ(CalcOperation(tdOr, 5, 2), 7);
    EXPECT_EQ(CalcOperation(tdAnd, 6, 3), 2);
    EXPECT_EQ(CalcOperation(tdXor, 12, 10), 6);
    // An assignment is not an operation to fold, and the result for it is 0.
    EXPECT_EQ(CalcOperation(tdAssign, 1, 1), 0);

    TResult r = Compile("x := (5 or 2) and (12 xor 10);");
    FoldConstants(r.Triads());
    EXPECT_EQ(Listing(r.Triads()), "1: C (7, 0); 2: C (6, 0); 3: C (6, 0); 4: := (x, 6); 5: nop (0, 0)");
    // Deleting the three C triads renumbers the rest, so the assignment moves from 4 to 1.
    r.Triads().DeleteTriadsOfKind(tdConst);
    EXPECT_EQ(Listing(r.Triads()), "1: := (x, 6); 2: nop (0, 0)");

    // Triad 4 counts as a repeat of 2 only once its reference to 3 is replaced by 1.
    TResult same = Compile("x := ((a and b) or c) xor ((a and b) or c);");
    RemoveSameTriads(same.Triads());
    EXPECT_EQ(Listing(same.Triads()), "1: and (a, b); 2: or (^1, c); 3: same (^1, 0); 4: same (^2, 0); "
                                    "5: xor (^2, ^2); 6: := (x, ^5); 7: nop (0, 0)");
}
