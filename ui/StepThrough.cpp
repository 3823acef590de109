/*
 * Turns the steps of a compilation into something the user can walk through, and keeps the form's
 * panes at the step reached. A new compilation or new start values drop the timeline, and Make
 * builds it again when it is needed. Buttons, keys, slider, number box and timer lead to GoTo,
 * which clamps the step and has ShowStep draw it. When a single step forward or a played one lands
 * on a phase to be predicted, Ask keeps the question in Pending instead, and the move waits for
 * Answer. Step counts from 0 and stands for a step on show only while Shown is true.
 */
#include "StepThrough.h"

#include <array>
#include <cstdint>

#include "common/EnteredValue.h"
#include "SysUtils.h"
#include "Texts.h"

// The handlers stored in the form capture this, so the object must stay at its address for as long
// as the form can call them.
TStepThrough::TStepThrough(ui::TStagesForm& form, TLinkedStages& links, bool commands, ui::TCheckBox* shortCommands)
    : Form(form), Links(links), HasCommands(commands), ShortCommands(shortCommands) {
    const std::pair<ui::TButton*, TStepMove> moves[] = {
        {&Form.BtnStepFirst, TStepMove::First},     {&Form.BtnStepPhaseBack, TStepMove::PhaseBack},
        {&Form.BtnStepBack, TStepMove::Back},       {&Form.BtnStepForward, TStepMove::Forward},
        {&Form.BtnStepPhaseForward, TStepMove::PhaseForward}, {&Form.BtnStepLast, TStepMove::Last}};
    for (const auto& [button, move] : moves) button->OnClick = [this, move = move] { Move(move); };
    Form.BtnStepPlay.OnClick = [this] { Play(); };
    Form.BtnToParting.OnClick = [this] { ToFirstParting(); };
    Form.EditStep.OnEnter = [this] {
        // The box counts steps from 1 and GoTo from 0, so an entry of 5 goes to step 4. Text that
        // gives no number puts the current one back.
        if (const std::optional<int32_t> number = EnteredValue(Form.EditStep.Text)) {
            if (Make()) GoTo(*number - 1L);
        } else {
            ShowBar();
        }
    };
    Form.TrackSteps.OnChange = [this](long position) {
        if (Make()) GoTo(position);
    };
    Form.BtnStepSpeed.OnChoose = [this](int item) { SetSpeed(item); };
    Form.TimerSteps.OnTimer = [this] {
        // A negative step ends the playing; it also stands for steps that are gone when the timer
        // fires.
        const long next = Steps ? PlayedStep(*Steps, Step) : -1;
        if (next < 0) {
            Form.TimerSteps.Stop();
            ShowBar();
            return;
        }
        // Playing stops at a question.
        if (Predict.Asks(*Steps, next, true)) {
            Form.TimerSteps.Stop();
            ShowBar();
            Ask(next);
            return;
        }
        GoTo(next);
    };
    Form.BtnPredict.OnChoose = [this](int item) {
        // ShowPredict appends the save entry after the phase entries, so its index equals the size
        // of the plain phase menu. Both places must build that menu from the same arguments.
        if (item == static_cast<int>(PredictMenu(HasCommands, InterfaceLanguage()).size())) SaveExercise();
        else SetPredicted(PredictMenuPhases(item, HasCommands));
    };
    Form.BtnAnswer.OnChoose = [this](int item) { Answer(item); };
    // An exercise loaded asks what it says, with the options it says.
    Form.OnLoaded = [this] {
        if (TakeExercise()) Form.CompileShownText();
    };
    // Each handler takes its own copy of the key, since the loop's reference ends with the loop.
    for (const TStepKey& key : StepKeys())
        Form.Shortcuts.push_back({key.Keys, [this, key] { key.Play ? Play() : Move(key.Move); }});
    TellAgain();
}

void TStepThrough::Show(std::shared_ptr<const TCompilation> c, const TCompileOptions& options, TCommandLines commands,
                        std::shared_ptr<const TCompilation> reference) {
    // Stopped first, so that no tick plays on into the new compilation at the old one's pace.
    Form.TimerSteps.Stop();
    Compiled = std::move(c);
    Reference = std::move(reference);
    Options = options;
    // The options are kept for a timeline made later, after this call has returned, so the
    // caller's traces are not kept with them.
    Options.ScanTrace = nullptr;
    Options.ParseTrace = nullptr;
    Commands = commands;
    Start.reset();
    Form.BtnToParting.SetEnabled(false);
    Steps.reset();
    Step = 0;
    Shown = false;
    Predict.NewSteps();
    Withdraw();
    // ShowMade fills MadeBy only when it is empty; left in place, the old tree's numbers would be
    // used for the new tree.
    Form.TreeSynt.MadeBy.clear();
    ShowMade({});
    // A small source's steps are made at once, so that the bar counts
    // them and the slider reaches them; a larger one waits for the first
    // move.
    if (Compiled && StepsMadeAtOnce(Form.ListIdents.TextLength())) Make();
    ShowBar();
}

void TStepThrough::SetStart(std::optional<TStartValues> start) {
    Start = std::move(start);
    // Looking for a parting needs runs to compare, hence both start values and a compilation that
    // succeeded.
    Form.BtnToParting.SetEnabled(Start && Compiled && Compiled->Succeeded());
    // Being stepped through, the steps are made again at once (the
    // commands may have been edited), and the step stays where it was.
    const bool stepping = Steps != nullptr;
    // Step and Shown are saved before the reset below clears them. If the new timeline is shorter,
    // GoTo clamps the saved step to its last one.
    const long step = Step;
    const bool shown = Shown;
    Steps.reset();
    Step = 0;
    Shown = false;
    if (stepping && Make() && shown) {
        GoTo(step);
    } else {
        ShowMade({});
        ShowBar();
    }
}

// Builds the timeline unless there is one, and tells whether there is one now. Callers test the
// result before they use Steps, which stays null without a compilation. Start values are passed on
// only when the compilation succeeded.
bool TStepThrough::Make() {
    if (Steps) return true;
    if (!Compiled) return false;
    Steps = std::make_shared<TTimeline>(Compiled, Form.ListIdents.Lines, Options, Commands,
                                        Start && Compiled->Succeeded() ? &*Start : nullptr, MaxRunSteps,
                                        Links.TreeIndexOf(Compiled.get()));
    Step = 0;
    return true;
}

void TStepThrough::Move(TStepMove move) {
    if (!Make()) return;
    // While no step is shown, -1 is passed as the position, so that step 0 is not taken for one
    // already visited.
    const long step = MovedStep(*Steps, Shown ? Step : -1, move);
    // Of the moves, only a single step forward may ask a question; jumps and steps back show their
    // step directly.
    if (move == TStepMove::Forward) Forward(step);
    else GoTo(step);
}

void TStepThrough::Forward(long step) {
    if (Steps && Predict.Asks(*Steps, step, true)) Ask(step);
    else GoTo(step);
}

// Needs Steps to be made. Only the two labels and the answer button change: Step, the selections
// and the panes stay at the step before, so the answer is not shown early. A step that yields no
// question is simply gone to.
void TStepThrough::Ask(long step) {
    Pending = QuestionOf(*Steps, step, InterfaceLanguage());
    if (!Pending) {
        GoTo(step);
        return;
    }
    Form.LabelStep.Caption = rtl::Format(UiText(TText::PredictQuestion),
                                         {step + 1, PhaseTitle(Steps->Phase(step), InterfaceLanguage()), Pending->Prompt});
    Form.LabelStep.Changed();
    Form.LabelStepDetail.Caption = UiText(TText::PredictChoose);
    Form.LabelStepDetail.Changed();
    ShowPredict();
}

void TStepThrough::Withdraw() {
    if (!Pending) return;
    // Cleared before ShowPredict, which enables the answer button and fills its choices from
    // Pending.
    Pending.reset();
    ShowPredict();
}

void TStepThrough::Answer(int choice) {
    if (!Pending || !Steps || choice < 0 || choice >= static_cast<int>(Pending->Choices.size())) return;
    // Copied out because Pending is cleared before the step is shown.
    const long step = Pending->Step;
    const TVerdict verdict = Predict.Answer(*Steps, step, choice, InterfaceLanguage());
    Pending.reset();
    // GoTo writes the step's own detail, so the verdict has to be put over it afterwards. With
    // Pending already empty, GoTo's Withdraw does nothing, and the ShowPredict at the end brings
    // the score and the answer button up to date.
    GoTo(step);
    // The step's own line stays above; below, whether the answer was right.
    Form.LabelStepDetail.Caption = verdict.Text;
    Form.LabelStepDetail.Changed();
    ShowPredict();
}

void TStepThrough::SetPredicted(TPhaseSet phases) {
    Predict.Phases = phases;
    // A question asked under the old choice of phases is dropped, and ShowStep writes back the two
    // lines it had replaced.
    if (Pending) {
        Pending.reset();
        if (Steps && Shown) ShowStep();
    }
    ShowPredict();
}

// Loading and saving an exercise both go through this one table, so a box and its option bit stay
// matched in both directions. The last pointer may be null, and callers must test it.
std::array<std::pair<ui::TCheckBox*, unsigned>, 3> TStepThrough::ExerciseBoxes() {
    return {{{&Form.CheckDel_C, eoDeleteConst}, {&Form.CheckDelSame, eoDeleteSame}, {ShortCommands, eoShortCommands}}};
}

bool TStepThrough::TakeExercise() {
    const rtl::TStringList& source = Form.ListIdents.Lines;
    const std::optional<TExercise> exercise = source.Count() > 0 ? ReadExercise(source[0]) : std::nullopt;
    // A source without an exercise line, or whose phases this language cannot ask about, changes
    // neither the phases nor the boxes.
    if (!exercise || !PhasesAsked(exercise->Phases, HasCommands)) return false;
    SetPredicted(exercise->Phases);
    bool changed = false;
    for (const auto& [box, option] : ExerciseBoxes()) {
        // Boxes that already agree are skipped, so the result is true only if one was switched. An
        // option set in the exercise with its box unticked compares false with true, and the box
        // is then ticked.
        if (!box || box->Checked == ((exercise->Options & option) != 0)) continue;
        box->SetChecked(!box->Checked);
        changed = true;
    }
    return changed;
}

void TStepThrough::SaveExercise() {
    if (!Form.OpenDialog) return;
    ui::TOpenDialogOptions options = Form.FileOpenDlg;
    options.Save = true;
    // The name chosen may be that of a file yet to be created.
    options.FileMustExist = false;
    const std::optional<std::string> chosen = Form.OpenDialog->Execute(options);
    if (!chosen) return;
    TExercise exercise;
    // Asked about every phase the student has not chosen yet.
    exercise.Phases = Predict.Phases ? Predict.Phases : PredictMenuPhases(1, HasCommands);
    for (const auto& [box, option] : ExerciseBoxes())
        if (box && box->Checked) exercise.Options |= option;
    rtl::TStringList lines;
    lines.Add(ExerciseLine(exercise));
    const rtl::TStringList& source = Form.ListIdents.Lines;
    // An exercise line already at the top is left out, as the new one replaces it: ten lines that
    // include one are saved as ten, ten without one as eleven.
    for (int i = source.Count() > 0 && ReadExercise(source[0]) ? 1 : 0; i < source.Count(); ++i) lines.Add(source[i]);
    // Written whole to a new file that then replaces the old one.
    try {
        lines.SaveToFile(*chosen);
    } catch (const std::exception&) {
        Form.Messages.Show(ui::TMessageKind::Error, rtl::Format(UiText(TText::WindowSaveError), {*chosen}));
        return;
    }
    Form.SetStatus(rtl::Format(UiText(TText::PredictSaved), {*chosen}));
}

// Rebuilds the menus and captions from Predict and Pending, so it has to be called after either
// changes. The answer button is enabled exactly while a question is pending.
void TStepThrough::ShowPredict() {
    Form.BtnPredict.MenuItems = PredictMenu(HasCommands, InterfaceLanguage());
    Form.BtnPredict.MenuItems.push_back(UiText(TText::PredictSave));
    Form.BtnPredict.MenuTicked = PredictMenuItem(Predict.Phases, HasCommands);
    Form.BtnPredict.Caption = PredictCaption(Predict.Phases, HasCommands, InterfaceLanguage());
    Form.BtnPredict.Hint = UiText(TText::PredictModeHint);
    Form.BtnPredict.Changed();
    Form.BtnAnswer.Caption = UiText(TText::PredictAnswer);
    Form.BtnAnswer.Hint = UiText(TText::PredictAnswerHint);
    Form.BtnAnswer.MenuItems = Pending ? Pending->Choices : std::vector<std::string>{};
    Form.BtnAnswer.MenuTicked = -1;
    Form.BtnAnswer.Enabled = Pending.has_value();
    Form.BtnAnswer.Changed();
    Form.LabelScore.Caption = Predict.Score(InterfaceLanguage());
    Form.LabelScore.Changed();
}

// With ten steps, GoTo(49) shows step 9 and GoTo(-1) shows step 0. A timeline without steps leaves
// everything as it is. A question still open is withdrawn first, since the move passes it by.
void TStepThrough::GoTo(long step) {
    if (!Steps || Steps->Count() == 0) return;
    Withdraw();
    Step = std::clamp(step, 0L, Steps->Count() - 1);
    // The first step shown makes the tree's index of the links with the
    // steps, so that no later move waits for it.
    if (!Shown) Links.ViewNodeOf(0);
    Shown = true;
    ShowStep();
}

void TStepThrough::Play() {
    if (Form.TimerSteps.Active) {
        Form.TimerSteps.Stop();
    } else if (Make() && Steps->Count() > 0) {
        // The starting step is shown at once, without a question; the timer brings the ones after
        // it.
        GoTo(PlayStart(*Steps, Shown ? Step : -1));
        // The speed divides 1000 into the timer's interval, so a speed of 4 gives 250. Speeds must
        // therefore be above zero.
        Form.TimerSteps.Start(1000 / StepSpeeds()[static_cast<size_t>(Speed)]);
    }
    // GoTo drew the bar before the timer was started, so it is drawn again for the button to say
    // pause.
    ShowBar();
}

void TStepThrough::SetSpeed(int index) {
    if (index < 0 || index >= static_cast<int>(StepSpeeds().size())) return;
    Speed = index;
    // A running timer is started again with the new interval; a stopped one stays stopped.
    if (Form.TimerSteps.Active) Form.TimerSteps.Start(1000 / StepSpeeds()[static_cast<size_t>(Speed)]);
    ShowBar();
}

void TStepThrough::ToFirstParting() {
    // Missing start values, missing steps and runs that agree all come out as no parting and share
    // one message.
    const std::optional<TStepParting> parting =
        Start && Make() ? FirstPartingStep(*Steps, *Start, Commands, MaxRunSteps, InterfaceLanguage(), Reference.get()) : std::nullopt;
    if (!parting) {
        Form.SetStatus(UiText(TText::StepsNoParting));
        return;
    }
    GoTo(parting->Step);
    Form.SetStatus(parting->Message);
}

void TStepThrough::TellAgain() {
    const std::pair<ui::TControl*, TText> hints[] = {
        {&Form.BtnStepFirst, TText::StepsFirst},     {&Form.BtnStepPhaseBack, TText::StepsPhaseBack},
        {&Form.BtnStepBack, TText::StepsBack},       {&Form.BtnStepForward, TText::StepsForward},
        {&Form.BtnStepPhaseForward, TText::StepsPhaseForward}, {&Form.BtnStepLast, TText::StepsLast}};
    // Matched with hints by index, so both arrays must keep the same order.
    const TStepMove moves[] = {TStepMove::First,   TStepMove::PhaseBack,    TStepMove::Back,
                               TStepMove::Forward, TStepMove::PhaseForward, TStepMove::Last};
    for (size_t i = 0; i < std::size(hints); ++i)
        hints[i].first->Hint = rtl::Format(UiText(hints[i].second), {std::string(StepMoveKeys(moves[i]))});
    Form.BtnStepPlay.Hint = rtl::Format(UiText(TText::StepsPlayHint), {std::string(StepPlayKeys())});
    Form.EditStep.Hint = UiText(TText::StepsNumberHint);
    Form.BtnStepSpeed.Hint = UiText(TText::StepsSpeedHint);
    Form.TrackSteps.Hint = UiText(TText::StepsSliderHint) + "\r\n" + rtl::Format(UiText(TText::StepsKeys), {""}) +
                           "\r\n" + StepKeyList(InterfaceLanguage());
    Form.GroupSteps.Caption = UiText(TText::StepsGroup);
    Form.GroupSteps.Changed();
    // A question holds texts in the language it was made in, so it is made anew. The step is
    // passed by value, because Ask overwrites Pending.
    if (Pending && Steps) Ask(Pending->Step);
    else if (Shown && Steps && Steps->Count() > 0) ShowStep();
    else ShowBar();
    ShowPredict();
}

void TStepThrough::ShowBar() {
    // Steps can be counted before one is shown: the total and the slider's range then appear,
    // while the number box stays empty.
    const bool has = Steps && Steps->Count() > 0;
    const bool shown = has && Shown;
    Form.BtnStepPlay.Caption = UiText(Form.TimerSteps.Active ? TText::StepsPause : TText::StepsPlay);
    Form.BtnStepSpeed.MenuItems.clear();
    for (int speed : StepSpeeds()) Form.BtnStepSpeed.MenuItems.push_back(rtl::Format(UiText(TText::StepsSpeed), {speed}));
    Form.BtnStepSpeed.MenuTicked = Speed;
    Form.BtnStepSpeed.Caption = Form.BtnStepSpeed.MenuItems[static_cast<size_t>(Speed)];
    for (ui::TButton* b : {&Form.BtnStepFirst, &Form.BtnStepPhaseBack, &Form.BtnStepBack, &Form.BtnStepPlay,
                           &Form.BtnStepForward, &Form.BtnStepPhaseForward, &Form.BtnStepLast, &Form.BtnStepSpeed}) {
        // Enabled by the compilation and not by the steps, because the first move is what may make
        // them.
        b->Enabled = Compiled != nullptr;
        b->Changed();
    }
    Form.EditStep.Enabled = Compiled != nullptr;
    Form.EditStep.Text = shown ? std::to_string(Step + 1) : "";
    Form.EditStep.Changed();
    Form.LabelStepCount.Caption = has ? rtl::Format(UiText(TText::StepsOf), {static_cast<long long>(Steps->Count())}) : "";
    Form.LabelStepCount.Changed();
    Form.TrackSteps.Enabled = Compiled != nullptr;
    // The slider counts from 0 and the box from 1: at Step 41 of 120 the slider runs from 0 to 119
    // and stands at 41, while the box says 42.
    Form.TrackSteps.SetRange(0, has ? Steps->Count() - 1 : 0, has ? Step : 0);
    // With a step shown the labels are left alone, since they hold what ShowStep or Ask wrote.
    if (!shown) {
        Form.LabelStep.Caption = Compiled ? UiText(TText::StepsNone) : "";
        Form.LabelStepDetail.Caption.clear();
        Form.LabelStep.Changed();
        Form.LabelStepDetail.Changed();
    }
}

void TStepThrough::ShowMade(const TStepMade& made) {
    Form.GridLex.MadeRows = made.Lexemes;
    Form.GridLex.Changed();
    ui::TTreeView& tree = Form.TreeSynt;
    // Filled once for a tree, at the first step that has a count of reductions; later steps only
    // move MadeBefore.
    if (made.Reductions >= 0 && tree.MadeBy.empty() && Steps) {
        // By node of the view: the reduction that made the tree's node it
        // shows; a node that shows none is made last.
        const std::vector<int32_t>& madeBy = Steps->NodesMadeBy();
        tree.MadeBy.assign(static_cast<size_t>(tree.Count()), INT32_MAX);
        for (int v = 0; v < tree.Count(); ++v)
            if (const int node = Links.NodeOfView(v); node >= 0 && static_cast<size_t>(node) < madeBy.size())
                tree.MadeBy[static_cast<size_t>(v)] = madeBy[static_cast<size_t>(node)];
    }
    tree.MadeBefore = made.Reductions;
    tree.Changed();
    // The triad panes of a failed compilation show the last success's.
    const bool own = Compiled && Compiled->Succeeded();
    // A pane given -1 draws every line as made.
    const int lines[] = {own ? made.Triads : -1, own ? made.Fold : -1, own ? made.Same : -1};
    ui::TTextView* panes[] = {&Form.ListTriadAll, &Form.ListTriadConst, &Form.ListTriadSame};
    for (size_t pass = 0; pass < std::size(panes); ++pass) {
        panes[pass]->MadeLines = lines[pass];
        panes[pass]->Changed();
    }
}

// Steps must exist and Step must lie within them; GoTo sees to both before it calls this.
void TStepThrough::ShowStep() {
    const TStepView view = ViewOfStep(*Steps, Step, InterfaceLanguage());
    Form.LabelStep.Caption = view.Line;
    Form.LabelStep.Changed();
    Form.LabelStepDetail.Caption = view.Detail;
    Form.LabelStepDetail.Changed();
    Links.Apply(view.Selection);
    ShowMade(view.Made);
    // A parser step lights the matrix cell it read, on the grammar page.
    Form.GridMatrix.ClearMarks();
    // A negative top means the step read no cell. The grid takes the column first, so input is the
    // column and top the row.
    if (const auto [top, input] = view.MatrixCell; top >= 0) {
        Form.GridMatrix.SetMarked(input, top, true);
        Form.GridMatrix.SelectRow(top);
    }
    Form.GridMatrix.Changed();
    ShowBar();
}
