/*
 * Turns grammar data and a compilation's timeline into text and links for display. The free
 * functions build whole tables at once. TTraceRows keeps a shared timeline instead and makes a
 * line or link on request: it checks the row against Count, adds Start to get the timeline's step,
 * and asks the timeline for the rest.
 */
#include "show/TraceRows.h"

#include <algorithm>

#include "Cp1251.h"
#include "Language.h"
#include "show/ColumnWidth.h"
#include "show/TraceText.h"
#include "Texts.h"

// Splits by the longest match at each position: with x and xy both symbols, xyz becomes "xy z",
// the unknown z standing alone.
std::string SpacedRule(std::string_view rhs) {
    // The grammar's symbols: every terminal's text and every left-hand side.
    std::vector<std::string_view> symbols;
    for (int kind = 0; kind < LexKindCount; ++kind)
        if (!LexKindText(static_cast<TLexKind>(kind)).empty()) symbols.push_back(LexKindText(static_cast<TLexKind>(kind)));
    for (int rule = 1; rule <= RuleCount; ++rule) symbols.push_back(RuleName(rule));
    std::string spaced;
    for (size_t at = 0; at < rhs.size();) {
        size_t length = 1;  // a character of no symbol stands alone
        // The length starts at 1 and only a longer match replaces it, so each turn moves on. Near
        // the end substr gives a shorter piece, which fails to match.
        for (std::string_view symbol : symbols)
            if (symbol.size() > length && rhs.substr(at, symbol.size()) == symbol) length = symbol.size();
        if (!spaced.empty()) spaced += ' ';
        spaced += rhs.substr(at, length);
        at += length;
    }
    return spaced;
}

TTextTable RulesTable() {
    TTextTable t;
    t.Widths = {28, 44, 110};
    t.Rows.push_back({UiText(TText::GrammarNumber), "", UiText(TText::GrammarRightSide)});
    for (int rule = 1; rule <= RuleCount; ++rule) {
        t.Rows.push_back({std::to_string(rule), std::string(RuleName(rule)) + " ->", SpacedRule(RuleTable(rule))});
        WidenFor(t.Widths[2], t.Rows.back()[2]);
    }
    return t;
}

int RulesPaneWidth() {
    // With the starting column widths the sum is 40 + 28 + 44 + 110 = 222; a widened third column
    // adds to it.
    int width = 40;
    for (int column : RulesTable().Widths) width += column;
    return width;
}

std::string MatrixHeading(int kind, TLanguage language) {
    const std::string& text = LexKindText(static_cast<TLexKind>(kind));
    const std::optional<TText> note = LexKindNote(static_cast<TLexKind>(kind));
    return text.empty() ? Tx(TText::GrammarMarker, language) : note ? text + " (" + Tx(*note, language) + ")" : text;
}

TTextTable MatrixTable() {
    const auto kindText = [](int kind) { return MatrixHeading(kind, InterfaceLanguage()); };
    TTextTable t;
    t.Widths.push_back(64);
    // One empty corner cell puts the heading of kind k at column k + 1, as its row is k + 1.
    t.Rows.emplace_back(1, "");
    for (int kind = 0; kind < LexKindCount; ++kind) {
        // A column as wide as its heading.
        t.Widths.push_back(std::max(24, ColumnWidthFor(kindText(kind))));
        t.Rows[0].push_back(kindText(kind));
    }
    for (int top = 0; top < LexKindCount; ++top) {
        std::vector<std::string> row{kindText(top)};
        WidenFor(t.Widths[0], row[0]);
        for (int input = 0; input < LexKindCount; ++input) {
            const char relation = PrecedenceMatrix(static_cast<TLexKind>(top), static_cast<TLexKind>(input));
            row.push_back(relation == ' ' ? "" : std::string(1, relation));
        }
        t.Rows.push_back(std::move(row));
    }
    return t;
}

namespace {

// Indexed by TTrace's value, so the order here must follow that enum.
constexpr TPhase kPhaseOf[] = {TPhase::Scan, TPhase::Parse, TPhase::Triads};

}  // namespace

TTraceRows::TTraceRows(std::shared_ptr<const TTimeline> steps, bool build, bool findWidest)
    : Steps(std::move(steps)), Built(build) {
    for (const TTrace trace : {TTrace::Scan, TTrace::Parse, TTrace::Build})
        if (findWidest && Count(trace) > 0)
            WidestRow[static_cast<int>(trace)] = static_cast<int>(Steps->WidestTraceLine(kPhaseOf[static_cast<int>(trace)]));
}

// Needs a timeline. Callers first check the row against Count, which is 0 without one and so
// rejects every row.
long TTraceRows::Start(TTrace trace) const { return Steps->PhaseStart(kPhaseOf[static_cast<int>(trace)]); }

int TTraceRows::Count(TTrace trace) const {
    if (!Steps || (trace == TTrace::Build && !Built)) return 0;
    const TPhase phase = kPhaseOf[static_cast<int>(trace)];
    // The end is exclusive: a phase from step 120 to 150 has 30 rows, and row 0 is step 120.
    return static_cast<int>(Steps->PhaseEnd(phase) - Steps->PhaseStart(phase));
}

std::string TTraceRows::Line(TTrace trace, int row) const {
    if (row < 0 || row >= Count(trace)) return {};
    return Steps->TraceLine(Start(trace) + row);
}

TSourceSpan TTraceRows::ScanSpan(int row) const {
    if (row < 0 || row >= Count(TTrace::Scan)) return {-1, 0};
    const TStepPlace place = Steps->Place(Start(TTrace::Scan) + row);
    return {place.SourceStart, place.SourceLength};
}

TSelection TTraceRows::FromParseStep(TStageSelector& selector, int row) const {
    if (row < 0 || row >= Count(TTrace::Parse)) return {};
    // The node the reduction made, or the step's input lexeme.
    const TStepPlace place = Steps->Place(Start(TTrace::Parse) + row);
    if (place.Node >= 0) return selector.Click(svTree, place.Node);
    if (place.Lexeme >= 0) return selector.Click(svLexemes, place.Lexeme);
    return {};
}

std::pair<int, int> TTraceRows::MatrixCell(int row) const {
    if (row < 0 || row >= Count(TTrace::Parse)) return {-1, -1};
    return Steps->MatrixCell(Start(TTrace::Parse) + row);
}

int TTraceRows::StepOfNode(int node) const {
    // The step is used as a row as it comes, without Start, so it must count from the first parser
    // step.
    const long step = Steps ? Steps->ReducingStep(node) : -1;
    return step < 0 || step >= Count(TTrace::Parse) ? -1 : static_cast<int>(step);
}
