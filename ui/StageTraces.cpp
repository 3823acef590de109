/*
 * Fills the views of the trace page and links their lines to the other pages. Show takes the
 * compilations and empties the views; PageOpened fills them once the trace sheet is open and the
 * step timeline belongs to the front compilation. Rows is the shared state: null means not filled
 * yet, and the scan, parse and node handlers then do nothing. A clicked line becomes a selection
 * applied through Links, and a click in the tree leads back to a parse step.
 */
#include "StageTraces.h"

#include <algorithm>


TStageTraces::TStageTraces(ui::TStagesForm& form, TLinkedStages& links, TStepThrough& steps)
    : Form(form), Links(links), Steps(steps) {
    Form.ListScanTrace.OnLineClick = [this](int row) { FromScanStep(row); };
    Form.ListParseTrace.OnLineClick = [this](int row) { FromParseStep(row); };
    Form.ListTriadBuild.OnLineClick = [this](int row) { FromTriad(row); };
    Form.PageControl1.OnChange = [this] { PageOpened(); };
    // The tree's own links first, then the step that made the node.
    Form.TreeSynt.OnClick = [this, linked = Form.TreeSynt.OnClick](int node) {
        // The handler found at construction is captured by value, since this assignment replaces
        // it; it may be empty.
        if (linked) linked(node);
        FromNode(node);
    };
    FillGrammar();
}

namespace {

void FillTable(ui::TStringGrid& grid, const TTextTable& table) {
    // Widths alone sets the column count: 3 widths and 5 rows give a 3 by 5 grid, and a shorter
    // row leaves its last cells unwritten.
    grid.SetColCount(static_cast<int>(table.Widths.size()));
    grid.SetRowCount(static_cast<int>(table.Rows.size()));
    grid.ColWidths = table.Widths;
    for (size_t row = 0; row < table.Rows.size(); ++row)
        for (size_t col = 0; col < table.Rows[row].size(); ++col)
            grid.SetCell(static_cast<int>(col), static_cast<int>(row), table.Rows[row][col]);
}

// One trace's lines, as a view shows them.
class TTraceLines final : public ui::TLineSource {
public:
    TTraceLines(std::shared_ptr<const TTraceRows> rows, TTrace trace) : Rows(std::move(rows)), Trace(trace) {}
    int Count() const override { return Rows->Count(Trace); }
    std::string Line(int row) const override { return Rows->Line(Trace, row); }
    int Widest() const override { return Rows->Widest(Trace); }

private:
    // Shared, so a view still holding this source can read its lines after Show resets Rows.
    std::shared_ptr<const TTraceRows> Rows;
    TTrace Trace;
};

}  // namespace

void TStageTraces::FillGrammar() {
    FillTable(Form.GridRules, RulesTable());
    FillTable(Form.GridMatrix, MatrixTable());
}

void TStageTraces::Show(std::shared_ptr<const TCompilation> front, std::shared_ptr<const TCompilation> triads) {
    Front = std::move(front);
    Back = std::move(triads);
    // Must come before PageOpened, which returns at once while Rows is set.
    Rows.reset();
    for (ui::TTextView* view : {&Form.ListScanTrace, &Form.ListParseTrace, &Form.ListTriadBuild}) view->Clear();
    Form.GridMatrix.ClearMarks();
    PageOpened();
}

void TStageTraces::PageOpened() {
    const auto& pages = Form.PageControl1.Pages;
    const int at = Form.PageControl1.ActivePageIndex;
    // A negative index is rejected before the cast, which would turn -1 into a huge number.
    if (Rows || !Front || at < 0 || static_cast<size_t>(at) >= pages.size() || pages[static_cast<size_t>(at)] != &Form.SheetTrace)
        return;
    const std::shared_ptr<const TTimeline> steps = Steps.MadeSteps();
    // Rows stays null here, so a later page change tries again.
    if (!steps || &steps->Compilation() != Front.get()) return;
    Rows = std::make_shared<const TTraceRows>(steps, Back == Front);
    Form.ListScanTrace.SetSource(std::make_shared<TTraceLines>(Rows, TTrace::Scan));
    Form.ListParseTrace.SetSource(std::make_shared<TTraceLines>(Rows, TTrace::Parse));
    if (Rows->Count(TTrace::Build) > 0) Form.ListTriadBuild.SetSource(std::make_shared<TTraceLines>(Rows, TTrace::Build));
}

void TStageTraces::FromScanStep(int row) {
    if (!Rows) return;
    // A negative start means the step has no span to show; the earlier selection then stays.
    const TSourceSpan span = Rows->ScanSpan(row);
    if (span.Start < 0) return;
    // The character, and nothing else of what the last click selected.
    TSelection s;
    s.Span = span;
    Links.Apply(s);
    Form.ListScanTrace.ShowLinks(row, {row});
}

void TStageTraces::FromParseStep(int row) {
    if (!Rows || row < 0 || row >= Rows->Count(TTrace::Parse)) return;
    if (Front) Links.Apply(Rows->FromParseStep(Links.Selector(), row));
    Form.ListParseTrace.ShowLinks(row, {row});
    // The matrix cell the step read.
    Form.GridMatrix.ClearMarks();
    // With a negative top there is no cell to show, and the grid stays unmarked.
    if (const auto [top, input] = Rows->MatrixCell(row); top >= 0) {
        Form.GridMatrix.SetMarked(input, top, true);
        Form.GridMatrix.SelectRow(top);
    }
    Form.GridMatrix.Changed();
}

void TStageTraces::FromTriad(int row) {
    // Needs no Rows: the clicked row serves as the line number in pass 0.
    Links.FromTriad(0, row);
    Form.ListTriadBuild.ShowLinks(row, {row});
}

void TStageTraces::FromNode(int viewNode) {
    if (!Rows || !Front) return;
    const int row = Rows->StepOfNode(Links.NodeOfView(viewNode));
    if (row >= 0) Form.ListParseTrace.ShowLinks(row, {row});
}
