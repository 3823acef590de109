/*
 * Turns one compilation into a numbered sequence of steps and answers questions about a step from
 * compact records. The constructor compiles the source again with tracers that fill TData with
 * scanner and parser records, then adds one step per triad for the building, folding, repeat
 * removal and command phases, and one per watched step of the runs. PhaseEnds holds the running
 * totals, so Phase turns a step into a phase, and the step less the phase's start indexes that
 * phase's records. Explain, Question, Outcome, Place, Stack, Made and TraceLine then rebuild what
 * the records leave out, from sparse exceptions and from sums kept every kCheckpoint steps.
 * DumpTimeline walks all the steps and prints them as text or JSON.
 */
#include "show/Timeline.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <cstdio>
#include <optional>
#include <unordered_map>
#include <vector>

#include "common/Json.h"
#include "front/SyntSymb.h"
#include "front/Trace.h"
#include "Language.h"
#include "show/StageLinks.h"
#include "show/StageRuns.h"
#include "show/StageText.h"
#include "show/TraceRows.h"
#include "show/TraceText.h"
#include "triads/TrdOpt.h"
#include "SysUtils.h"

namespace {

// Indexed by TPhase cast to int, so the order here must follow the enum. These names go
// untranslated into the text and JSON dumps.
constexpr const char* kPhaseNames[PhaseCount] = {"scan",      "parse",       "triads",   "fold",
                                                 "same",      "asm",         "run tree", "run triads",
                                                 "run fold",  "run same",    "run asm"};

// A rule as "E -> a := E".
std::string RuleLine(int rule) { return std::string(RuleName(rule)) + " -> " + SpacedRule(RuleTable(rule)); }

// A step of a pass: the triad before it and after it.
TStepPlace PassPlace(TPhase phase, int before, int after) {
    // The list a pass reads and the list it writes go into neighbouring fields: a folding step
    // fills Triad and Fold, a step of the next pass fills Fold and Same. A negative after means
    // the pass deleted the triad, and StepJson then leaves that field out.
    TStepPlace place;
    (phase == TPhase::Fold ? place.Triad : place.Fold) = before;
    (phase == TPhase::Fold ? place.Fold : place.Same) = after;
    return place;
}

// A triad a pass kept, by its mark: with an operand changed (the pass's
// own words, changed), under a new number, or as it was.
std::string KeptLine(uint8_t mark, int number, int index, const TTriad& now, TText changed, TLanguage language) {
    // number already counts from 1 and is the triad's place before the pass; index counts from 0
    // in the list after it, hence index + 1 in the text. A triad numbered 5 that now stands at
    // index 3 is told as 5 becoming 4. The last case names no new number and takes each mark not
    // listed above it.
    switch (mark) {
    case pmChanged: return rtl::Format(Tx(changed, language), {number, index + 1, TriadBody(now, index)});
    case pmRenumbered: return rtl::Format(Tx(TText::TimelineRenumbered, language), {number, index + 1, TriadBody(now, index)});
    default: return rtl::Format(Tx(TText::TimelineKept, language), {number, TriadBody(now, index)});
    }
}

// A sum for step k is found from the checkpoint at or before it plus at most 255 records. For k =
// 1000 the block is 3, the sum kept for step 768 is read, and records 768 to 999 are added. A
// larger value saves memory and makes each lookup slower. The recorders and the readers must use
// the same value.
constexpr int kCheckpoint = 256;  // steps between two sums kept

// A parser step's action, in the rule of its record.
enum : int16_t { paShift = -1, paStop = -2, paAccept = -3, paError = -4 };

// A step's action as the trace writes it (show/TraceText.h).
int TraceAction(int16_t rule) {
    // Reductions pass through, since their rule number is already what the trace wants. Accept and
    // error do not come here: AppendParseLine sends them to AppendParseEnd first.
    if (rule == paShift) return ParseShift;
    if (rule == paStop) return ParseStop;
    return rule;
}

}  // namespace

// The records. A scanner step: its state after (an index into States)
// and how many lexemes it emitted, 2 bytes; its column, character and
// state before are what the steps before it give (the next column of its
// line, the character there, the last state), kept apart only for the few
// steps where they are not. The line and the first lexeme are kept only
// where they change or every kCheckpoint steps. A parser step: the rule it
// reduced by or its action, the topmost terminal and the relation, 4 bytes;
// its input is the lexeme after those shifted before it, kept apart only
// where it is not.
struct TTimeline::TData {
    struct TScanRecord {
        uint8_t After, Lexemes;
    };
    // Pos is a column counted from 1, and Before is an index into States. NextPlace yields the
    // same type, so that a predicted place and a recorded one can be compared field by field.
    struct TScanPlace {
        uint32_t Pos;
        uint8_t Char, Before;
    };
    // The full step as ScanAt puts it together from the two-byte record and either its entry in
    // ScanApart or the place NextPlace predicts. It is made on demand and not stored.
    struct TScanStep {
        uint32_t Pos;
        uint8_t Char, Before, After, Lexemes;
    };
    // One field carries both kinds of outcome: a positive Rule is a reduction by that rule, a
    // negative one is one of the pa actions. Code that counts reductions therefore tests for Rule
    // > 0.
    struct TParseRecord {
        int16_t Rule;
        int8_t Top;
        char Relation;
    };
    struct TParseStep {
        int32_t Input;
        int16_t Rule;
        int8_t Top;
        char Relation;
    };
    struct TRunRecord {
        int32_t Where;  // a node in pre-order, a triad, or a command's line
        // The step's values run from here to the ValuesBegin of the next run record, or to the end
        // of Values for the last one; ValuesEnd works that out. A step that gave no value has the
        // same begin as its successor.
        uint32_t ValuesBegin;
    };
    struct TValue {
        uint32_t Name;  // an index into Names; the top bit: a variable
        int32_t Value;
    };
    static_assert(sizeof(TScanRecord) == 2 && sizeof(TParseRecord) == 4 && sizeof(TRunRecord) == 8 &&
                      sizeof(TValue) == 8,
                  "the records are what a step costs");
    // The bit shares a word with the index into Names, so it must be masked off before Names is
    // indexed, and the names must stay fewer than 2^31.
    static constexpr uint32_t kVariable = 0x80000000u;

    // Spans is built over the member Source, not over the argument, so it does not depend on the
    // caller's list after construction. Source must stay declared before Spans, because members
    // are initialised in the order of declaration.
    explicit TData(const rtl::TStringList& source) : Source(source), Spans(Source) {}

    const rtl::TStringList Source;  // the spans read it
    TSourceSpans Spans;
    std::vector<TScanRecord> Scan;
    std::vector<std::pair<long, TScanPlace>> ScanApart;  // by step, ascending
    std::vector<const char*> States;
    // Ascending by step because the recorder appends as it goes; LineOfStep and NextPlace search
    // it by halves and rely on that order.
    std::vector<std::pair<long, int>> Lines;  // (first step, line)
    std::vector<int32_t> FirstLexeme;         // every kCheckpoint steps
    int LexemeShift = 0;                      // the list's index of the scanner's first lexeme

    std::vector<TParseRecord> Parse;
    std::vector<std::pair<long, int32_t>> InputApart;  // by step, ascending
    // By step, ascending: the matrix's own relation where the language's
    // adjustment changed it.
    std::vector<std::pair<long, char>> MatrixApart;
    // The count includes the start marker, so the first entry is 1, not 0.
    std::vector<int32_t> Depths;         // the stack's symbols before every kCheckpoint-th step
    std::vector<int16_t> RuleLength;     // by rule: the symbols a reduction by it takes
    // The step that stopped the parse, if one did, and the symbols it
    // took from the stack for a handle no rule matched.
    long StopStep = -1;
    int32_t StopDropped = 0;
    std::vector<int32_t> Shifts;         // before every kCheckpoint-th step
    std::vector<int32_t> Reductions;     // before every kCheckpoint-th step
    std::vector<int32_t> ReducedNode;    // by reduction: the node in pre-order
    std::vector<int32_t> NodeMadeBy;     // by node in pre-order: the reduction that made it
    std::vector<int32_t> HandleStart;    // by reduction: the step that began the first symbol it took
    std::vector<int16_t> NodeRule;       // by node in pre-order: its rule, 0 for a lexeme
    std::vector<int32_t> TriadNode;      // by triad as built, or -1

    // Set only when the compilation succeeded and its triads have links to the tree. Otherwise the
    // Fold and Same phases are closed with no steps, so the code that dereferences it for those
    // phases is not reached.
    std::optional<TTriadLinks> Links;
    std::vector<uint8_t> FoldMarks, SameMarks;
    // By triad, ascending, only for the triads a pass deleted: as built,
    // its value when folding deleted it; after folding, the one a deleted
    // repeat repeats, from 1.
    std::vector<std::pair<int32_t, int32_t>> FoldValue, SameAs;
    // The probe pairs i with the smallest int, so lower_bound lands on the entry for i whatever
    // its value is. The vector must be ascending, which the constructor ensures by filling it in
    // index order. A triad with no entry gives 0; SameAs counts from 1 so that 0 can mean that no
    // earlier triad is known.
    static int32_t Of(const std::vector<std::pair<int32_t, int32_t>>& sparse, int32_t i) {
        const auto at = std::lower_bound(sparse.begin(), sparse.end(), std::make_pair(i, INT32_MIN));
        return at != sparse.end() && at->first == i ? at->second : 0;
    }

    // Holds a pointer to the list of lines and does not own it, so that list must outlive the
    // timeline. From is the line where this program begins in it.
    TCommandLines Commands;
    // Triad t owns the entries of TriadLines from TriadLinesStart[t] up to, not including,
    // TriadLinesStart[t + 1]. The first vector therefore has one entry more than there are triads,
    // and equal neighbours mean a triad without lines. The lines are counted from Commands.From.
    std::vector<int32_t> TriadLinesStart, TriadLines;  // by triad of the last list: its lines

    TPhase RunPhase[5] = {};
    std::vector<TRunRecord> Runs;
    std::vector<TValue> Values;
    std::vector<std::string> Names;
    // Set for a run phase whose stage did not finish and yet reported no error.
    bool Cut[PhaseCount] = {};

    // The commands a triad of the last list made, joined by "; ", and how
    // many.
    std::string CommandsOf(int triad, int& count) const {
        std::string all;
        count = 0;
        for (int32_t at = TriadLinesStart[static_cast<size_t>(triad)]; at < TriadLinesStart[static_cast<size_t>(triad) + 1]; ++at) {
            const std::string command = CommandText((*Commands.Lines)[Commands.From + TriadLines[static_cast<size_t>(at)]]);
            // A line with nothing left after CommandText strips it is not counted, so count can be
            // smaller than the number of lines the triad owns, and 0 for a triad that owns some.
            if (command.empty()) continue;
            if (!all.empty()) all += "; ";
            all += command;
            ++count;
        }
        return all;
    }

    int LexemeOfStep(long k) const {
        // Gives the number of lexemes emitted before step k, without those of k itself. For k =
        // 600 it takes FirstLexeme[2] and adds the counts of steps 512 to 599. Callers add
        // LexemeShift to get an index into the compilation's list.
        const long block = k / kCheckpoint;
        int first = FirstLexeme[static_cast<size_t>(block)];
        for (long i = block * kCheckpoint; i < k; ++i) first += Scan[static_cast<size_t>(i)].Lexemes;
        return first;
    }
    int LineOfStep(long k) const {
        const auto at = std::upper_bound(Lines.begin(), Lines.end(), std::make_pair(k, INT_MAX));
        return at == Lines.begin() ? 0 : std::prev(at)->second;
    }
    // The column a step reads when it reads the next character of its
    // line, and that character.
    TScanPlace NextPlace(long k, uint8_t before) const {
        const auto at = std::upper_bound(Lines.begin(), Lines.end(), std::make_pair(k, INT_MAX));
        const long first = at == Lines.begin() ? 0 : std::prev(at)->first;
        const int line = at == Lines.begin() ? 0 : std::prev(at)->second;
        // Predicts that a line is read one character a step from its first column: with a line
        // begun at step 10, step 12 reads column 3. Past the end of the text the character is 0.
        // The recorder uses this same prediction to decide what to keep apart, so a change here
        // alters both what is stored and how it is read back.
        const auto pos = static_cast<uint32_t>(k - first + 1);
        const std::string_view text = line >= 0 && line < Source.Count() ? std::string_view(Source[line]) : std::string_view();
        return {pos, static_cast<uint8_t>(pos <= text.size() ? text[pos - 1] : 0), before};
    }
    TScanStep ScanAt(long k) const {
        const TScanRecord& r = Scan[static_cast<size_t>(k)];
        // Looks for an exception first and predicts only when there is none. Step 0 has no step
        // before it to take a state from, but the recorder always keeps it apart, so Scan[k - 1]
        // is not read for k = 0.
        const auto apart = std::lower_bound(ScanApart.begin(), ScanApart.end(), k,
                                            [](const auto& e, long step) { return e.first < step; });
        const TScanPlace place = apart != ScanApart.end() && apart->first == k ? apart->second
                                                                                : NextPlace(k, Scan[static_cast<size_t>(k) - 1].After);
        return {place.Pos, place.Char, place.Before, r.After, r.Lexemes};
    }
    // Scanner step k as the tracer saw it, its lexemes from first in list.
    ::TScanStep TracedScan(long k, int first, const TLexList& list) const {
        // The count of lexemes is clamped to what the list still holds from first on, so the
        // tracer's line cannot point past the end of a list shorter than the scanner's count.
        const TScanStep r = ScanAt(k);
        return {LineOfStep(k), static_cast<int>(r.Pos), r.Char, States[r.Before], States[r.After], first,
                std::clamp(list.Count() - first, 0, static_cast<int>(r.Lexemes))};
    }
    int ShiftsBefore(long k) const {
        // Besides being a count, this is the expected input: each shift uses up one lexeme, so
        // after three shifts the parser looks at lexeme 3, counted from 0.
        const long block = k / kCheckpoint;
        int count = Shifts[static_cast<size_t>(block)];
        for (long i = block * kCheckpoint; i < k; ++i) count += Parse[static_cast<size_t>(i)].Rule == paShift;
        return count;
    }
    TParseStep ParseAt(long k) const {
        const TParseRecord& r = Parse[static_cast<size_t>(k)];
        // InputApart is searched before the shifts are counted, since an entry there means the
        // count would give the wrong lexeme. The input may be -1, for an accepted parse or a
        // lexeme not found, and callers check the range before using it.
        const auto apart = std::lower_bound(InputApart.begin(), InputApart.end(), k,
                                            [](const auto& e, long step) { return e.first < step; });
        const int32_t input = apart != InputApart.end() && apart->first == k ? apart->second : ShiftsBefore(k);
        return {input, r.Rule, r.Top, r.Relation};
    }
    int ReductionsBefore(long k) const {
        // The result is the ordinal of the next reduction, counted from 0, which is the index used
        // for HandleStart and ReducedNode. It can be asked of a step that is not a reduction too.
        const long block = k / kCheckpoint;
        int count = Reductions[static_cast<size_t>(block)];
        for (long i = block * kCheckpoint; i < k; ++i) count += Parse[static_cast<size_t>(i)].Rule > 0;
        return count;
    }
    // What parser step k does to the stack's count of symbols.
    int DepthChange(long k) const {
        // A reduction takes the symbols of its rule and leaves one, so a rule of three symbols
        // gives 1 - 3 = -2. The stop step gives back the symbols it dropped, and accept and error
        // change nothing. RuleLength knows just the rules this parse reduced by.
        const int16_t rule = Parse[static_cast<size_t>(k)].Rule;
        if (rule == paShift) return 1;
        if (k == StopStep) return -StopDropped;
        return rule > 0 && static_cast<size_t>(rule) < RuleLength.size() ? 1 - RuleLength[static_cast<size_t>(rule)] : 0;
    }
    int DepthBefore(long k) const {
        const long block = k / kCheckpoint;
        // Sums DepthChange from the checkpoint on, so each action must change the depth here
        // exactly as it did in the recorder; otherwise the depths within a block would disagree
        // with the checkpoint after it.
        int depth = Depths[static_cast<size_t>(block)];
        for (long i = block * kCheckpoint; i < k; ++i) depth += DepthChange(i);
        return depth;
    }
    char MatrixAt(long k, char relation) const {
        // Most steps need no entry: where the matrix and the adjusted relation agree, the relation
        // passed in is the answer.
        const auto apart = std::lower_bound(MatrixApart.begin(), MatrixApart.end(), k,
                                            [](const auto& e, long step) { return e.first < step; });
        return apart != MatrixApart.end() && apart->first == k ? apart->second : relation;
    }
    // The stack before parser step k from the top down, at most most
    // symbols: symbol(record) for each, the step that left it there (a
    // shift its lexeme, a reduction its nonterminal). From the step back, a
    // reduction hides the symbols it took: the walk jumps over them to the
    // step before the first of them began. With passDropped, the symbols a
    // stop took for a handle no rule matched are passed over.
    template <class TSymbol>
    void WalkStack(long k, size_t most, bool passDropped, TSymbol symbol) const {
        // Take the steps shift a, shift :=, shift b, and a reduction of b to E, numbered 0 to 3.
        // From k = 4 the walk meets the reduction and reports E, then jumps to its HandleStart, 2,
        // which hides the shift of b. It goes on with step 1 for := and step 0 for a. The marker
        // at the bottom has no step, so callers add it themselves.
        int dropped = 0;
        for (long j = k; j > 0 && most > 0;) {
            const TParseStep r = ParseAt(j - 1);
            // Walking back over the stop, the next StopDropped symbols met are the ones it took,
            // so they are counted off without being reported. A dropped reduction still jumps over
            // its own handle below.
            if (passDropped && j - 1 == StopStep) dropped = StopDropped;
            if (r.Rule == paShift || r.Rule > 0) {
                if (dropped > 0) --dropped;
                else symbol(r), --most;
            }
            if (r.Rule > 0) {
                const int reduction = ReductionsBefore(j - 1);
                // For a reduction that took no symbols HandleStart is its own step, j - 1, so the
                // walk just moves on by one. The minimum also makes j fall on each turn, which is
                // what ends the loop.
                j = static_cast<size_t>(reduction) < HandleStart.size()
                        ? std::min<long>(HandleStart[static_cast<size_t>(reduction)], j - 1)
                        : j - 1;
            } else {
                --j;
            }
        }
    }
    // The texts of the top symbols of the stack before parser step k, as
    // the parse trace shows them (the lexemes' texts, the nonterminals'
    // names, the start marker at the bottom), bottom first: at most
    // TParseTraceLines::kStackShown; returns how many stand below them.
    int StackShown(long k, const TLexList& lexemes, std::vector<std::string>& shown) const {
        // The depth counts the marker but the walk does not report it. When fewer symbols come
        // back than the window and the depth allow, the marker itself is within the window and is
        // added. With a depth of 3 that fits, the walk gives two symbols, the marker is the third,
        // and 0 stand below. The walk goes from the top, hence the reversal at the end.
        const int depth = DepthBefore(k);
        shown.clear();
        WalkStack(k, static_cast<size_t>(std::min(depth, TParseTraceLines::kStackShown)), true, [&](const TParseStep& r) {
            if (r.Rule > 0) shown.emplace_back(RuleName(r.Rule));
            else shown.push_back(r.Input >= 0 && r.Input < lexemes.Count() ? LexemText(lexemes.GetLexem(r.Input)) : "");
        });
        if (static_cast<int>(shown.size()) < std::min(depth, TParseTraceLines::kStackShown)) shown.push_back(StartMarkerText());
        std::reverse(shown.begin(), shown.end());
        return depth - static_cast<int>(shown.size());
    }
    uint32_t ValuesEnd(size_t run) const {
        return run + 1 < Runs.size() ? Runs[run + 1].ValuesBegin : static_cast<uint32_t>(Values.size());
    }
};

namespace {

// Records each character the scanner reads.
class TScanRecorder : public TScanTracer {
public:
    explicit TScanRecorder(TTimeline::TData& d) : D(d) {}
    void Step(const TScanStep& step, const TLexList&) override {
        // The index of the step being added; it is taken before the push at the end, and the
        // entries in Lines and ScanApart refer to it.
        const long k = static_cast<long>(D.Scan.size());
        if (k % kCheckpoint == 0) D.FirstLexeme.push_back(step.FirstLexeme);
        // The new line must be entered before NextPlace is asked, because the prediction looks up
        // the line of step k. Entered later, the first step of a line would be predicted as the
        // next column of the line before.
        if (D.Lines.empty() || D.Lines.back().second != step.Line) D.Lines.emplace_back(k, step.Line);
        const TTimeline::TData::TScanPlace place{static_cast<uint32_t>(step.Pos), step.Char, State(step.Before)};
        // Kept apart where the steps before do not give it.
        const TTimeline::TData::TScanPlace next = D.NextPlace(k, k > 0 ? D.Scan.back().After : uint8_t{255});
        if (place.Pos != next.Pos || place.Char != next.Char || place.Before != next.Before) D.ScanApart.emplace_back(k, place);
        // The cap keeps the count within its byte instead of letting it wrap.
        D.Scan.push_back({State(step.After), static_cast<uint8_t>(std::min(step.Lexemes, 255))});
    }

private:
    // Returns the index of a name, adding it at first sight. Comparing pointers first spares most
    // string comparisons when the scanner passes the same literals. The pointers themselves are
    // kept, so the names must outlive the timeline, and the index has to fit in a byte.
    uint8_t State(const char* name) {
        for (size_t i = 0; i < D.States.size(); ++i)
            if (D.States[i] == name || std::strcmp(D.States[i], name) == 0) return static_cast<uint8_t>(i);
        D.States.push_back(name);
        return static_cast<uint8_t>(D.States.size() - 1);
    }
    TTimeline::TData& D;
};

// Records each step of the parser.
class TParseRecorder : public TParseTracer {
public:
    explicit TParseRecorder(TTimeline::TData& d) : D(d) {}
    // Adds no record. It remembers what the parser sees, and the Shifted, Reduced or Stopped call
    // that follows adds the record with the action taken. The index of lexemes is built at the
    // first step, as the list is not known to the recorder before that.
    void Step(const TParseStep& step) override {
        if (!Index) Index.emplace(*step.Lexemes);
        Top = static_cast<int8_t>(step.Top);
        Input = Index->Of(step.Input);
        Relation = step.Relation;
        Matrix = step.Matrix;
        Stack = step.Stack;
    }
    void Shifted() override {
        // Parse.size() is the number of the step about to be added, so it is read before Add.
        // Depth changes after Add, because a checkpoint stores the depth before its step. The
        // other actions keep the same order.
        Starts.push_back(static_cast<int32_t>(D.Parse.size()));
        Add(paShift);
        ++Depth;
    }
    void Reduced(int rule, const TSymbol& made) override {
        // Starts holds one entry for each symbol above the marker, so the entries of the handle
        // are replaced by a single one for the nonterminal. If the three symbols taken began at
        // steps 4, 5 and 9, the nonterminal begins at 4, and that is stored as the reduction's
        // HandleStart. HandleStart gets one entry for each reduction, in order, which lets
        // WalkStack index it by ordinal.
        const int children = std::max(made.ChildCount(), 0);
        if (D.RuleLength.size() <= static_cast<size_t>(rule)) D.RuleLength.resize(static_cast<size_t>(rule) + 1, 0);
        D.RuleLength[static_cast<size_t>(rule)] = static_cast<int16_t>(children);
        // The symbols the handle took began where the first of them did.
        const size_t taken = std::min(static_cast<size_t>(std::max(made.ChildCount(), 0)), Starts.size());
        // A reduction that takes nothing begins at its own step, so WalkStack then steps back by
        // one.
        const int32_t start = taken > 0 ? Starts[Starts.size() - taken] : static_cast<int32_t>(D.Parse.size());
        Starts.resize(Starts.size() - taken);
        Starts.push_back(start);
        D.HandleStart.push_back(start);
        Add(static_cast<int16_t>(rule));
        Depth += 1 - children;
    }
    void Stopped(const TLexem&) override {
        // A handle no rule matched leaves the stack without its symbols.
        D.StopStep = static_cast<long>(D.Parse.size());
        // The recorder's depth still counts the handle, while the parser's stack has already lost
        // it, so the difference is what was dropped: a depth of 6 against a stack of 4 gives 2.
        // The number is kept because no rule length tells it later.
        D.StopDropped = Stack ? std::max(0, Depth - Stack->Count()) : 0;
        Add(paStop);
        Depth -= D.StopDropped;
    }
    void Ended(const TSymbol* root, const TLexem* errorAt) override {
        // No comparison is made at the end, so both relations are blank; equal values also keep
        // the step out of MatrixApart.
        Matrix = Relation = ' ';
        if (root || !errorAt) {
            Input = -1;
            Add(paAccept);
        } else {
            // Before any step (an empty source) the list is not known yet.
            if (!Index) Unplaced = {static_cast<long>(D.Parse.size()), errorAt};
            Input = Index ? Index->Of(errorAt) : -1;
            Add(paError);
        }
    }
    // The error's lexeme where Ended could not place it, once the list is known.
    void PlaceError(const TLexList& list) {
        // The lexeme found replaces the -1 that Add had stored for the step. The old entry must be
        // removed first: ParseAt then answers with the count of shifts, and a new entry is needed
        // only where that differs from the index found. InputApart stays ascending, since the
        // error is its last step.
        if (!Unplaced.second) return;
        const int32_t input = TLexemeIndex(list).Of(Unplaced.second);
        if (!D.InputApart.empty() && D.InputApart.back().first == Unplaced.first) D.InputApart.pop_back();
        if (input != D.ParseAt(Unplaced.first).Input) D.InputApart.emplace_back(Unplaced.first, input);
    }

private:
    void Add(int16_t rule) {
        // The sums go into the checkpoint before this step is counted, so each stands for the
        // steps before it. The comparison of Input with Shifts also uses the old count, the same
        // one ParseAt computes with ShiftsBefore.
        const long k = static_cast<long>(D.Parse.size());
        if (k % kCheckpoint == 0) {
            D.Reductions.push_back(Reductions);
            D.Shifts.push_back(Shifts);
            D.Depths.push_back(Depth);
        }
        // Kept apart where the shifts before do not give it.
        if (Input != Shifts) D.InputApart.emplace_back(k, Input);
        if (Matrix != Relation) D.MatrixApart.emplace_back(k, Matrix);
        D.Parse.push_back({rule, Top, Relation});
        Reductions += rule > 0;
        Shifts += rule == paShift;
    }
    TTimeline::TData& D;
    std::optional<TLexemeIndex> Index;
    int32_t Input = -1;
    int8_t Top = 0;
    char Relation = ' ', Matrix = ' ';
    int32_t Depth = 1;  // the start marker
    const TSymbStack* Stack = nullptr;  // the stack being parsed
    int32_t Reductions = 0;
    int32_t Shifts = 0;
    std::pair<long, const TLexem*> Unplaced{0, nullptr};
    std::vector<int32_t> Starts;  // by symbol on the stack above the marker: the step that began it
};

// Records each step of a run and the values it gave.
class TRunRecorder : public TRunWatcher {
public:
    TRunRecorder(TTimeline::TData& d, const TTreeIndex* tree) : D(d), Tree(tree) {}
    void Step(int at, const TSymbol* node) override {
        // A step of the tree's run is placed by its node in pre-order, or -1 with no tree; the
        // other runs give their place as a number. Taking Values.size() now makes the values
        // reported until the next Step belong to this one.
        D.Runs.push_back({node ? (Tree ? Tree->Of(node) : -1) : at, static_cast<uint32_t>(D.Values.size())});
    }
    void Assigned(std::string_view name, int32_t value, bool variable) override {
        // A value reported before any step has no record to belong to, so it is left out.
        if (D.Runs.empty()) return;
        // Each name is stored once and values refer to it by number. One recorder serves all the
        // stages, so a name has the same number in each of them.
        auto [at, added] = Names.try_emplace(std::string(name), static_cast<uint32_t>(D.Names.size()));
        if (added) D.Names.emplace_back(name);
        D.Values.push_back({at->second | (variable ? TTimeline::TData::kVariable : 0u), value});
    }

private:
    TTimeline::TData& D;
    const TTreeIndex* Tree;
    std::unordered_map<std::string, uint32_t> Names;
};

}  // namespace

std::string TriadLine(const TTriad& triad, int index) {
    std::string text = TriadText(triad, index);
    // Tabs are replaced because the text dump separates its own columns with tabs.
    std::replace(text.begin(), text.end(), '\t', ' ');
    return text;
}

// Cuts the line after the first colon and blank, so that the number can be told separately: from
// "3: x" it keeps "x". A line without them is returned whole.
std::string TriadBody(const TTriad& triad, int index) {
    const std::string line = TriadLine(triad, index);
    const size_t colon = line.find(": ");
    return colon == std::string::npos ? line : line.substr(colon + 2);
}

// Reduces a piece of listing to its bare commands: it splits at line ends, drops what follows an
// opening brace, turns tabs into blanks and trims both ends. A tab, "mov", a tab and "eax, 1 { x
// }" on one line, with "ret" on the next, give "mov eax, 1; ret". Text that is all comment gives
// an empty string, which callers take to mean no command.
std::string CommandText(std::string_view line) {
    std::string text;
    for (size_t start = 0; start <= line.size();) {
        size_t end = line.find("\r\n", start);
        if (end == std::string::npos) end = line.size();
        std::string command(line.substr(start, end - start));
        // Steps over the two characters of the line end. When none was found, end is the size, so
        // start passes it and the loop ends; text that closes with a line end gets one more turn
        // with an empty piece, which is skipped.
        start = end + 2;
        if (const size_t brace = command.find('{'); brace != std::string::npos) command.resize(brace);
        std::replace(command.begin(), command.end(), '\t', ' ');
        const size_t first = command.find_first_not_of(' ');
        command.erase(0, first == std::string::npos ? command.size() : first);
        while (!command.empty() && command.back() == ' ') command.pop_back();
        if (command.empty()) continue;
        if (!text.empty()) text += "; ";
        text += command;
    }
    return text;
}

const char* PhaseName(TPhase phase) { return kPhaseNames[static_cast<int>(phase)]; }

std::shared_ptr<const TCompilation> CompileForTimeline(const rtl::TStringList& source, TCompileOptions options) {
    // The options are a copy, so the caller's stay as they were. The timeline reads the lexemes,
    // the tree, the lists of triads after each pass and the nodes they came from, long after the
    // compilation is done, so these have to be kept whatever the caller asked for. The program is
    // made as lines because DumpTimeline hands them over as the commands.
    options.KeepFrontEnd = true;
    options.KeepTriadStages = true;
    options.KeepLinks = true;
    options.Program = TProgramTarget::Lines;
    return Compile(source, options);
}

TTimeline::TTimeline(std::shared_ptr<const TCompilation> compilation, const rtl::TStringList& source,
                     const TCompileOptions& options, TCommandLines commands, const TStartValues* start,
                     long maxSteps, std::shared_ptr<const TTreeIndex> tree)
    : C(std::move(compilation)), D(std::make_unique<TData>(source)) {
    const TCompilation& c = *C;
    TData& d = *D;
    long end = 0;
    // Adds a phase's steps to the running total, so phases must be closed in the order of the
    // enum. An empty phase is closed with 0 and ends where the one before it does. With 40 scanner
    // steps, 25 parser steps and no triads, the ends are 40, 65 and 65.
    const auto close = [&](TPhase phase, long count) { PhaseEnds[static_cast<int>(phase)] = end += count; };

    // The scanner and the parser once more, traced, as far as the tree.
    {
        TScanRecorder scan(d);
        TParseRecorder parse(d);
        // The second compilation uses the caller's options so that it takes the same course as the
        // first; the records are later read against the lexemes and the tree of the first one.
        TCompileOptions traced = options;
        traced.ScanTrace = &scan;
        traced.ParseTrace = &parse;
        traced.StopAfter = TStage::Tree;
        traced.KeepFrontEnd = true;
        const std::unique_ptr<TCompilation> t = Compile(source, traced);
        // The error's lexeme is known by its address, so it is looked up in the list of this
        // traced compilation, while that still exists.
        parse.PlaceError(t->Lexemes);
    }
    // A lexical error stands first in the list, before the lexemes the
    // scanner emitted.
    d.LexemeShift = c.Status == TCompileStatus::LexicalError ? 1 : 0;
    close(TPhase::Scan, static_cast<long>(d.Scan.size()));
    close(TPhase::Parse, static_cast<long>(d.Parse.size()));

    // A tree handed in must index this same compilation, because nodes are looked up in it by
    // their address.
    if (c.Root && !tree) tree = std::make_shared<const TTreeIndex>(*c.Root, TLexemeIndex(c.Lexemes));
    static const std::vector<TFlatNode> noNodes;
    const std::vector<TFlatNode>& flat = tree ? tree->Nodes : noNodes;
    if (c.Root) {
        d.NodeRule.reserve(flat.size());
        for (const TFlatNode& node : flat)
            d.NodeRule.push_back(static_cast<int16_t>(node.Symbol->SymbKind() == skTerminal ? 0 : node.Symbol->Rule()));
        // The r-th entry is the node made by the r-th reduction. Place and ReducingStep join it to
        // the parser's records by that ordinal, so this order has to match the order in which the
        // parser reduced. Without a tree the vector stays empty, and Place then gives a reduction
        // no node.
        for (const TSymbol* s : ReductionOrder(*c.Root)) d.ReducedNode.push_back(tree->Of(s));
        // A lexeme of the tree is made with its parent, which comes before
        // it in pre-order.
        d.NodeMadeBy.assign(flat.size(), -1);
        // Turns ReducedNode round: if reduction 0 made node 4, then NodeMadeBy[4] is 0. What is
        // still -1 afterwards are the lexemes, which take their parent's reduction in the next
        // loop.
        for (size_t r = 0; r < d.ReducedNode.size(); ++r) d.NodeMadeBy[static_cast<size_t>(d.ReducedNode[r])] = static_cast<int32_t>(r);
        for (size_t n = 0; n < flat.size(); ++n)
            if (d.NodeMadeBy[n] < 0) d.NodeMadeBy[n] = flat[n].Parent >= 0 ? d.NodeMadeBy[static_cast<size_t>(flat[n].Parent)] : 0;
    }

    const bool triads = c.Reached >= TStage::Triads && !c.TriadNodes.empty();
    if (triads) {
        // A triad that comes from no node keeps -1, and Explain and Question then use a text of
        // their own for it.
        d.TriadNode.assign(static_cast<size_t>(c.Built.Count()), -1);
        for (size_t i = 0; i < d.TriadNode.size() && i < c.TriadNodes.size(); ++i)
            if (c.TriadNodes[i]) d.TriadNode[i] = tree->Of(c.TriadNodes[i]);
    }
    close(TPhase::Triads, triads ? c.Built.Count() : 0);

    const bool passes = c.Succeeded() && triads;
    if (passes) {
        // Stage 0 is the list as built, 1 the list after folding and 2 the last list. InStage goes
        // from a built triad to its place in a stage, negative when it was deleted, and BuiltOf
        // goes back. A triad of stage 1 is thus followed into stage 2 by way of its built number.
        d.Links.emplace(c);
        d.FoldMarks = PassMarks(c, *d.Links, 1);
        d.SameMarks = PassMarks(c, *d.Links, 2);
    }
    if (passes && !d.FoldMarks.empty()) {
        // What a pass deleted is read from the passes run once more over
        // the built triads, deleting nothing, so that each triad keeps its
        // number: the value of a folded triad, and which triad a deleted
        // repeat repeats.
        if (options.DeleteConstTriads || options.DeleteSameTriads) {
            TTriadList kept = c.Built;
            // The same fault is passed as to the compilation, so that this copy is folded in the
            // same way and its values are those the deleted triads had.
            if (options.FoldConstants) FoldConstants(kept, options.Fault);
            for (int b = 0; b < kept.Count(); ++b)
                if (d.Links->InStage(1, b) < 0 && kept.Triad(b).Kind == tdConst) d.FoldValue.emplace_back(b, kept.Triad(b).ArgValue(1));
            if (options.RemoveSame) RemoveSameTriads(kept, options.Fault);
            for (int f = 0; f < c.Folded.Count(); ++f) {
                const int b = d.Links->BuiltOf(1, f);
                // Skips the triads still in the last list and those that did not become a repeat.
                // For the others the argument is the built number of the triad repeated, turned
                // into its place after folding, from 1. If that place is -1, the sum is 0 and
                // Explain says merely that the triad was deleted. Going up through f keeps SameAs
                // sorted for the search in Of.
                if (d.Links->InStage(2, b) >= 0 || kept.Triad(b).Kind != tdSame) continue;
                d.SameAs.emplace_back(f, d.Links->InStage(1, kept.Triad(b).ArgValue(1)) + 1);
            }
        }
        // A pass has one step for each triad it reads, not for each it leaves, so that a deletion
        // is a step too. That is why folding counts the built list and the next pass counts the
        // folded one.
        close(TPhase::Fold, c.Built.Count());
        close(TPhase::Same, c.Folded.Count());
    } else {
        close(TPhase::Fold, 0);
        close(TPhase::Same, 0);
    }

    // The commands each triad of the last list made: the lines of each,
    // sorted by triad.
    const std::vector<int32_t> lineTriads =
        passes && commands.Lines ? CommandTriads(c, options.OptimizeAsm) : std::vector<int32_t>{};
    const bool hasCommands = !lineTriads.empty();
    if (hasCommands) {
        d.Commands = commands;
        const size_t n = static_cast<size_t>(c.Triads.Count());
        const int lines = std::min(static_cast<int>(lineTriads.size()), commands.Lines->Count() - commands.From);
        d.TriadLinesStart.assign(n + 1, 0);
        for (int line = 0; line < lines; ++line)
            if (const int32_t t = lineTriads[static_cast<size_t>(line)]; t >= 0 && static_cast<size_t>(t) < n)
                ++d.TriadLinesStart[static_cast<size_t>(t) + 1];
        for (size_t t = 0; t < n; ++t) d.TriadLinesStart[t + 1] += d.TriadLinesStart[t];
        d.TriadLines.resize(static_cast<size_t>(d.TriadLinesStart[n]));
        // A copy of the starts serves as write positions, because the starts themselves must stay
        // intact. Lines are placed in ascending order, so the first entry of a triad is its
        // topmost line, the one Place selects.
        std::vector<int32_t> next(d.TriadLinesStart.begin(), d.TriadLinesStart.end() - 1);
        for (int line = 0; line < lines; ++line)
            if (const int32_t t = lineTriads[static_cast<size_t>(line)]; t >= 0 && static_cast<size_t>(t) < n)
                d.TriadLines[static_cast<size_t>(next[static_cast<size_t>(t)]++)] = line;
    }
    close(TPhase::Asm, hasCommands ? c.Triads.Count() : 0);

    // The runs, a stage after another.
    if (start && passes) {
        TRunRecorder recorder(d, tree.get());
        TPhase current = TPhase::RunTree;
        // The run phases count on from here; their ends are this number plus the run records made
        // so far, all stages sharing one vector.
        long before = end;
        // Called with a stage's name as it is about to run. It closes the phases from the last one
        // seen up to this one at the present count of records. With before at 100 and 30 steps of
        // the tree's run, a following "fold" sets the ends of RunTree and RunTriads to 130, so
        // RunTriads is empty. The stages must come in the order of the phases. An unknown name is
        // not watched.
        const TStageWatchers watch = [&](std::string_view stage) -> TRunWatcher* {
            static constexpr std::pair<const char*, TPhase> phases[] = {{"tree", TPhase::RunTree},
                                                                        {"triads", TPhase::RunTriads},
                                                                        {"fold", TPhase::RunFold},
                                                                        {"same", TPhase::RunSame},
                                                                        {"asm", TPhase::RunAsm}};
            for (const auto& [name, phase] : phases)
                if (stage == name) {
                    // The phases between the last one and this have no steps.
                    for (int p = static_cast<int>(current); p < static_cast<int>(phase); ++p)
                        PhaseEnds[p] = before + static_cast<long>(d.Runs.size());
                    current = phase;
                    return &recorder;
                }
            return nullptr;
        };
        const std::vector<TStageRun> runs =
            RunStages(c, *start, maxSteps, hasCommands ? commands : TCommandLines{}, watch);
        // The last stage that ran has no successor to close it, so it and the phases after it are
        // closed here.
        for (int p = static_cast<int>(current); p < PhaseCount; ++p) PhaseEnds[p] = before + static_cast<long>(d.Runs.size());
        end = PhaseEnds[PhaseCount - 1];
        for (const TStageRun& run : runs)
            for (const auto& [name, phase] : {std::pair<const char*, TPhase>{"tree", TPhase::RunTree},
                                              {"triads", TPhase::RunTriads}, {"fold", TPhase::RunFold},
                                              {"same", TPhase::RunSame}, {"asm", TPhase::RunAsm}})
                if (std::string_view(run.Stage) == name && !run.Run.Finished && run.Error.empty())
                    d.Cut[static_cast<int>(phase)] = true;
    } else {
        // With no runs, each run phase ends where the commands do, so no step falls into them.
        for (int p = static_cast<int>(TPhase::RunTree); p < PhaseCount; ++p) PhaseEnds[p] = end;
    }
    // The vectors grew by appending and change no more after this, so the spare room is given
    // back. RecordBytes counts capacity and would show it.
    d.Scan.shrink_to_fit();
    d.Lines.shrink_to_fit();
    d.ReducedNode.shrink_to_fit();
    d.HandleStart.shrink_to_fit();
    d.Parse.shrink_to_fit();
    d.Runs.shrink_to_fit();
    d.Values.shrink_to_fit();
}

TTimeline::~TTimeline() = default;

TPhase TTimeline::Phase(long step) const {
    // The first end greater than step belongs to its phase, as a phase's end is not one of its own
    // steps. With ends 40, 65, 65, 90, step 40 is in the second phase and step 65 in the fourth,
    // the empty third being skipped. A step at or past the last end gives the last phase.
    const long* at = std::upper_bound(PhaseEnds, PhaseEnds + PhaseCount, step);
    return static_cast<TPhase>(std::min(static_cast<int>(at - PhaseEnds), PhaseCount - 1));
}

bool TTimeline::RunCut(TPhase phase) const { return D->Cut[static_cast<int>(phase)]; }

size_t TTimeline::RecordBytes() const {
    const TData& d = *D;
    // Measures the room reserved, not the entries used, and takes eight bytes a triad for the
    // links. The copy of the source and the names of values are not part of the sum.
    return d.Scan.capacity() * sizeof(d.Scan[0]) + d.Lines.capacity() * sizeof(d.Lines[0]) +
           d.FirstLexeme.capacity() * 4 + d.Parse.capacity() * sizeof(d.Parse[0]) + d.Reductions.capacity() * 4 +
           (d.ReducedNode.capacity() + d.NodeMadeBy.capacity()) * 4 + d.NodeRule.capacity() * 2 + d.ScanApart.capacity() * sizeof(d.ScanApart[0]) +
           d.InputApart.capacity() * sizeof(d.InputApart[0]) + d.Shifts.capacity() * 4 + d.TriadNode.capacity() * 4 +
           d.FoldMarks.capacity() + d.SameMarks.capacity() + (d.FoldValue.capacity() + d.SameAs.capacity()) * 8 + d.HandleStart.capacity() * 4 +
           (d.TriadLinesStart.capacity() + d.TriadLines.capacity()) * 4 + d.Runs.capacity() * sizeof(d.Runs[0]) +
           d.Values.capacity() * sizeof(d.Values[0]) +
           (d.Links ? static_cast<size_t>(d.Links->Count(0) + d.Links->Count(1) + d.Links->Count(2)) * 8 : 0);
}

namespace {

std::string CharName(unsigned char c, TLanguage language) {
    // The blank, the tab and characters outside printable ASCII would be invisible or unclear in
    // the text, so they get a word or their code. The 0 that stands for the end of a line is told
    // by its code.
    if (c == ' ') return Tx(TText::TimelineBlank, language);
    if (c == '\t') return Tx(TText::TimelineTab, language);
    if (c < 32 || c >= 127) return rtl::Format(Tx(TText::TimelineCharCode, language), {static_cast<int>(c)});
    return rtl::Format(Tx(TText::TimelineChar, language), {std::string(1, static_cast<char>(c))});
}

}  // namespace

std::string TTimeline::Explain(long step, TLanguage language) const {
    const TCompilation& c = *C;
    const TData& d = *D;
    const TPhase phase = Phase(step);
    const long k = step - PhaseStart(phase);
    const auto i = static_cast<int>(k);
    switch (phase) {
    case TPhase::Scan: {
        // The line is stored from 0 and gets + 1 in the text, while the column already counts from
        // 1.
        const TData::TScanStep r = d.ScanAt(k);
        std::string explain = rtl::Format(Tx(TText::TimelineScan, language),
                                          {d.LineOfStep(k) + 1, static_cast<int>(r.Pos), CharName(r.Char, language),
                                           std::string(d.States[r.Before]), std::string(d.States[r.After])});
        // The lexemes counted by the scanner start after a lexical error, if one leads the list;
        // without the shift the text would name the lexeme before the right one.
        const int first = d.LexemeOfStep(k) + d.LexemeShift;
        for (int l = first; l < first + r.Lexemes && l < c.Lexemes.Count(); ++l) {
            const TLexem& lexem = c.Lexemes.GetLexem(l);
            explain += rtl::Format(Tx(TText::TimelineScanEmits, language),
                                   {TranslatedText(LexKindName(lexem.Kind()), language) + " " + LexemText(lexem, language)});
        }
        return explain;
    }
    case TPhase::Parse: {
        const TData::TParseStep r = d.ParseAt(k);
        const std::string& topText = LexKindText(static_cast<TLexKind>(r.Top));
        // A kind with no text of its own is taken for the start marker, which has a name in the
        // language instead.
        const std::string top = topText.empty() ? Tx(TText::GrammarMarker, language) : topText;
        const TLexem* inputLexem = r.Input >= 0 && r.Input < c.Lexemes.Count() ? &c.Lexemes.GetLexem(r.Input) : nullptr;
        const std::string input = inputLexem ? LexemText(*inputLexem, language) : "";
        const std::string relation = r.Relation == ' ' ? Tx(TText::TimelineNoRelation, language) : std::string(1, r.Relation);
        switch (r.Rule) {
        case paShift: return rtl::Format(Tx(TText::TimelineShift, language), {top, input, relation});
        case paStop:
            // A stop has two reasons, told apart by the relation: a blank means the two terminals
            // have none, and any other means a handle was found but no rule matched it.
            return rtl::Format(Tx(TText::TimelineStop, language),
                               {top, input, Tx(r.Relation == ' ' ? TText::TimelineNoRelation : TText::TimelineNoRule, language)});
        case paAccept: return Tx(TText::TimelineAccept, language);
        case paError:
            return rtl::Format(Tx(TText::TimelineParseError, language), {inputLexem ? SyntaxErrorText(*inputLexem, language) : ""});
        default: return rtl::Format(Tx(TText::TimelineReduce, language), {top, input, relation, r.Rule, RuleLine(r.Rule)});
        }
    }
    case TPhase::Triads: {
        const std::string text = TriadLine(c.Built.Triad(i), i);
        const TSymbol* node = static_cast<size_t>(i) < c.TriadNodes.size() ? c.TriadNodes[static_cast<size_t>(i)] : nullptr;
        return node ? rtl::Format(Tx(TText::TimelineTriad, language), {text, RuleLine(node->Rule()), node->Rule()})
                    : rtl::Format(Tx(TText::TimelineTriadEnd, language), {text});
    }
    case TPhase::Fold: {
        const int j = d.Links->InStage(1, i);
        if (j < 0) return rtl::Format(Tx(TText::TimelineFoldedDeleted, language), {i + 1, TData::Of(d.FoldValue, i)});
        const TTriad& now = c.Folded.Triad(j);
        // The marks are indexed by the place after the pass, j, while the number told to the
        // reader is the one before it, i + 1.
        const uint8_t mark = d.FoldMarks[static_cast<size_t>(j)];
        return mark == pmFolded ? rtl::Format(Tx(TText::TimelineFolded, language), {i + 1, now.ArgValue(1)})
                                : KeptLine(mark, i + 1, j, now, TText::TimelineOperandReplaced, language);
    }
    case TPhase::Same: {
        const int s = d.Links->InStage(2, d.Links->BuiltOf(1, i));
        if (s < 0) {
            const int earlier = TData::Of(d.SameAs, i);
            return earlier > 0 ? rtl::Format(Tx(TText::TimelineSameAs, language), {i + 1, earlier})
                               : rtl::Format(Tx(TText::TimelineSameDeleted, language), {i + 1});
        }
        const TTriad& now = c.Triads.Triad(s);
        const uint8_t mark = d.SameMarks[static_cast<size_t>(s)];
        // A repeat that is marked but still in the list names the earlier triad by its place in
        // the last list. Previous takes that back to the list before the pass, so that both
        // numbers in the sentence belong to the same list.
        return mark == pmRemoved
                   ? rtl::Format(Tx(TText::TimelineSameAs, language), {i + 1, d.Links->Previous(2, now.ArgValue(1)) + 1})
                   : KeptLine(mark, i + 1, s, now, TText::TimelineOperandEarlier, language);
    }
    case TPhase::Asm: {
        int count = 0;
        const std::string all = d.CommandsOf(i, count);
        return rtl::Format(Tx(TText::TimelineCommands, language), {TriadLine(c.Triads.Triad(i), i), count, all});
    }
    default: {
        // Counted from the start of RunTree in each run phase, not from the phase's own start,
        // because the records of all the stages stand in one vector.
        const size_t run = static_cast<size_t>(step - PhaseStart(TPhase::RunTree));
        const int32_t where = d.Runs[run].Where;
        std::string explain;
        if (phase == TPhase::RunTree) {
            const int rule = where >= 0 ? d.NodeRule[static_cast<size_t>(where)] : 0;
            explain = rtl::Format(Tx(TText::TimelineRunNode, language), {RuleLine(rule), rule});
        } else if (phase == TPhase::RunAsm) {
            // A command's place is its line in the whole view, which may
            // hold earlier programs above this one.
            const std::string_view line =
                where >= 0 && where < d.Commands.Lines->Count() ? (*d.Commands.Lines)[where] : std::string_view();
            explain = rtl::Format(Tx(TText::TimelineRunCommand, language), {where + 1, CommandText(line)});
        } else {
            // The place of a step is an index into the list its own stage ran, so the list must
            // match the phase: the built one, the folded one, or the last.
            const TTriadList& list = phase == TPhase::RunTriads ? c.Built : phase == TPhase::RunFold ? c.Folded : c.Triads;
            explain = rtl::Format(Tx(TText::TimelineRunTriad, language), {TriadLine(list.Triad(where), where)});
        }
        std::string gave;
        for (uint32_t v = d.Runs[run].ValuesBegin; v < d.ValuesEnd(run); ++v) {
            if (!gave.empty()) gave += ", ";
            gave += d.Names[d.Values[v].Name & ~TData::kVariable] + " = " + std::to_string(d.Values[v].Value);
        }
        return gave.empty() ? explain : explain + rtl::Format(Tx(TText::TimelineRunGives, language), {gave});
    }
    }
}

// Asks what a step will do and must not give it away, so it shows the state before the step: the
// stack and the next lexeme, or the triad as the pass finds it. Scanner and run steps have no
// question and give an empty string. Outcome is the answer and covers the same phases.
std::string TTimeline::Question(long step, TLanguage language) const {
    const TPhase phase = Phase(step);
    const auto i = static_cast<int>(step - PhaseStart(phase));
    const TCompilation& c = *C;
    switch (phase) {
    case TPhase::Parse: {
        std::string stack;
        for (const std::string& symbol : Stack(step, language)) stack += (stack.empty() ? "" : " ") + symbol;
        const TData::TParseStep r = D->ParseAt(i);
        const TLexem* input = r.Input >= 0 && r.Input < c.Lexemes.Count() ? &c.Lexemes.GetLexem(r.Input) : nullptr;
        return rtl::Format(Tx(TText::PredictAskParse, language),
                           {stack, input ? LexemText(*input, language) : Tx(TText::GrammarMarker, language)});
    }
    case TPhase::Triads: {
        const TSymbol* node = static_cast<size_t>(i) < c.TriadNodes.size() ? c.TriadNodes[static_cast<size_t>(i)] : nullptr;
        return node ? rtl::Format(Tx(TText::PredictAskTriad, language), {i + 1, RuleLine(node->Rule())})
                    : rtl::Format(Tx(TText::PredictAskLastTriad, language), {i + 1});
    }
    case TPhase::Fold: return rtl::Format(Tx(TText::PredictAskFold, language), {TriadLine(c.Built.Triad(i), i)});
    case TPhase::Same: return rtl::Format(Tx(TText::PredictAskSame, language), {TriadLine(c.Folded.Triad(i), i)});
    case TPhase::Asm: return rtl::Format(Tx(TText::PredictAskAsm, language), {TriadLine(c.Triads.Triad(i), i)});
    default: return "";
    }
}

std::string TTimeline::Outcome(long step, TLanguage language) const {
    const TCompilation& c = *C;
    const TData& d = *D;
    const TPhase phase = Phase(step);
    const auto i = static_cast<int>(step - PhaseStart(phase));
    switch (phase) {
    case TPhase::Parse: {
        const TData::TParseStep r = d.ParseAt(i);
        switch (r.Rule) {
        case paShift: return Tx(TText::PredictShift, language);
        case paStop: return Tx(TText::PredictStop, language);
        case paAccept: return Tx(TText::PredictAccept, language);
        case paError: return Tx(TText::PredictError, language);
        default: return rtl::Format(Tx(TText::PredictReduce, language), {r.Rule, RuleLine(r.Rule)});
        }
    }
    case TPhase::Triads: return TriadBody(c.Built.Triad(i), i);
    // Follows the same cases as Explain, worded as an answer. A triad folded and kept and one
    // folded and deleted give the same text, since the value is what was asked; the value comes
    // from the triad itself or from FoldValue.
    case TPhase::Fold: {
        const int j = d.Links->InStage(1, i);
        if (j < 0) return rtl::Format(Tx(TText::PredictFolded, language), {TData::Of(d.FoldValue, i)});
        const TTriad& now = c.Folded.Triad(j);
        switch (d.FoldMarks[static_cast<size_t>(j)]) {
        case pmFolded: return rtl::Format(Tx(TText::PredictFolded, language), {now.ArgValue(1)});
        case pmChanged: return rtl::Format(Tx(TText::PredictConstOperand, language), {TriadBody(now, j)});
        default: return Tx(TText::PredictKept, language);
        }
    }
    case TPhase::Same: {
        const int s = d.Links->InStage(2, d.Links->BuiltOf(1, i));
        if (s < 0) {
            const int earlier = TData::Of(d.SameAs, i);
            return earlier > 0 ? rtl::Format(Tx(TText::PredictSameAs, language), {earlier}) : Tx(TText::PredictDeleted, language);
        }
        const TTriad& now = c.Triads.Triad(s);
        switch (d.SameMarks[static_cast<size_t>(s)]) {
        case pmRemoved: return rtl::Format(Tx(TText::PredictSameAs, language), {d.Links->Previous(2, now.ArgValue(1)) + 1});
        case pmChanged: return rtl::Format(Tx(TText::PredictEarlierOperand, language), {TriadBody(now, s)});
        default: return Tx(TText::PredictKept, language);
        }
    }
    case TPhase::Asm: {
        int count = 0;
        std::string all = d.CommandsOf(i, count);
        // Tests the count and not the number of lines, so a triad whose lines hold no command gets
        // the text for none.
        return count ? all : Tx(TText::PredictNoCommands, language);
    }
    default: return "";
    }
}

TStepPlace TTimeline::Place(long step) const {
    const TCompilation& c = *C;
    const TData& d = *D;
    const TPhase phase = Phase(step);
    const long k = step - PhaseStart(phase);
    const auto i = static_cast<int>(k);
    TStepPlace place;
    switch (phase) {
    case TPhase::Scan: {
        const TData::TScanStep r = d.ScanAt(k);
        place.SourceStart = d.Spans.OffsetOf(d.LineOfStep(k), static_cast<int>(r.Pos));
        place.SourceLength = 1;
        // Names the first lexeme the step emitted. A step in the middle of a lexeme emits none and
        // leaves the field unset.
        if (r.Lexemes > 0) place.Lexeme = d.LexemeOfStep(k) + d.LexemeShift;
        break;
    }
    case TPhase::Parse: {
        const TData::TParseStep r = d.ParseAt(k);
        if (r.Input >= 0 && r.Input < c.Lexemes.Count()) {
            place.Lexeme = r.Input;
            const TSourceSpan span = d.Spans.Of(c.Lexemes.GetLexem(r.Input));
            // Some lexemes have no place in the source, and their start is negative; the step then
            // points at no bytes.
            if (span.Start >= 0) place.SourceStart = span.Start, place.SourceLength = span.Length;
        }
        if (r.Rule > 0) {
            const int reduction = d.ReductionsBefore(k);
            // After a failed parse there is no tree and ReducedNode is empty, so a reduction
            // recorded before the failure gets no node.
            if (static_cast<size_t>(reduction) < d.ReducedNode.size()) place.Node = d.ReducedNode[static_cast<size_t>(reduction)];
        }
        break;
    }
    case TPhase::Triads:
        place.Triad = i;
        place.Node = d.TriadNode[static_cast<size_t>(i)];
        break;
    case TPhase::Fold: place = PassPlace(phase, i, d.Links->InStage(1, i)); break;
    case TPhase::Same: place = PassPlace(phase, i, d.Links->InStage(2, d.Links->BuiltOf(1, i))); break;
    case TPhase::Asm:
        place.Same = i;
        // Equal starts mean the triad made no lines. Otherwise the first of its lines stands for
        // them all.
        if (d.TriadLinesStart[static_cast<size_t>(i)] < d.TriadLinesStart[static_cast<size_t>(i) + 1])
            place.Command = d.TriadLines[static_cast<size_t>(d.TriadLinesStart[static_cast<size_t>(i)])];
        break;
    default: {
        const size_t run = static_cast<size_t>(step - PhaseStart(TPhase::RunTree));
        const int32_t where = d.Runs[run].Where;
        switch (phase) {
        case TPhase::RunTree: place.Node = where; break;
        case TPhase::RunTriads: place.Triad = where; break;
        case TPhase::RunFold: place.Fold = where; break;
        case TPhase::RunSame: place.Same = where; break;
        default: place.Command = where; break;
        }
        for (uint32_t v = d.Runs[run].ValuesBegin; v < d.ValuesEnd(run); ++v)
            place.Values.emplace_back(d.Names[d.Values[v].Name & ~TData::kVariable], d.Values[v].Value);
    }
    }
    return place;
}

std::vector<std::string> TTimeline::Stack(long step, TLanguage language) const {
    if (Phase(step) != TPhase::Parse) return {};
    const TCompilation& c = *C;
    const TData& d = *D;
    std::vector<std::string> stack;
    // Walks the whole stack, with no limit, as it stood before the step. Passing false keeps the
    // symbols a stop took, unlike the trace line, which passes over them. The marker is added last
    // and the list reversed, so it ends up at the front, the bottom of the stack.
    d.WalkStack(step - PhaseStart(TPhase::Parse), SIZE_MAX, false, [&](const TData::TParseStep& r) {
        if (r.Rule > 0) stack.emplace_back(RuleName(r.Rule));
        else stack.push_back(r.Input >= 0 && r.Input < c.Lexemes.Count() ? LexemText(c.Lexemes.GetLexem(r.Input), language) : "");
    });
    stack.push_back(Tx(TText::GrammarMarker, language));
    std::reverse(stack.begin(), stack.end());
    return stack;
}

TStepMade TTimeline::Made(long step) const {
    const TData& d = *D;
    const TPhase phase = Phase(step);
    // From the command phase on nothing is held back, so the default stands. Below, each phase
    // likewise sets to 0 the counts of the stages after it and leaves those before it at their
    // defaults.
    if (phase > TPhase::Same) return {};
    const long k = step - PhaseStart(phase);
    const auto i = static_cast<int>(k);
    // The rows of a pass's list made when the triad at before was: those
    // of the last triad up to it that the pass kept.
    const auto keptUpTo = [&](int stage, int before, auto builtOf) {
        // Walks back over deleted triads to the nearest one kept. If built triads 3 and 4 were
        // deleted and triad 2 is in row 2, a step at 4 gives 3 rows. Nothing kept yet gives 0.
        for (int j = before; j >= 0; --j)
            if (const int row = d.Links->InStage(stage, builtOf(j)); row >= 0) return row + 1;
        return 0;
    };
    TStepMade made;
    switch (phase) {
    case TPhase::Scan:
        // The end of the text is a lexeme the scanner adds after its last step.
        if (step + 1 < PhaseEnd(phase)) made.Lexemes = d.LexemeOfStep(k) + d.Scan[static_cast<size_t>(k)].Lexemes + d.LexemeShift;
        made.Reductions = made.Triads = made.Fold = made.Same = 0;
        break;
    case TPhase::Parse:
        // The step shown counts as done, so its own reduction is added to those before it.
        made.Reductions = d.ReductionsBefore(k) + (d.Parse[static_cast<size_t>(k)].Rule > 0);
        made.Triads = made.Fold = made.Same = 0;
        break;
    case TPhase::Triads:
        made.Triads = i + 1;
        made.Fold = made.Same = 0;
        break;
    case TPhase::Fold:
        made.Fold = keptUpTo(1, i, [](int b) { return b; });
        made.Same = 0;
        break;
    default: made.Same = keptUpTo(2, i, [&](int f) { return d.Links->BuiltOf(1, f); }); break;
    }
    return made;
}

const std::vector<int32_t>& TTimeline::NodesMadeBy() const { return D->NodeMadeBy; }

std::pair<int, int> TTimeline::MatrixCell(long step) const {
    if (Phase(step) != TPhase::Parse) return {-1, -1};
    const TData::TParseStep r = D->ParseAt(step - PhaseStart(TPhase::Parse));
    // Accept and error compare no terminals, so they have no cell. Otherwise the row is the
    // topmost terminal and the column the lexeme's kind, each one higher than its number: a top of
    // 0 and a kind of 3 give (1, 4).
    if (r.Rule == paAccept || r.Rule == paError || r.Input < 0 || r.Input >= C->Lexemes.Count()) return {-1, -1};
    return {r.Top + 1, C->Lexemes.GetLexem(r.Input).Kind() + 1};
}

namespace {

// The lexeme a parser step read, or none.
const TLexem* InputLexeme(const TCompilation& c, int32_t input) {
    return input >= 0 && input < c.Lexemes.Count() ? &c.Lexemes.GetLexem(input) : nullptr;
}

// Parser step k (its record r) as its trace line, with the stack's
// symbols given.
void AppendParseLine(std::string& text, const TCompilation& c, const TTimeline::TData& d, long k,
                     const TTimeline::TData::TParseStep& r, int below, const std::vector<std::string>& shown) {
    const TLexem* lexeme = InputLexeme(c, r.Input);
    const std::string input = lexeme ? LexemText(*lexeme) : std::string();
    const auto number = static_cast<int>(k + 1);
    if (r.Rule == paAccept) {
        AppendParseEnd(text, number, below, shown, "", nullptr);
    } else if (r.Rule == paError) {
        const std::string error = lexeme ? SyntaxErrorText(*lexeme) : std::string();
        AppendParseEnd(text, number, below, shown, input, &error);
    } else {
        AppendParseStep(text, number, below, shown, r.Relation, d.MatrixAt(k, r.Relation), input);
        AppendParseAction(text, TraceAction(r.Rule));
    }
}

// A parse that ended before its first step (no lexeme but the end) had no
// stack to show.
bool EndsBeforeAnyStep(const TTimeline::TData& d, long k) {
    return k == 0 && (d.Parse[0].Rule == paAccept || d.Parse[0].Rule == paError);
}

}  // namespace

std::string TTimeline::TraceLine(long step) const {
    const TCompilation& c = *C;
    const TData& d = *D;
    const TPhase phase = Phase(step);
    const long k = step - PhaseStart(phase);
    std::string text;
    switch (phase) {
    case TPhase::Scan: AppendScanTraceLine(text, d.TracedScan(k, d.LexemeOfStep(k) + d.LexemeShift, c.Lexemes), c.Lexemes); break;
    case TPhase::Parse: {
        std::vector<std::string> shown;
        // The scanner, parser and triad phases have trace lines, the others give an empty string.
        // A parse over before its first step passes an empty stack, without even the marker.
        const int below = EndsBeforeAnyStep(d, k) ? 0 : d.StackShown(k, c.Lexemes, shown);
        AppendParseLine(text, c, d, k, d.ParseAt(k), below, shown);
        break;
    }
    case TPhase::Triads: text = TriadBuildLine(c, static_cast<int>(k)); break;
    default: break;
    }
    return text;
}

long TTimeline::WidestTraceLine(TPhase phase) const {
    const TCompilation& c = *C;
    const TData& d = *D;
    const long count = PhaseEnd(phase) - PhaseStart(phase);
    long widest = -1;
    size_t most = 0;
    const auto consider = [&](long k, size_t length) {
        // Sizes are in bytes, and the first of several equal lines wins. The result is counted
        // from the start of the phase, not of the timeline, and is -1 for a phase without lines.
        if (widest < 0 || length > most) widest = k, most = length;
    };
    std::string line;  // each line written into it, its storage kept
    switch (phase) {
    case TPhase::Scan: {
        // Carried along from step to step, so that each line does not have to sum the lexemes from
        // the last checkpoint again.
        int first = count > 0 ? d.FirstLexeme[0] + d.LexemeShift : 0;
        for (long k = 0; k < count; ++k) {
            line.clear();
            AppendScanTraceLine(line, d.TracedScan(k, first, c.Lexemes), c.Lexemes);
            consider(k, line.size());
            first += d.Scan[static_cast<size_t>(k)].Lexemes;
        }
        break;
    }
    case TPhase::Parse: {
        // Each line is written without its stack, whose bytes are counted
        // from the stack as the steps leave it: each symbol by the bytes of
        // its text, summed from the bottom, so that the top ones shown are
        // counted at once.
        std::vector<size_t> below{0, StartMarkerText().size()};
        for (long k = 0; k < count; ++k) {
            const auto r = d.ParseAt(k);
            const int depth = EndsBeforeAnyStep(d, k) ? 0 : static_cast<int>(below.size()) - 1;
            const int shown = std::min(depth, TParseTraceLines::kStackShown);
            const size_t shownBytes = depth == 0 ? 0 : below.back() - below[static_cast<size_t>(depth - shown)];
            line.clear();
            AppendParseLine(line, c, d, k, r, 0, {});
            consider(k, line.size() + StackTextLength(depth - shown, shownBytes, shown));
            // The stack is changed after the line is measured, because a line shows the stack as
            // it was before its step. The three cases must match DepthChange.
            if (r.Rule == paShift) {
                const TLexem* lexeme = InputLexeme(c, r.Input);
                below.push_back(below.back() + (lexeme ? LexemText(*lexeme).size() : 0));
            } else if (k == d.StopStep) {
                below.resize(std::max<size_t>(1, below.size() - static_cast<size_t>(d.StopDropped)));
            } else if (r.Rule > 0) {
                // Reverses DepthChange to get the symbols taken: a change of -2 means three were
                // taken and one put back.
                const int taken = 1 - d.DepthChange(k);
                below.resize(std::max<size_t>(1, below.size() - static_cast<size_t>(std::max(taken, 0))));
                below.push_back(below.back() + std::strlen(RuleName(r.Rule)));
            }
        }
        break;
    }
    case TPhase::Triads:
        for (long k = 0; k < count; ++k) consider(k, TriadBuildLine(c, static_cast<int>(k)).size());
        break;
    default: break;
    }
    return widest;
}

long TTimeline::ReducingStep(int node) const {
    const TData& d = *D;
    // A lexeme has rule 0 and no reduction of its own, so it gives -1, as does a node out of
    // range. The step returned is counted from the start of the parser's phase.
    if (node < 0 || static_cast<size_t>(node) >= d.NodeRule.size() || d.NodeRule[static_cast<size_t>(node)] == 0 ||
        d.Reductions.empty())
        return -1;
    const int reduction = d.NodeMadeBy[static_cast<size_t>(node)];
    // The last checkpoint with no more reductions before it, then its steps.
    const auto block = std::upper_bound(d.Reductions.begin(), d.Reductions.end(), reduction) - d.Reductions.begin() - 1;
    if (block < 0) return -1;
    // With checkpoints 0, 6, 14 and reduction 10 wanted, the search picks block 1. The count
    // starts at 6 at step 256, and the fifth reduction from there is the one, as the count is
    // compared before it is raised.
    int count = d.Reductions[static_cast<size_t>(block)];
    for (long k = block * kCheckpoint; k < static_cast<long>(d.Parse.size()); ++k) {
        if (d.Parse[static_cast<size_t>(k)].Rule <= 0) continue;
        if (count == reduction) return k;
        ++count;
    }
    return -1;
}

std::vector<std::pair<std::string, int32_t>> TTimeline::Variables(long step) const {
    const TPhase phase = Phase(step);
    if (phase < TPhase::RunTree) return {};
    const TData& d = *D;
    // Starts at this phase's first record, so that values from the run of an earlier stage do not
    // show up in this one.
    const size_t first = static_cast<size_t>(PhaseStart(phase) - PhaseStart(TPhase::RunTree));
    const size_t run = static_cast<size_t>(step - PhaseStart(TPhase::RunTree));
    std::vector<std::pair<std::string, int32_t>> values;
    // Remembers where a name stands in the result, so each appears once, in the order first given,
    // with its latest value. For a = 1, b = 2, a = 3 the result is a = 3, b = 2. The values of the
    // step itself are included.
    std::vector<int> slot(d.Names.size(), -1);
    for (uint32_t v = d.Runs[first].ValuesBegin; v < d.ValuesEnd(run); ++v) {
        const uint32_t name = d.Values[v].Name & ~TData::kVariable;
        if (slot[name] < 0) {
            slot[name] = static_cast<int>(values.size());
            values.emplace_back(d.Names[name], 0);
        }
        values[static_cast<size_t>(slot[name])].second = d.Values[v].Value;
    }
    return values;
}

namespace {

// A step as a JSON object, with only what it has.
std::string StepJson(TPhase phase, const std::string& explain, const TStepPlace& place) {
    // The phase's name is written without escaping, as the fixed names need none; the explanation
    // may quote the source and does.
    std::string json = "{\"phase\": \"" + std::string(PhaseName(phase)) + "\", \"explain\": " + JsonQuoted(explain);
    if (place.SourceStart >= 0)
        json += ", \"source\": [" + std::to_string(place.SourceStart) + ", " + std::to_string(place.SourceLength) + "]";
    const std::pair<const char*, int> rows[] = {{"lexeme", place.Lexeme}, {"node", place.Node},   {"triad", place.Triad},
                                                {"fold", place.Fold},     {"same", place.Same},   {"command", place.Command}};
    for (const auto& [name, row] : rows)
        if (row >= 0) json += ", \"" + std::string(name) + "\": " + std::to_string(row);
    if (!place.Values.empty()) {
        json += ", \"values\": {";
        for (size_t i = 0; i < place.Values.size(); ++i)
            json += (i ? ", " : "") + JsonQuoted(place.Values[i].first) + ": " + std::to_string(place.Values[i].second);
        json += "}";
    }
    return json + "}";
}

}  // namespace

int DumpTimeline(const std::string& fileName, const TCompileOptions& options, const TStartValues* start, bool json) {
    TStageDump dump;
    rtl::TStringList source;
    // A source that cannot be read ends the dump with the exit code the reader gives, before
    // anything is compiled.
    if (const std::optional<int> failed = ReadDumpSource(fileName, source, dump)) return *failed;
    if (json) dump.Line("{\"steps\": [");
    else dump.Section("== timeline");
    const std::shared_ptr<const TCompilation> c = CompileForTimeline(source, options);
    const TTimeline timeline(c, source, options, TCommandLines{&c->Program, 0}, start, kDefaultRunSteps);
    const TLanguage language = LanguageFromEnvironment();
    for (long step = 0; step < timeline.Count(); ++step) {
        const TPhase phase = timeline.Phase(step);
        const std::string explain = timeline.Explain(step, language);
        // The comma goes before each object but the first, which keeps the array valid without
        // knowing which step is the last. In the text form steps are numbered from 1.
        if (json) dump.Line((step ? "," : "") + StepJson(phase, explain, timeline.Place(step)));
        else dump.Line(std::to_string(step + 1) + "\t" + PhaseName(phase) + "\t" + explain);
    }
    // A failed compilation still has the steps up to the failure, and they have been written by
    // now. The line about the error goes to the error stream, so it does not mix with the JSON.
    if (!c->Succeeded()) {
        const std::string where = ErrorLine(fileName, *c, source);
        std::fwrite(where.data(), 1, where.size(), stderr);
    }
    if (json) {
        // Closes the array and the object in both cases, with the error's message as one more
        // member after a failure, so the output is a complete JSON object either way. The exit
        // code tells the two apart as well.
        dump.Line(c->Succeeded() ? "]}" : "], \"error\": " + JsonQuoted(c->Error.Message) + "}");
        dump.Flush();
        return c->Succeeded() ? rtl::ExitDone : rtl::ExitCompileError;
    }
    if (c->Succeeded()) {
        dump.Flush();
        return rtl::ExitDone;
    }
    return dump.Fail(c->Error.Message, rtl::ExitCompileError);
}
