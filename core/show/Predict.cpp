/*
 * Asks a student to predict what the next step of a timeline does, scores the replies, and reads
 * and writes the exercise line that presets such a session. QuestionOf derives the choices from
 * the timeline itself, and TPrediction::Answer builds the same question again to judge a choice by
 * its index, so the choices must come out in the same order each time. Sets of phases are bit
 * masks; the menu functions and the exercise line are two ways of writing them, both based on the
 * order of kPredictedPhases.
 */
#include "show/Predict.h"

#include <algorithm>

#include "show/StepCursor.h"
#include "SysUtils.h"

namespace {

// A triad with its operands swapped, as a wrong answer that reads like
// the right one; none where both operands read the same.
std::string SwappedTriad(const TTimeline& timeline, long step) {
    // The step's offset within its phase serves as the triad's index, which relies on the phase
    // having one step for each triad built.
    const int i = static_cast<int>(step - timeline.PhaseStart(TPhase::Triads));
    const TTriad& triad = timeline.Compilation().Built.Triad(i);
    if (!IsOperationKind(triad.Kind) || ArgsEqual(triad.Arg(1), triad.Arg(2))) return "";
    return TriadBody(TTriad(triad.Kind, triad.Arg(2), triad.Arg(1)), i);
}

// Steps of a phase looked at on each side for other outcomes.
constexpr long kNeighbours = 200;

}  // namespace

std::optional<TQuestion> QuestionOf(const TTimeline& timeline, long step, TLanguage language) {
    if (step < 0 || step >= timeline.Count()) return std::nullopt;
    const TPhase phase = timeline.Phase(step);
    if (!(PhaseBit(phase) & kPredictedAll)) return std::nullopt;
    TQuestion q;
    q.Step = step;
    q.Prompt = timeline.Question(step, language);
    const std::string right = timeline.Outcome(step, language);
    // The right answer goes in first, so the limit on choices cannot push it out and a wrong
    // choice with the same text is dropped as a duplicate.
    std::vector<std::string> choices{right};
    const auto offer = [&](std::string text) {
        if (!text.empty() && static_cast<int>(choices.size()) < kPredictChoices &&
            std::find(choices.begin(), choices.end(), text) == choices.end())
            choices.push_back(std::move(text));
    };
    // The answer a student most often confuses with the right one first.
    switch (phase) {
    case TPhase::Parse: offer(Tx(TText::PredictShift, language)); break;
    case TPhase::Triads: offer(SwappedTriad(timeline, step)); break;
    case TPhase::Fold:
    case TPhase::Same: offer(Tx(TText::PredictKept, language)); break;
    default: break;
    }
    // Then what the nearest steps of the phase did.
    const long first = timeline.PhaseStart(phase), end = timeline.PhaseEnd(phase);
    // Walks outwards from the step, the later neighbour before the earlier one: for step 10 the
    // order is 11, 9, 12, 8. It ends when the choices are full, both sides have left the phase, or
    // the limit is reached, so fewer choices than the maximum are possible.
    for (long d = 1; d <= kNeighbours && static_cast<int>(choices.size()) < kPredictChoices; ++d) {
        if (step - d < first && step + d >= end) break;
        if (step + d < end) offer(timeline.Outcome(step + d, language));
        if (step - d >= first) offer(timeline.Outcome(step - d, language));
    }
    // Sorting by text hides which choice went in first and gives a repeatable order; the index of
    // the right one can be looked up only afterwards.
    std::sort(choices.begin(), choices.end());
    q.Right = static_cast<int>(std::find(choices.begin(), choices.end(), right) - choices.begin());
    q.Choices = std::move(choices);
    return q;
}

// Stepping back does not ask, nor does a step already answered, so going over old steps again runs
// without interruption.
bool TPrediction::Asks(const TTimeline& timeline, long step, bool forward) const {
    return forward && step >= 0 && step < timeline.Count() && (Phases & PhaseBit(timeline.Phase(step))) &&
           !Answered.count(step);
}

TVerdict TPrediction::Answer(const TTimeline& timeline, long step, int choice, TLanguage language) {
    const std::optional<TQuestion> q = QuestionOf(timeline, step, language);
    // A step without a question gives an empty verdict and leaves the score alone.
    if (!q) return {};
    TVerdict verdict;
    verdict.Right = choice == q->Right;
    // insert reports true only for a step not yet in the set, so answering again still yields a
    // verdict but changes neither count.
    if (Answered.insert(step).second) {
        ++Asked;
        Right += verdict.Right;
    }
    const std::string explain = timeline.Explain(step, language);
    verdict.Text = verdict.Right ? rtl::Format(Tx(TText::PredictRight, language), {explain})
                                 : rtl::Format(Tx(TText::PredictWrong, language), {q->Choices[static_cast<size_t>(q->Right)], explain});
    return verdict;
}

std::string TPrediction::Score(TLanguage language) const {
    // The score remains visible after prediction is switched off, as long as something has been
    // asked.
    return Phases || Asked ? rtl::Format(Tx(TText::PredictScore, language), {Right, Asked}) : "";
}

namespace {

// Without commands the last entry of kPredictedPhases is left out. It has to be the Asm phase, to
// agree with the set PredictMenuPhases returns for "all".
int PhaseItems(bool commands) { return commands ? 5 : 4; }

}  // namespace

// The items are off, all, then one for each phase: 7 with commands, 6 without. PredictMenuPhases
// relies on these positions.
std::vector<std::string> PredictMenu(bool commands, TLanguage language) {
    std::vector<std::string> items{Tx(TText::PredictOff, language), Tx(TText::PredictAll, language)};
    for (int i = 0; i < PhaseItems(commands); ++i)
        items.push_back(rtl::Format(Tx(TText::PredictPhase, language), {PhaseTitle(kPredictedPhases[i], language)}));
    return items;
}

TPhaseSet PredictMenuPhases(int item, bool commands) {
    // Off and an item outside the menu both give the empty set.
    if (item <= 0 || item >= 2 + PhaseItems(commands)) return 0;
    if (item == 1) return commands ? kPredictedAll : kPredictedAll & ~PhaseBit(TPhase::Asm);
    // Skips the two fixed items: item 3 is kPredictedPhases[1].
    return PhaseBit(kPredictedPhases[item - 2]);
}

// Finds the item by trying each one's set, so the two directions cannot disagree. A mixture such
// as two phases out of five matches no item and gives -1.
int PredictMenuItem(TPhaseSet phases, bool commands) {
    for (int item = 0; item < 2 + PhaseItems(commands); ++item)
        if (PredictMenuPhases(item, commands) == phases) return item;
    return -1;
}

// True when no phase lies outside the "all" set; the empty set passes too.
bool PhasesAsked(TPhaseSet phases, bool commands) { return (phases & ~PredictMenuPhases(1, commands)) == 0; }

std::string PredictCaption(TPhaseSet phases, bool commands, TLanguage language) {
    const int item = PredictMenuItem(phases, commands);
    if (item == 0) return Tx(TText::PredictOff, language);
    // A mixture of phases has no menu line of its own and is captioned as an exercise.
    if (item < 0) return Tx(TText::PredictExercise, language);
    return PredictMenu(commands, language)[static_cast<size_t>(item)];
}

// Names must match exactly, without blanks around the commas. One unknown name rejects the whole
// list, a repeated one changes nothing, and an empty list is the empty set rather than a failure.
std::optional<TPhaseSet> PhasesOfNames(std::string_view names) {
    TPhaseSet phases = 0;
    while (!names.empty()) {
        const size_t comma = names.find(',');
        const std::string_view name = names.substr(0, comma);
        names = comma == std::string_view::npos ? std::string_view{} : names.substr(comma + 1);
        const auto known = std::find_if(std::begin(kPredictedPhases), std::end(kPredictedPhases),
                                        [&](TPhase p) { return name == PhaseName(p); });
        if (known == std::end(kPredictedPhases)) return std::nullopt;
        phases |= PhaseBit(*known);
    }
    return phases;
}

std::string NamesOfPhases(TPhaseSet phases) {
    std::string names;
    // The names come out in the table's order, whatever order they were read in, and PhasesOfNames
    // can read the result back.
    for (TPhase p : kPredictedPhases)
        if (phases & PhaseBit(p)) names += (names.empty() ? "" : ",") + std::string(PhaseName(p));
    return names;
}

namespace {

constexpr std::string_view kExercise = "{ exercise:";
constexpr std::pair<TExerciseOption, std::string_view> kOptionNames[] = {
    {eoDeleteConst, "delete-c"}, {eoDeleteSame, "delete-same"}, {eoShortCommands, "short-commands"}};

// The result is a view into the caller's text and lives no longer than it. A carriage return is
// cut only at the end, where a line with Windows line breaks leaves one.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

}  // namespace

std::optional<TExercise> ReadExercise(std::string_view line) {
    line = Trimmed(line);
    // The prefix is compared first, so back() is not reached on an empty line. As the prefix ends
    // in a colon, the closing brace is a further character and the length computed below cannot go
    // negative.
    if (line.substr(0, kExercise.size()) != kExercise || line.back() != '}') return std::nullopt;
    line = line.substr(kExercise.size(), line.size() - kExercise.size() - 1);
    TExercise exercise;
    bool asks = false;
    while (!line.empty()) {
        const size_t semicolon = line.find(';');
        const std::string_view part = Trimmed(line.substr(0, semicolon));
        line = semicolon == std::string_view::npos ? std::string_view{} : line.substr(semicolon + 1);
        const size_t eq = part.find('=');
        const std::string_view key = Trimmed(part.substr(0, eq));
        // A part without "=" is all key with an empty value: a bare "predict" is then refused for
        // naming no phase, while a bare "options" means no options.
        const std::string_view value = eq == std::string_view::npos ? std::string_view{} : Trimmed(part.substr(eq + 1));
        if (key == "predict") {
            const std::optional<TPhaseSet> phases = PhasesOfNames(value);
            if (!phases || !*phases) return std::nullopt;
            // A repeated predict replaces the earlier set, whereas repeated options below add up.
            exercise.Phases = *phases;
            asks = true;
        } else if (key == "options") {
            for (std::string_view rest = value; !rest.empty();) {
                const size_t comma = rest.find(',');
                const std::string_view name = Trimmed(rest.substr(0, comma));
                rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
                const auto known = std::find_if(std::begin(kOptionNames), std::end(kOptionNames),
                                                [&](const auto& o) { return o.second == name; });
                if (known == std::end(kOptionNames)) return std::nullopt;
                exercise.Options |= known->first;
            }
        } else if (!key.empty()) {
            return std::nullopt;
        }
    }
    // An exercise must say what to predict; options alone are not enough.
    if (!asks) return std::nullopt;
    return exercise;
}

// Writes the form ReadExercise accepts, provided at least one phase is set. With the first two
// options set it ends in "options=delete-c,delete-same }"; with none, the value is left empty,
// which reads back as no options.
std::string ExerciseLine(const TExercise& exercise) {
    std::string options;
    for (const auto& [option, name] : kOptionNames)
        if (exercise.Options & option) options += (options.empty() ? "" : ",") + std::string(name);
    return std::string(kExercise) + " predict=" + NamesOfPhases(exercise.Phases) + "; options=" + options + " }";
}
