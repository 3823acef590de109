/*
 * Fills the trace page on its first opening after each Show and turns clicks on its rows into
 * selections on the linked pages. Rows is both the store of the traces and the sign that they
 * exist: Show resets it, PageOpened makes it, and the scanner, parser and tree handlers do nothing
 * without it. The grammar tables do not depend on a compilation and are filled at construction.
 */
#include "StageTraces.h"

#include <algorithm>


TStageTraces::TStageTraces(ui::TStagesForm& form, TLinkedStages& links) : Form(form), Links(links) {
    Form.ListScanTrace.OnLineClick = [this](int row) { FromScanStep(row); };
    Form.ListParseTrace.OnLineClick = [this](int row) { FromParseStep(row); };
    Form.ListTriadBuild.OnLineClick = [this](int row) { FromTriad(row); };
    // This replaces the page control's handler instead of chaining to it, so objects that wrap
    // OnChange have to be constructed after this one.
    Form.PageControl1.OnChange = [this] { PageOpened(); };
    // The tree's own links first, then the step that made the node.
    Form.TreeSynt.OnClick = [this, linked = Form.TreeSynt.OnClick](int node) {
        if (linked) linked(node);
        FromNode(node);
    };
    FillGrammar();
}

namespace {

// Sizes the grid before writing, so that each cell of the table has its place.
void FillTable(ui::TStringGrid& grid, const TTextTable& table) {
    grid.SetColCount(static_cast<int>(table.Widths.size()));
    grid.SetRowCount(static_cast<int>(table.Rows.size()));
    grid.ColWidths = table.Widths;
    for (size_t row = 0; row < table.Rows.size(); ++row)
        for (size_t col = 0; col < table.Rows[row].size(); ++col)
            grid.SetCell(static_cast<int>(col), static_cast<int>(row), table.Rows[row][col]);
}

}  // namespace

void TStageTraces::FillGrammar() {
    FillTable(Form.GridRules, RulesTable());
    FillTable(Form.GridMatrix, MatrixTable());
}

void TStageTraces::Show(std::shared_ptr<const TCompilation> front, std::shared_ptr<const TCompilation> triads) {
    Front = std::move(front);
    Back = std::move(triads);
    Rows.reset();
    for (ui::TTextView* view : {&Form.ListScanTrace, &Form.ListParseTrace, &Form.ListTriadBuild}) view->Clear();
    Form.GridMatrix.ClearMarks();
    PageOpened();
}

void TStageTraces::PageOpened() {
    const auto& pages = Form.PageControl1.Pages;
    const int at = Form.PageControl1.ActivePageIndex;
    if (Rows || !Front || at < 0 || static_cast<size_t>(at) >= pages.size() || pages[static_cast<size_t>(at)] != &Form.SheetTrace)
        return;
    Rows.emplace(Form.ListIdents.Lines, Front.get(), Back.get());
    // The lines are moved out of Rows into the views, so later row checks count the view's lines,
    // not those in Rows. An empty Build leaves its view as Show cleared it.
    Form.ListScanTrace.SetLines(std::move(Rows->Scan));
    Form.ListParseTrace.SetLines(std::move(Rows->Parse));
    if (Rows->Build.Count() > 0) Form.ListTriadBuild.SetLines(std::move(Rows->Build));
}

void TStageTraces::FromScanStep(int row) {
    if (!Rows) return;
    const TSourceSpan span = Rows->ScanSpan(TSourceSpans(Form.ListIdents.Lines), row);
    // A negative start means that the step has no character to select.
    if (span.Start < 0) return;
    // The character, and nothing else of what the last click selected.
    TSelection s;
    s.Span = span;
    Links.Apply(s);
    Form.ListScanTrace.ShowLinks(row, {row});
}

void TStageTraces::FromParseStep(int row) {
    if (!Rows || row < 0 || row >= Form.ListParseTrace.Lines.Count()) return;
    if (Front) Links.Apply(Rows->FromParseStep(Links.Selector(), row));
    Form.ListParseTrace.ShowLinks(row, {row});
    // The matrix cell the step read.
    Form.GridMatrix.ClearMarks();
    // A negative top means that the step read no cell. The pair comes as row, then column, while
    // SetMarked takes the column first.
    if (const auto [top, input] = Rows->MatrixCell(row); top >= 0) {
        Form.GridMatrix.SetMarked(input, top, true);
        Form.GridMatrix.SelectRow(top);
    }
    Form.GridMatrix.Changed();
}

void TStageTraces::FromTriad(int row) {
    Links.FromTriad(0, row);
    Form.ListTriadBuild.ShowLinks(row, {row});
}

void TStageTraces::FromNode(int viewNode) {
    if (!Rows || !Front) return;
    // The clicked number counts the nodes of the view and is turned into the tree's own number
    // before the search; a negative row means no step was found.
    const int row = Rows->StepOfNode(Links.Selector(), Links.NodeOfView(viewNode));
    if (row >= 0) Form.ListParseTrace.ShowLinks(row, {row});
}
