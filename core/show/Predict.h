// Predicting the next step of a compilation before it is shown: the
// parser's next action, the next triad, what folding and the removal of
// repeated operations do to a triad, the commands a triad makes. A step of
// a phase asked about is a question with a few answers to choose from (its
// own outcome and the outcomes of the nearest other steps of its phase);
// the answer is checked, explained with the step's own line, and counted.
// A teacher hands out an exercise as a source whose first line says what
// to ask (ExerciseLine), or as a link that says the same.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "show/Timeline.h"
#include "Texts.h"

// Phases as bits: 1 << TPhase.
using TPhaseSet = uint32_t;
constexpr TPhaseSet PhaseBit(TPhase phase) { return 1u << static_cast<int>(phase); }
// The phases a student predicts, in the order the menus list them.
constexpr TPhase kPredictedPhases[] = {TPhase::Parse, TPhase::Triads, TPhase::Fold, TPhase::Same, TPhase::Asm};
constexpr TPhaseSet kPredictedAll = PhaseBit(TPhase::Parse) | PhaseBit(TPhase::Triads) | PhaseBit(TPhase::Fold) |
                                    PhaseBit(TPhase::Same) | PhaseBit(TPhase::Asm);

struct TQuestion {
    long Step = -1;
    std::string Prompt;                // Windows-1251, no line end
    std::vector<std::string> Choices;  // in the order of their texts
    int Right = -1;
};
// At most this many answers to choose from.
constexpr int kPredictChoices = 4;
// The question a step answers; none at a step of another phase.
std::optional<TQuestion> QuestionOf(const TTimeline& timeline, long step, TLanguage language);

struct TVerdict {
    bool Right = false;
    std::string Text;  // "Верно! <the step's line>", or the right answer and the line
};

// The mode and the score of a student, for the steps of one compilation at
// a time (NewSteps); the score stays from one compilation to the next.
class TPrediction {
public:
    TPhaseSet Phases = 0;  // none: the steps are shown as they come
    int Asked = 0, Right = 0;

    // Whether going to the step asks first: a step forward (playing
    // included) onto a step of a phase asked about, not answered yet.
    bool Asks(const TTimeline& timeline, long step, bool forward) const;
    // The answer chosen for the step's question, counted once a step.
    TVerdict Answer(const TTimeline& timeline, long step, int choice, TLanguage language);
    std::string Score(TLanguage language) const;
    void NewSteps() { Answered.clear(); }

private:
    std::unordered_set<long> Answered;
};

// The predict menu of both faces: its items (no prediction, every phase,
// each phase the language has) and what each sets; the item ticked for a
// set (-1 for another, as an exercise may ask).
std::vector<std::string> PredictMenu(bool commands, TLanguage language);
TPhaseSet PredictMenuPhases(int item, bool commands);
int PredictMenuItem(TPhaseSet phases, bool commands);
// Whether a language asks about every phase of the set (one without
// commands has none to ask about).
bool PhasesAsked(TPhaseSet phases, bool commands);
// The menu button's caption for a set.
std::string PredictCaption(TPhaseSet phases, bool commands, TLanguage language);

// An exercise: the phases asked and the window's options, as the first
// line of its source says them, a comment of the language:
//   { exercise: predict=parse,fold; options=delete-c,delete-same,short-commands }
// (options as the check boxes: the triads "C" deleted, the triads "Same"
// deleted, the short commands).
enum TExerciseOption : unsigned { eoDeleteConst = 1, eoDeleteSame = 2, eoShortCommands = 4 };
struct TExercise {
    TPhaseSet Phases = 0;
    unsigned Options = 0;
};
// The exercise a source's first line sets; none for a line that is no
// exercise's (or names no phase it knows).
std::optional<TExercise> ReadExercise(std::string_view firstLine);
std::string ExerciseLine(const TExercise& exercise);
// The phases by their names ("parse,fold"), and back; the names are
// PhaseName's. An unknown name gives none.
std::optional<TPhaseSet> PhasesOfNames(std::string_view names);
std::string NamesOfPhases(TPhaseSet phases);
