// Moving through a timeline as a student does, the same in the window and
// on the page: the moves and their keys, the speeds of playing, and what
// the views show at a step (its heading, its line, the parser's stack or
// the run's values, and the rows it selects).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "show/StageSelection.h"
#include "show/Timeline.h"
#include "Texts.h"

enum class TStepMove : uint8_t { First, PhaseBack, Back, Forward, PhaseForward, Last };

// A move and the key that makes it, as both faces name keys ("Shift+F8");
// Play is the key that starts and stops playing.
struct TStepKey {
    const char* Keys;
    bool Play;
    TStepMove Move;
};
const std::vector<TStepKey>& StepKeys();
// The keys of a move, or of playing; all of them, "F8 — …", one a line,
// in the language.
const char* StepMoveKeys(TStepMove move);
const char* StepPlayKeys();
std::string StepKeyList(TLanguage language);

// Steps a second that playing offers, the first the default.
const std::vector<int>& StepSpeeds();

// The step a move leads to from step (both from 0, in [0, Count); -1 for
// none shown yet, from which a step forward shows the first). A phase back
// goes to the start of the step's phase, or from there to the start of
// the phase before; a phase forward to the start of the next phase that
// has steps, or to the last step.
long MovedStep(const TTimeline& timeline, long step, TStepMove move);
// Playing: where it starts from the step shown (from the first step when
// the last is shown), and the step each tick goes to, -1 after the last
// (playing stops).
long PlayStart(const TTimeline& timeline, long step);
long PlayedStep(const TTimeline& timeline, long step);

// A phase's name as the bar shows it, in the language.
std::string PhaseTitle(TPhase phase, TLanguage language);

// What the views show at a step.
struct TStepView {
    std::string Heading;  // the phase and the step's number in it, "разбор, 12 из 345"
    std::string Explain;  // the timeline's line
    std::string Line;     // what the bar says: "Heading: Explain"
    std::string Detail;   // the parser's stack, or a run's values; or empty
    TSelection Selection; // the rows the step points at, and its bytes of the source
    std::pair<int, int> MatrixCell{-1, -1};  // a parser step's cell of the matrix table
    TStepMade Made;       // what the views hold so far
};
TStepView ViewOfStep(const TTimeline& timeline, long step, TLanguage language);
// Whether a step whose views hold made so far has made the row of the view
// (a node of the tree in pre-order); a view draws the rest faint.
bool RowMadeAt(const TTimeline& timeline, const TStepMade& made, TSelectView view, int row);

// Steps are made with the compilation for a source of fewer bytes than
// this; a larger one's at the first move.
bool StepsMadeAtOnce(long long sourceBytes);

// The step at which the first stage whose run differs from the tree's
// ("triads", "fold", "same", "asm") first gives a variable another value
// than the tree's run gave it, and what the status line says of it; none
// when every stage agrees (or the timeline has no runs). The runs are the
// timeline's: from start, with the commands, at most maxSteps a stage.
struct TStepParting {
    long Step;
    std::string Message;
};
// With a reference, a compilation without the fault the timeline's was
// made with, the stages, the tree first, are compared with its tree.
std::optional<TStepParting> FirstPartingStep(const TTimeline& timeline, const TStartValues& start,
                                             TCommandLines commands, long maxSteps, TLanguage language,
                                             const TCompilation* reference = nullptr);
