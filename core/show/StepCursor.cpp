/*
 * Moves through the steps of a TTimeline and works out what a window shows at each. A step is an
 * index from 0 over all phases together, and a negative one means that no step is shown yet. A key
 * or the player yields a new step through MovedStep or PlayedStep; ViewOfStep turns that step into
 * texts, selected rows and the Made counts, by which RowMadeAt tells whether a row exists yet.
 * FirstPartingStep instead finds the step where the run of one stage departs from what it is
 * compared with. Nothing here stores the current step: the caller keeps it.
 */
#include "show/StepCursor.h"

#include <algorithm>
#include <span>
#include <unordered_set>

#include "StringList.h"
#include "SysUtils.h"

namespace {

// F8 and its neighbours: keys a text view does not take for itself.
const std::vector<TStepKey> kKeys = {
    {"Alt+Home", false, TStepMove::First},      {"Ctrl+Shift+F8", false, TStepMove::PhaseBack},
    {"Shift+F8", false, TStepMove::Back},       {"F8", false, TStepMove::Forward},
    {"Ctrl+F8", false, TStepMove::PhaseForward}, {"Alt+End", false, TStepMove::Last},
    {"F5", true, TStepMove::Forward},
};

// Indexed by the value of TPhase, so the order must follow that enum. A title left out would still
// compile, because the array's size is fixed by PhaseCount.
constexpr TText kPhaseTitles[PhaseCount] = {
    TText::StepsPhaseScan,    TText::StepsPhaseParse,    TText::StepsPhaseTriads,  TText::StepsPhaseFold,
    TText::StepsPhaseSame,    TText::StepsPhaseAsm,      TText::StepsPhaseRunTree, TText::StepsPhaseRunTriads,
    TText::StepsPhaseRunFold, TText::StepsPhaseRunSame,  TText::StepsPhaseRunAsm};

// Indexed by the value of TStepMove and kept in that order.
constexpr TText kMoveNames[] = {TText::StepsFirst,   TText::StepsPhaseBack,    TText::StepsBack,
                                TText::StepsForward, TText::StepsPhaseForward, TText::StepsLast};

}  // namespace

const std::vector<TStepKey>& StepKeys() { return kKeys; }

// Entries for playing are skipped because they carry a move too: F5 is listed with Forward, but
// the key of that move is F8. A move without a key gives an empty string.
const char* StepMoveKeys(TStepMove move) {
    for (const TStepKey& k : kKeys)
        if (!k.Play && k.Move == move) return k.Keys;
    return "";
}

const char* StepPlayKeys() {
    for (const TStepKey& k : kKeys)
        if (k.Play) return k.Keys;
    return "";
}

// One line per key in the order of kKeys, with breaks between lines and none after the last.
std::string StepKeyList(TLanguage language) {
    std::string list;
    for (const TStepKey& k : kKeys) {
        if (!list.empty()) list += "\r\n";
        list += k.Play ? rtl::Format(Tx(TText::StepsPlayHint, language), {std::string(k.Keys)})
                       : rtl::Format(Tx(kMoveNames[static_cast<int>(k.Move)], language), {std::string(k.Keys)});
    }
    return list;
}

const std::vector<int>& StepSpeeds() {
    static const std::vector<int> speeds = {2, 1, 5, 10, 50};
    return speeds;
}

// The result is a valid step whenever the timeline has any; an empty timeline gives 0, so the
// caller still has to check Count.
long MovedStep(const TTimeline& timeline, long step, TStepMove move) {
    const long last = timeline.Count() - 1;
    if (last < 0) return 0;
    // Has to come before the clamp, which would turn -1 into 0 and let Forward skip to step 1.
    if (step < 0 && move == TStepMove::Forward) return 0;
    step = std::clamp(step, 0L, last);
    const TPhase phase = timeline.Phase(step);
    switch (move) {
    case TStepMove::First: return 0;
    case TStepMove::Back: return std::max(step - 1, 0L);
    case TStepMove::Forward: return std::min(step + 1, last);
    case TStepMove::Last: return last;
    case TStepMove::PhaseBack: {
        // With phases at steps 0-4 and 5-9, step 7 goes to 5 and step 5 goes to 0. The earlier
        // phase is looked up from the step before, not by subtracting one from the phase, so
        // phases without steps are passed over.
        const long start = timeline.PhaseStart(phase);
        if (step > start) return start;
        return step > 0 ? timeline.PhaseStart(timeline.Phase(step - 1)) : 0;
    }
    case TStepMove::PhaseForward: {
        // PhaseEnd is one past the phase's last step, hence the first step of what follows. With
        // phases 0-4 and 5-9, step 2 goes to 5, while step 7 gets 10, which is past the end, and
        // goes to 9.
        const long end = timeline.PhaseEnd(phase);
        return end <= last ? end : last;
    }
    }
    return step;
}

// Playing from the last step starts over: of 10 steps, 9 gives 0 and 4 stays 4.
long PlayStart(const TTimeline& timeline, long step) {
    return step < 0 || step + 1 >= timeline.Count() ? 0 : step;
}

// Gives -1 when there is nothing left to play.
long PlayedStep(const TTimeline& timeline, long step) { return step + 1 < timeline.Count() ? step + 1 : -1; }

std::string PhaseTitle(TPhase phase, TLanguage language) { return Tx(kPhaseTitles[static_cast<int>(phase)], language); }

// True below 1,048,576 bytes.
bool StepsMadeAtOnce(long long sourceBytes) { return sourceBytes < (1 << 20); }

std::optional<TStepParting> FirstPartingStep(const TTimeline& timeline, const TStartValues& start,
                                             TCommandLines commands, long maxSteps, TLanguage language,
                                             const TCompilation* reference) {
    static constexpr std::pair<const char*, TPhase> stages[] = {{"tree", TPhase::RunTree},
                                                                {"triads", TPhase::RunTriads},
                                                                {"fold", TPhase::RunFold},
                                                                {"same", TPhase::RunSame},
                                                                {"asm", TPhase::RunAsm}};
    const TCompilation& c = timeline.Compilation();
    // An empty RunTree phase means that the timeline holds no run to point into.
    if (!c.Succeeded() || timeline.PhaseEnd(TPhase::RunTree) == timeline.PhaseStart(TPhase::RunTree)) return std::nullopt;
    // The tree is compared only with a faultless one.
    for (const auto& [stage, phase] : reference ? std::span(stages) : std::span(stages).subspan(1)) {
        // Stages are tried in the order of the table and the first that parts is the answer, so a
        // difference in "triads" hides one in "fold".
        const std::optional<TRunParting> parting = FirstParting(c, start, stage, maxSteps, commands, reference);
        if (!parting) continue;
        // parting->Step counts from 1 within the run: with the phase starting at 20, Step 3 is
        // timeline step 22. The bound applies when the timeline holds fewer steps of the phase
        // than the comparison ran.
        const long step = std::min(timeline.PhaseStart(phase) + parting->Step - 1, timeline.PhaseEnd(phase) - 1);
        return TStepParting{step, rtl::Format(Tx(reference ? TText::StepsPartingFaultless : TText::StepsParting, language),
                                              {std::string(stage), static_cast<long long>(parting->Step), parting->Name,
                                               parting->Value, parting->TreeValue})};
    }
    return std::nullopt;
}

// A negative count in made sets no limit, so all rows of that view pass. Otherwise a count of 3
// means that rows 0 to 2 exist.
bool RowMadeAt(const TTimeline& timeline, const TStepMade& made, TSelectView view, int row) {
    switch (view) {
    case svLexemes: return made.Lexemes < 0 || row < made.Lexemes;
    case svTree: {
        // Tree rows are in pre-order, not in the order the parser makes them, so a plain count
        // will not do: each node's own number in madeBy is compared with the reductions done so
        // far.
        const std::vector<int32_t>& madeBy = timeline.NodesMadeBy();
        return made.Reductions < 0 ||
               (row >= 0 && static_cast<size_t>(row) < madeBy.size() && madeBy[static_cast<size_t>(row)] < made.Reductions);
    }
    case svTriads: return made.Triads < 0 || row < made.Triads;
    case svFold: return made.Fold < 0 || row < made.Fold;
    case svSame: return made.Same < 0 || row < made.Same;
    default: return true;
    }
}

TStepView ViewOfStep(const TTimeline& timeline, long step, TLanguage language) {
    TStepView view;
    // A step outside the timeline gives the empty view, and guards the timeline calls below.
    if (step < 0 || step >= timeline.Count()) return view;
    const TPhase phase = timeline.Phase(step);
    const long start = timeline.PhaseStart(phase);
    // Place within the phase, counted from 1: step 22 of a phase from 20 to an end of 30 reads as
    // 3 of 10.
    view.Heading = rtl::Format(Tx(TText::StepsHeading, language),
                               {PhaseTitle(phase, language), static_cast<long long>(step - start + 1),
                                static_cast<long long>(timeline.PhaseEnd(phase) - start)});
    view.Explain = timeline.Explain(step, language);
    view.Line = view.Heading + ": " + view.Explain;
    const TStepPlace place = timeline.Place(step);
    view.Made = timeline.Made(step);
    if (phase == TPhase::Parse) {
        view.MatrixCell = timeline.MatrixCell(step);
        std::string stack;
        for (const std::string& symbol : timeline.Stack(step, language)) stack += (stack.empty() ? "" : " ") + symbol;
        // This comparison relies on the run phases being the last values of TPhase.
        view.Detail = rtl::Format(Tx(TText::StepsStack, language), {stack});
    } else if (phase >= TPhase::RunTree) {
        // Names that this step assigned get a star, as in "x = 5*, y = 2".
        std::unordered_set<std::string> changed;
        for (const auto& [name, value] : place.Values) changed.insert(name);
        std::string values;
        for (const auto& [name, value] : timeline.Variables(step))
            values += (values.empty() ? "" : ", ") + name + " = " + std::to_string(value) + (changed.count(name) ? "*" : "");
        view.Detail = rtl::Format(Tx(TText::StepsValues, language), {values});
        // The note that the run was cut short appears at the phase's last step alone, where the
        // reader would take it for the end.
        if (step + 1 == timeline.PhaseEnd(phase) && timeline.RunCut(phase))
            view.Detail += "; " + Tx(TText::StepsRunCut, language);
    }
    TSelection& s = view.Selection;
    const std::pair<TSelectView, int> rows[] = {{svLexemes, place.Lexeme}, {svTree, place.Node},
                                                {svTriads, place.Triad},   {svFold, place.Fold},
                                                {svSame, place.Same},      {svAsm, place.Command}};
    // A negative row means that the step has no place in that view, which then keeps no rows and a
    // Current of -1.
    for (const auto& [v, row] : rows)
        if (row >= 0) {
            s.Rows[v] = {row};
            s.Current[v] = row;
        }
    if (place.SourceStart >= 0) s.Span = {place.SourceStart, place.SourceLength};
    return view;
}
