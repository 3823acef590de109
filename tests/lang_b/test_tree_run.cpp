// The run of language B's syntax tree, against its triads.
#include "LanguageB.h"

using TreeRunB = LanguageB;

// The tree is run as the program runs: a variable operand is read when its
// operation runs, after an assignment in the other operand; an operation
// on the left runs before the right operand.
TEST_F(TreeRunB, RunsTheTreeInTheProgramsOrder) {
    const struct {
        const char* Source;
        int32_t T;
    } cases[] = {
        {"t := f or f := 2;", 2},
        {"t := (f xor 0) or f := 2;", 3},
        {"t := f xor f := 3;", 0},
        {"if f then t := f or f := 4 else t := 7;", 4},
    };
    for (const auto& c : cases) {
        TResult r = Compile(c.Source);
        ASSERT_TRUE(r.C->Root) << c.Source;
        const TStartValues start{{"f", 1}};
        const TRunResult tree = RunTree(*r.C->Root, start);
        const TRunResult triads = RunTriadList(r.Triads(), start);
        for (const TRunResult* run : {&tree, &triads}) {
            const auto t = std::find_if(run->Vars.begin(), run->Vars.end(), [](const auto& v) { return v.first == "t"; });
            ASSERT_NE(t, run->Vars.end()) << c.Source;
            EXPECT_EQ(t->second, c.T) << c.Source << (run == &tree ? " (tree)" : " (triads)");
        }
    }
}
