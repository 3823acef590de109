// Predicting the next step: each question's answers, the check of an
// answer and the score, the menu's sets of phases and the exercise line.
#include <gtest/gtest.h>

#include "Cp1251.h"
#include "names/FncTree.h"
#include "show/Predict.h"

namespace {

// Prompts, outcomes and choices come in code page 1251 while the literals here are UTF-8, so texts
// with Russian letters are converted before they are compared.
std::string Utf8(const std::string& cp1251) { return rtl::Cp1251ToUtf8(cp1251); }

class Predict : public ::testing::Test {
protected:
    // Compiling works on the shared identifier table, so each test starts with a fresh one and
    // frees it after its own timeline is gone.
    void SetUp() override { InitIdentTable(); }
    void TearDown() override { FreeIdentTable(); }

    std::unique_ptr<TTimeline> Steps(const char* text) {
        Source.SetText(text);
        Compiled = CompileForTimeline(Source, {});
        return std::make_unique<TTimeline>(Compiled, Source, TCompileOptions{}, TCommandLines{&Compiled->Program, 0},
                                           nullptr, 0);
    }
    // The first step of the phase whose right answer is the text.
    std::optional<TQuestion> Asked(const TTimeline& steps, TPhase phase, const std::string& answer) {
        // The range is half-open, and a phase without such an outcome gives no question, which the
        // callers' ASSERT_TRUE reports.
        for (long step = steps.PhaseStart(phase); step < steps.PhaseEnd(phase); ++step)
            if (Utf8(steps.Outcome(step, TLanguage::Russian)) == answer) return QuestionOf(steps, step, TLanguage::Russian);
        return std::nullopt;
    }

    // Kept in the fixture because the timeline is built with a pointer to Compiled->Program, which
    // has to stay valid after Steps returns. A second call of Steps in one test would replace both
    // members.
    rtl::TStringList Source;
    std::shared_ptr<const TCompilation> Compiled;
};

// Gives the later phases something to do: 2 + 5 folds to 7, the second a + b repeats the first,
// and c - d has operands whose order matters.
constexpr const char* kRepeated = "prog\n  a := InpVar;\n  b := 2 + 5;\n  c := a + b;\n  d := a + b;\n"
                                  "  CompileTest := c - d\nend.\n";

}  // namespace

// Every step of every phase asked: a few different answers, the step's own
// outcome among them.
TEST_F(Predict, EveryStepHasItsOwnOutcomeAmongAFewAnswers) {
    const auto steps = Steps(kRepeated);
    for (TPhase phase : kPredictedPhases) {
        // Without this check an empty phase would skip the inner loop and pass with nothing
        // tested.
        ASSERT_LT(steps->PhaseStart(phase), steps->PhaseEnd(phase)) << PhaseName(phase);
        for (long step = steps->PhaseStart(phase); step < steps->PhaseEnd(phase); ++step) {
            const std::optional<TQuestion> q = QuestionOf(*steps, step, TLanguage::Russian);
            ASSERT_TRUE(q) << step;
            EXPECT_FALSE(q->Prompt.empty());
            EXPECT_GE(q->Choices.size(), 2u) << PhaseName(phase) << " step " << step;
            EXPECT_LE(q->Choices.size(), static_cast<size_t>(kPredictChoices));
            ASSERT_GE(q->Right, 0);
            EXPECT_EQ(q->Choices[static_cast<size_t>(q->Right)], steps->Outcome(step, TLanguage::Russian));
            EXPECT_TRUE(std::is_sorted(q->Choices.begin(), q->Choices.end()));
            // In a sorted list equal answers would be neighbours, so finding none proves the
            // choices distinct and Right the one correct index.
            EXPECT_EQ(std::adjacent_find(q->Choices.begin(), q->Choices.end()), q->Choices.end());
        }
    }
    EXPECT_FALSE(QuestionOf(*steps, 0, TLanguage::Russian)) << "the scanner's steps are not asked";
}

// What each phase asks, with its most confusable wrong answer beside it.
TEST_F(Predict, AsksWhatEachPhaseDecides) {
    const auto steps = Steps(kRepeated);
    const auto has = [](const TQuestion& q, const std::string& text) {
        for (const std::string& choice : q.Choices)
            if (Utf8(choice) == text) return true;
        return false;
    };
    const std::optional<TQuestion> reduce = Asked(*steps, TPhase::Parse, "свёртка по правилу 9: E -> a := E");
    ASSERT_TRUE(reduce);
    EXPECT_TRUE(has(*reduce, "перенос в стек"));
    // rfind with position 0 matches at the start alone, so this tests the prefix.
    EXPECT_EQ(Utf8(reduce->Prompt).rfind("Стек: ", 0), 0u) << Utf8(reduce->Prompt);

    const std::optional<TQuestion> triad = Asked(*steps, TPhase::Triads, "- (c, d)");
    ASSERT_TRUE(triad);
    EXPECT_TRUE(has(*triad, "- (d, c)")) << "the operands swapped";
    EXPECT_EQ(Utf8(triad->Prompt), "Какой будет триада 8, из узла E -> E - E?");

    const std::optional<TQuestion> folded = Asked(*steps, TPhase::Fold, "свернётся в константу 7");
    ASSERT_TRUE(folded);
    EXPECT_TRUE(has(*folded, "останется как есть"));
    ASSERT_TRUE(Asked(*steps, TPhase::Fold, "операнд заменится константой: := (b, 7)"));
    // The number is the one after folding: a + b is triad 4 at first and becomes 3 once the
    // constant triad of 2 + 5 is deleted.
    ASSERT_TRUE(Asked(*steps, TPhase::Same, "удалится как повтор триады 3"));
    ASSERT_TRUE(Asked(*steps, TPhase::Asm, "mov eax,a; add eax,b; mov ebx,eax"));
}

// A right and a wrong answer: the verdict explains with the step's line,
// and a step counts once however often it is answered.
TEST_F(Predict, ChecksExplainsAndScores) {
    const auto steps = Steps(kRepeated);
    TPrediction predict;
    predict.Phases = PhaseBit(TPhase::Fold);
    const long first = steps->PhaseStart(TPhase::Fold);
    EXPECT_TRUE(predict.Asks(*steps, first, true));
    EXPECT_FALSE(predict.Asks(*steps, first, false)) << "only a step forward asks";
    EXPECT_FALSE(predict.Asks(*steps, steps->PhaseStart(TPhase::Same), true)) << "a phase not asked";

    std::optional<TQuestion> q = QuestionOf(*steps, first, TLanguage::Russian);
    ASSERT_TRUE(q);
    const TVerdict right = predict.Answer(*steps, first, q->Right, TLanguage::Russian);
    EXPECT_TRUE(right.Right);
    // Explain already returns code page 1251, so just the literal is converted.
    EXPECT_EQ(right.Text, rtl::Utf8ToCp1251("Верно! ") + steps->Explain(first, TLanguage::Russian));
    EXPECT_FALSE(predict.Asks(*steps, first, true)) << "answered";

    q = QuestionOf(*steps, first + 1, TLanguage::English);
    // Stepping on by one and wrapping round stays in range and is wrong whenever there are two or
    // more distinct choices: of 4 with Right = 3 it picks 0.
    const TVerdict wrong = predict.Answer(*steps, first + 1, (q->Right + 1) % static_cast<int>(q->Choices.size()), TLanguage::English);
    EXPECT_FALSE(wrong.Right);
    EXPECT_EQ(wrong.Text, "Wrong: the answer is '" + q->Choices[static_cast<size_t>(q->Right)] + "'. " +
                              steps->Explain(first + 1, TLanguage::English));
    // The right answer comes too late to count: the step was already scored as wrong, so the score
    // is 1 of 2 rather than 2 of 2 or 2 of 3.
    predict.Answer(*steps, first + 1, q->Right, TLanguage::English);
    EXPECT_EQ(Utf8(predict.Score(TLanguage::Russian)), "Счёт: 1 из 2");
    predict.NewSteps();
    EXPECT_TRUE(predict.Asks(*steps, first, true)) << "a new compilation asks again";
    EXPECT_EQ(predict.Score(TLanguage::English), "Score: 1 of 2") << "the score stays";
}

TEST(PredictMenu, ItemsAndSetsAgree) {
    for (const bool commands : {true, false}) {
        const std::vector<std::string> items = PredictMenu(commands, TLanguage::English);
        ASSERT_EQ(items.size(), commands ? 7u : 6u);
        EXPECT_EQ(items[0], "Do not predict");
        // A round trip: the phases that an item stands for must lead back to the same item, so no
        // two items may share a set of phases.
        for (int item = 0; item < static_cast<int>(items.size()); ++item)
            EXPECT_EQ(PredictMenuItem(PredictMenuPhases(item, commands), commands), item);
        EXPECT_EQ(PredictCaption(PhaseBit(TPhase::Parse) | PhaseBit(TPhase::Fold), commands, TLanguage::English),
                  "Predict: an exercise");
    }
    EXPECT_EQ(PredictMenuPhases(1, false) & PhaseBit(TPhase::Asm), 0u) << "no commands to predict";
    EXPECT_TRUE(PhasesAsked(PhaseBit(TPhase::Asm) | PhaseBit(TPhase::Fold), true));
    // Without commands the Asm bit is dropped, which leaves this set with nothing to ask; the set
    // above still has Fold.
    EXPECT_FALSE(PhasesAsked(PhaseBit(TPhase::Asm), false));
    EXPECT_FALSE(PhasesAsked(PhaseBit(TPhase::Scan), true)) << "the scanner's steps are never asked";
}

TEST(PredictExercise, TheFirstLineSaysWhatToAsk) {
    const TExercise exercise{PhaseBit(TPhase::Parse) | PhaseBit(TPhase::Fold), eoDeleteConst | eoShortCommands};
    const std::string line = ExerciseLine(exercise);
    EXPECT_EQ(line, "{ exercise: predict=parse,fold; options=delete-c,short-commands }");
    // Leading spaces and a trailing CR, as left when CR LF text is split at LF, do not stop the
    // line from being read.
    const std::optional<TExercise> read = ReadExercise("  " + line + "\r");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Phases, exercise.Phases);
    EXPECT_EQ(read->Options, exercise.Options);
    // The options part may be left out and then gives no option bits.
    EXPECT_EQ(ReadExercise("{ exercise: predict=same }")->Options, 0u);
    // One bad part rejects the whole line: no exercise at all, predict missing or empty, a phase
    // that is not asked, an unknown option or key, or no closing brace.
    for (const char* line : {"{ a comment }", "prog", "{ exercise: options=delete-c }", "{ exercise: predict=scan }",
                             "{ exercise: predict=parse; options=fast }", "{ exercise: predict=parse; colour=red }",
                             "{ exercise: predict= }", "{ exercise: predict=parse"})
        EXPECT_FALSE(ReadExercise(line)) << line;
}
