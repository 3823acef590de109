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

// A timeline's run phases have a step for each step the runners count, and
// a step's line says what it assigned.
TEST_F(TreeRunB, TheTimelineHasAStepForEveryStepOfEveryRun) {
    rtl::TStringList source;
    source.SetText("if a and b then\r\n  x := (5 or 2) xor (a and b)\r\nelse y := a;\r\n");
    const TStartValues start{{"a", 1}, {"b", 1}};
    const std::shared_ptr<const TCompilation> c = CompileForTimeline(source, {});
    const TTimeline timeline(c, source, {}, {}, &start, kDefaultRunSteps);
    std::map<std::string, int> counts;
    std::vector<std::string> runTree;
    for (long step = 0; step < timeline.Count(); ++step) {
        ++counts[PhaseName(timeline.Phase(step))];
        if (timeline.Phase(step) == TPhase::RunTree) runTree.push_back(timeline.Explain(step, TLanguage::English));
    }
    ASSERT_TRUE(c->Succeeded());
    for (const TStageRun& run : RunStages(*c, start, kDefaultRunSteps))
        EXPECT_EQ(counts[std::string("run ") + run.Stage], run.Run.Steps) << run.Stage;
    EXPECT_EQ(counts["triads"], c->Built.Count());
    EXPECT_EQ(counts["fold"], c->Built.Count());
    EXPECT_EQ(counts["same"], c->Folded.Count());
    EXPECT_EQ(counts.count("asm"), 0u) << "language B makes no commands";
    EXPECT_TRUE(std::any_of(runTree.begin(), runTree.end(), [](const std::string& s) { return s.ends_with(": x = 6"); }));
}

// Why a compilation failed, beside its message.
TEST_F(TreeRunB, AFailedCompilationSaysWhy) {
    const struct {
        const char* Source;
        const char* Reason;
    } cases[] = {
        {"x := a ^ b;", "no lexeme of the language starts or goes on like this here"},
        {"x := ;", "':=' on top of the stack, ';' next: no rule reduces the stack"},
        {"x := a b;", "'b' cannot follow 'a'"},
        {"1 := a;", "a variable must stand left of ':=', not '1'"},
    };
    for (const auto& c : cases) {
        rtl::TStringList source;
        source.SetText(c.Source);
        const std::unique_ptr<TCompilation> compiled = ::Compile(source);
        EXPECT_EQ(ErrorReason(*compiled, TLanguage::English), c.Reason) << c.Source;
        EXPECT_FALSE(ErrorReason(*compiled, TLanguage::Russian).empty()) << c.Source;
    }
}
