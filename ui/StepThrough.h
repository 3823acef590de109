// The stepping bar of a stages window: the steps of the compilation the
// pages show (and of its runs, once the run page ran it), gone through
// forward and back with the bar's buttons, its slider, a step's number,
// its keys or by playing; every page follows the step (it selects what the
// step points at, as a click does) and the bar says what happened and why.
// The steps are made at the first move after a compilation, so that a
// compilation nobody steps through costs nothing more. Compiled with each
// language, as the links are.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "Compile.h"
#include "LinkedStages.h"
#include "show/Predict.h"
#include "show/StepCursor.h"
#include "StagesForm.h"

class TStepThrough {
public:
    // commands: whether the language has commands, whose step a student
    // may predict; shortCommands: its box of short commands, which an
    // exercise sets (none without).
    TStepThrough(ui::TStagesForm& form, TLinkedStages& links, bool commands = false,
                 ui::TCheckBox* shortCommands = nullptr);

    // The compilation the source, the lexemes and the tree show (none for
    // a file that could not be read), made with options from the source
    // view's text, and where its commands are. The steps made before go.
    // With a fault on, reference is the same source compiled without it,
    // whose tree the stages are compared with.
    void Show(std::shared_ptr<const TCompilation> c, const TCompileOptions& options, TCommandLines commands = {},
              std::shared_ptr<const TCompilation> reference = nullptr);
    // The start values the run page ran with: the steps then go on into
    // each stage's run.
    void SetStart(std::optional<TStartValues> start);

    void Move(TStepMove move);
    void GoTo(long step);
    // Starts or stops playing, at the speed chosen.
    void Play();
    void SetSpeed(int index);
    // To the step at which the first stage whose run differs from the
    // tree's first gives a variable another value; the status line tells
    // both values, or that every stage agrees.
    void ToFirstParting();
    // The bar's texts again, in the interface language.
    void TellAgain();

    // Predicting: the phases asked (none: the steps come as they are), the
    // answer chosen to the question asked, an exercise's first line read
    // after a load (its phases, and its options on the boxes: true when a
    // box changed, and the source is to be compiled again with them), and
    // the source saved as an exercise of the phases and the boxes.
    void SetPredicted(TPhaseSet phases);
    void Answer(int choice);
    bool TakeExercise();
    void SaveExercise();
    const TPrediction& Prediction() const { return Predict; }
    const std::optional<TQuestion>& Question() const { return Pending; }

    long Current() const { return Step; }
    const TTimeline* Timeline() const { return Steps.get(); }
    // The steps, made now if they were not yet (none without a
    // compilation): the trace page makes its lines from them.
    std::shared_ptr<const TTimeline> MadeSteps() { return Make() ? Steps : nullptr; }

    // Runs stop here in the steps (the run page's own runs go further).
    static constexpr long MaxRunSteps = 1000000;

private:
    bool Make();
    // Goes to the step, or asks first (a step forward onto a step asked).
    void Forward(long step);
    void Ask(long step);
    void Withdraw();
    void ShowPredict();
    // The boxes an exercise sets, with its options (a null box where the
    // language has none).
    std::array<std::pair<ui::TCheckBox*, unsigned>, 3> ExerciseBoxes();
    void ShowStep();
    void ShowBar();
    // Draws what the views do not hold yet at the step as not made.
    void ShowMade(const TStepMade& made);

    ui::TStagesForm& Form;
    TLinkedStages& Links;
    std::shared_ptr<const TCompilation> Compiled, Reference;
    TCompileOptions Options;
    TCommandLines Commands;
    std::optional<TStartValues> Start;
    std::shared_ptr<TTimeline> Steps;
    long Step = 0;
    bool Shown = false;  // whether a step was gone to since the steps were made
    int Speed = 0;
    const bool HasCommands;
    ui::TCheckBox* ShortCommands;
    TPrediction Predict;
    std::optional<TQuestion> Pending;
};
