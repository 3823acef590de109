#include "show/TraceRows.h"

#include <algorithm>

#include "Cp1251.h"
#include "Language.h"
#include "show/ColumnWidth.h"
#include "show/TraceText.h"
#include "Texts.h"

std::string SpacedRule(std::string_view rhs) {
    // The grammar's symbols: every terminal's text and every left-hand side.
    std::vector<std::string_view> symbols;
    for (int kind = 0; kind < LexKindCount; ++kind)
        if (!LexKindText(static_cast<TLexKind>(kind)).empty()) symbols.push_back(LexKindText(static_cast<TLexKind>(kind)));
    for (int rule = 1; rule <= RuleCount; ++rule) symbols.push_back(RuleName(rule));
    std::string spaced;
    for (size_t at = 0; at < rhs.size();) {
        size_t length = 1;  // a character of no symbol stands alone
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

TTraceRows::TTraceRows(const rtl::TStringList& source, const TCompilation* front, const TCompilation* back)
    : Front(front) {
    if (!front) return;
    TScanTraceLines scan([&](const std::string& line) { Scan.Add(line); });
    TParseTraceLines parse([&](const std::string& line) { Parse.Add(line); });
    TCompileOptions options;
    options.ScanTrace = &scan;
    options.ParseTrace = &parse;
    options.StopAfter = TStage::Tree;
    // Only the traces are kept. A constant too large stops the scan where
    // the compilation shown stopped; the trace shows the steps until then.
    Compile(source, options);
    ScanPlace = std::move(scan.LinePlace);
    StepLexeme = std::move(parse.LineLexeme);
    StepReduction = std::move(parse.LineReduction);
    StepTop = std::move(parse.LineTop);
    for (size_t row = 0; row < StepReduction.size(); ++row)
        if (StepReduction[row] >= 0) {
            RowOfReduction.resize(static_cast<size_t>(StepReduction[row]) + 1, -1);
            RowOfReduction[static_cast<size_t>(StepReduction[row])] = static_cast<int>(row);
        }
    // The shown tree's nonterminals in post-order: the order of the
    // reductions of the same source.
    if (front->Root) {
        SymbolOfReduction = ReductionOrder(*front->Root);
        const auto hashOf = [this](uint32_t k) { return AddressHash(SymbolOfReduction[k]); };
        for (uint32_t k = 0; k < SymbolOfReduction.size(); ++k) ReductionOf.Add(hashOf(k), k, hashOf);
    }
    if (back && back == front) TriadBuildLines(*back, [&](const std::string& line) { Build.Add(line); });
}

TSourceSpan TTraceRows::ScanSpan(const TSourceSpans& spans, int row) const {
    if (row < 0 || static_cast<size_t>(row) >= ScanPlace.size()) return {-1, 0};
    const auto [line, column] = ScanPlace[static_cast<size_t>(row)];
    return {spans.OffsetOf(line, column), 1};
}

TSelection TTraceRows::FromParseStep(TStageSelector& selector, int row) const {
    if (row < 0 || static_cast<size_t>(row) >= StepLexeme.size()) return {};
    const size_t at = static_cast<size_t>(row);
    const int reduction = StepReduction[at];
    // The node the reduction made, or the step's input lexeme.
    if (reduction >= 0 && static_cast<size_t>(reduction) < SymbolOfReduction.size())
        return selector.Click(svTree, selector.NodeOf(SymbolOfReduction[static_cast<size_t>(reduction)]));
    if (StepLexeme[at] >= 0) return selector.Click(svLexemes, StepLexeme[at]);
    return {};
}

std::pair<int, int> TTraceRows::MatrixCell(int row) const {
    if (row < 0 || static_cast<size_t>(row) >= StepLexeme.size() || !Front) return {-1, -1};
    const size_t at = static_cast<size_t>(row);
    if (StepTop[at] < 0 || StepLexeme[at] < 0 || StepLexeme[at] >= Front->Lexemes.Count()) return {-1, -1};
    return {StepTop[at] + 1, Front->Lexemes.GetLexem(StepLexeme[at]).Kind() + 1};
}

int TTraceRows::StepOfNode(TStageSelector& selector, int node) const {
    const void* symbol = selector.SymbolOf(node);
    const int64_t reduction =
        ReductionOf.Find(AddressHash(symbol), [&](uint32_t k) { return SymbolOfReduction[k] == symbol; });
    if (reduction < 0 || static_cast<size_t>(reduction) >= RowOfReduction.size()) return -1;
    return RowOfReduction[static_cast<size_t>(reduction)];
}

// Addresses are the allocator's, not the source's: a multiplicative hash
// spreads them.
uint64_t TTraceRows::AddressHash(const void* symbol) {
    const uint64_t h = reinterpret_cast<uintptr_t>(symbol) * 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 29);
}
