#include "StageTraces.h"

#include <algorithm>

#include "Cp1251.h"
#include "Language.h"
#include "SysUtils.h"
#include "show/TraceText.h"

using rtl::W;


TStageTraces::TStageTraces(ui::TStagesForm& form, TLinkedStages& links) : Form(form), Links(links) {
    Form.ListScanTrace.OnLineClick = [this](int row) { FromScanStep(row); };
    Form.ListParseTrace.OnLineClick = [this](int row) { FromParseStep(row); };
    Form.ListTriadBuild.OnLineClick = [this](int row) { FromTriad(row); };
    Form.PageControl1.OnChange = [this] { PageOpened(); };
    // The tree's own links first, then the step that made the node.
    Form.TreeSynt.OnClick = [this, linked = Form.TreeSynt.OnClick](int node) {
        if (linked) linked(node);
        FromNode(node);
    };
    FillGrammar();
}

void TStageTraces::FillGrammar() {
    ui::TStringGrid& rules = Form.GridRules;
    rules.SetColCount(3);
    rules.SetRowCount(RuleCount + 1);
    rules.ColWidths = {28, 44, 110};
    rules.SetCell(0, 0, W("№"));
    rules.SetCell(1, 0, "");
    rules.SetCell(2, 0, W("Правая часть"));
    for (int rule = 1; rule <= RuleCount; ++rule) {
        rules.SetCell(0, rule, std::to_string(rule));
        rules.SetCell(1, rule, std::string(RuleName(rule)) + " ->");
        rules.SetCell(2, rule, RuleTable(rule));
    }
    ui::TStringGrid& matrix = Form.GridMatrix;
    matrix.SetColCount(LexKindCount + 1);
    matrix.SetRowCount(LexKindCount + 1);
    matrix.ColWidths.assign(static_cast<size_t>(LexKindCount) + 1, 0);
    matrix.ColWidths[0] = 64;
    auto kindText = [](int kind) {
        const std::string& text = LexKindText(static_cast<TLexKind>(kind));
        return text.empty() ? W("маркер") : text;
    };
    for (int kind = 0; kind < LexKindCount; ++kind) {
        // A column as wide as its heading.
        matrix.ColWidths[static_cast<size_t>(kind) + 1] = std::max(24, 7 * static_cast<int>(kindText(kind).size()) + 12);
        matrix.SetCell(kind + 1, 0, kindText(kind));
        matrix.SetCell(0, kind + 1, kindText(kind));
        for (int input = 0; input < LexKindCount; ++input) {
            const char relation = PrecedenceMatrix(static_cast<TLexKind>(kind), static_cast<TLexKind>(input));
            matrix.SetCell(input + 1, kind + 1, relation == ' ' ? "" : std::string(1, relation));
        }
    }
}

void TStageTraces::Show(std::shared_ptr<const TCompilation> front, std::shared_ptr<const TCompilation> triads) {
    Front = std::move(front);
    Back = std::move(triads);
    Made = false;
    StepLexeme.clear();
    StepReduction.clear();
    StepTop.clear();
    RowOfReduction.clear();
    ReductionOf.clear();
    SymbolOfReduction.clear();
    ScanPlace.clear();
    for (ui::TTextView* view : {&Form.ListScanTrace, &Form.ListParseTrace, &Form.ListTriadBuild}) view->Clear();
    Form.GridMatrix.ClearMarks();
    PageOpened();
}

void TStageTraces::PageOpened() {
    const auto& pages = Form.PageControl1.Pages;
    const int at = Form.PageControl1.ActivePageIndex;
    if (Made || !Front || at < 0 || static_cast<size_t>(at) >= pages.size() || pages[static_cast<size_t>(at)] != &Form.SheetTrace)
        return;
    MakeTraces();
}

void TStageTraces::MakeTraces() {
    Made = true;
    // The source once more, with both tracers, as far as the tree.
    rtl::TStringList scanLines, parseLines;
    TScanTraceLines scan([&](const std::string& line) { scanLines.Add(line); });
    TParseTraceLines parse([&](const std::string& line) { parseLines.Add(line); });
    TCompileOptions options;
    options.ScanTrace = &scan;
    options.ParseTrace = &parse;
    options.StopAfter = TStage::Tree;
    // Only the traces are kept. A constant too large stops the scan where
    // the window's own compilation stopped; the trace shows the steps
    // until then.
    Compile(Form.ListIdents.Lines, options);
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
    if (Front->Root) {
        std::vector<std::pair<const TSymbol*, int>> stack{{Front->Root, 0}};
        while (!stack.empty()) {
            auto& [symbol, child] = stack.back();
            if (child < symbol->ChildCount()) {
                const TSymbol* next = symbol->Child(child++);
                if (next->SymbKind() == skNonterminal) stack.push_back({next, 0});
                continue;
            }
            ReductionOf.emplace(symbol, static_cast<int>(SymbolOfReduction.size()));
            SymbolOfReduction.push_back(symbol);
            stack.pop_back();
        }
    }
    Form.ListScanTrace.SetLines(std::move(scanLines));
    Form.ListParseTrace.SetLines(std::move(parseLines));
    if (Back && Back == Front) {
        rtl::TStringList build;
        TriadBuildLines(*Back, [&](const std::string& line) { build.Add(line); });
        Form.ListTriadBuild.SetLines(std::move(build));
    }
}

void TStageTraces::FromScanStep(int row) {
    if (row < 0 || static_cast<size_t>(row) >= ScanPlace.size()) return;
    const TSourceSpans spans(Form.ListIdents.Lines);
    const auto [line, column] = ScanPlace[static_cast<size_t>(row)];
    Form.ListIdents.Select(static_cast<int>(spans.OffsetOf(line, column)), 1);
    Form.ListScanTrace.ShowLinks(row, {row});
}

void TStageTraces::FromParseStep(int row) {
    if (row < 0 || static_cast<size_t>(row) >= StepLexeme.size()) return;
    const size_t at = static_cast<size_t>(row);
    const int reduction = StepReduction[at];
    if (reduction >= 0 && static_cast<size_t>(reduction) < SymbolOfReduction.size()) {
        // The node the reduction made.
        Links.FromSymbol(*SymbolOfReduction[static_cast<size_t>(reduction)]);
    } else if (StepLexeme[at] >= 0) {
        Links.FromLexeme(StepLexeme[at]);
    }
    Form.ListParseTrace.ShowLinks(row, {row});
    // The matrix cell the step read.
    Form.GridMatrix.ClearMarks();
    if (StepTop[at] >= 0 && StepLexeme[at] >= 0 && Front && StepLexeme[at] < Front->Lexemes.Count()) {
        const int input = Front->Lexemes.GetLexem(StepLexeme[at]).Kind();
        Form.GridMatrix.SetMarked(input + 1, StepTop[at] + 1, true);
        Form.GridMatrix.SelectRow(StepTop[at] + 1);
    }
    Form.GridMatrix.Changed();
}

void TStageTraces::FromTriad(int row) {
    Links.FromTriad(0, row);
    Form.ListTriadBuild.ShowLinks(row, {row});
}

void TStageTraces::FromNode(int viewNode) {
    if (!Made || viewNode < 0 || static_cast<size_t>(viewNode) >= Form.TreeSymbols.size()) return;
    const auto it = ReductionOf.find(Form.TreeSymbols[static_cast<size_t>(viewNode)]);
    if (it == ReductionOf.end() || static_cast<size_t>(it->second) >= RowOfReduction.size()) return;
    const int row = RowOfReduction[static_cast<size_t>(it->second)];
    Form.ListParseTrace.ShowLinks(row, {row});
}
