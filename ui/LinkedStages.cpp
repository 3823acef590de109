/*
 * Turns a click in one view of a compilation into a matching selection in the others. The
 * constructor hooks the form's views to the From functions, which ask the selector what is related
 * to the clicked item and pass its answer to Apply, which updates the pages. Show must hand over a
 * compilation first, as clicks do nothing while Front and Back are null. Source, lexemes and tree
 * depend on Front, triads and commands on Back, and the two may be different compilations. The
 * selector and the tree index are built on demand and last until the next Show.
 */
#include "LinkedStages.h"

#include <algorithm>

#include "common/ExplorerTexts.h"

namespace {

// A line's mark carries the pass mark of its triad in its low bits.
static_assert(+pmChanged <= +ui::lmStateMask, "a pass mark fits below the flags of a line");

}  // namespace

// The handlers capture this, so the object has to stay at one address for as long as the form's
// views can call them.
TLinkedStages::TLinkedStages(ui::TStagesForm& form, ui::TTextView* commands)
    : Form(form), Commands(commands), Panes{&form.ListTriadAll, &form.ListTriadConst, &form.ListTriadSame} {
    Form.ListIdents.OnCaretClick = [this](int offset) { FromSource(offset); };
    Form.GridLex.OnRowClick = [this](int row) { FromLexeme(row - Form.GridLex.FixedRows); };
    Form.TreeSynt.OnClick = [this](int node) { FromNode(node); };
    for (int pass = 0; pass < 3; ++pass) {
        Panes[pass]->OnLineClick = [this, pass](int line) { FromTriad(pass, line); };
        Panes[pass]->OnFollow = [this, pass](int line) { JumpToOperand(pass, line); };
        Panes[pass]->OnScrolled = [this, pass](int line) { ScrollWith(pass, line); };
    }
    if (Commands) Commands->OnLineClick = [this](int line) { FromCommand(line); };
}

void TLinkedStages::Show(std::shared_ptr<const TCompilation> front, std::shared_ptr<const TCompilation> triads,
                         int commandsFrom, bool optimizeAsm) {
    // The selector was built from raw pointers into the old compilations, so it goes before the
    // assignments below can release them. The tree index belongs to the old tree and goes with it.
    Selection.reset();
    ViewNodeByNode.clear();
    Front = std::move(front);
    Back = std::move(triads);
    CommandsFrom = commandsFrom;
    OptimizeAsm = optimizeAsm;
    // The source keeps its selection: it may be the place of an error.
    Form.GridLex.SelectRow(-1);
    for (ui::TTextView* pane : Panes) pane->ShowLinks(-1, {});
    if (Commands) Commands->ShowLinks(-1, {});
    SetNote("");
    Counts.reset();
    std::string legend;
    // MarkPasses already creates the selector, so Front, Back and OptimizeAsm must have their new
    // values by this point.
    if (Back) legend = MarkPasses();
    Form.ShowStale(Back && Back != Front, legend);
}

void TLinkedStages::TellAgain() {
    SetNote("");
    Form.ShowStale(Back && Back != Front, Legend());
}

std::string TLinkedStages::Legend() const {
    return Counts ? TriadLegend((*Counts)[0], (*Counts)[1], (*Counts)[2]) : "";
}

TStageSelector& TLinkedStages::Selector() {
    if (!Selection) Selection.emplace(Front.get(), &Form.ListIdents.Lines, Back.get(), OptimizeAsm);
    // The lexeme grid is filled after Show.
    Selection->SetLexemeRows(Form.GridLex.RowCount() - Form.GridLex.FixedRows);
    return *Selection;
}

// Builds the inverse of NodeOfView at first use, with -1 filling the gaps. If view nodes 0, 1, 2
// stand for tree nodes 0, 3, 1, the table becomes 0, 2, -1, 1, so node 2 and any node past 3 give
// -1. While TreeSymbols is empty nothing is kept and the next call tries again.
int TLinkedStages::ViewNodeOf(int node) {
    if (ViewNodeByNode.empty() && !Form.TreeSymbols.empty()) {
        for (size_t view = 0; view < Form.TreeSymbols.size(); ++view) {
            const int n = Selector().NodeOf(Form.TreeSymbols[view]);
            if (n < 0) continue;
            if (static_cast<size_t>(n) >= ViewNodeByNode.size()) ViewNodeByNode.resize(static_cast<size_t>(n) + 1, -1);
            ViewNodeByNode[static_cast<size_t>(n)] = static_cast<int>(view);
        }
    }
    return node >= 0 && static_cast<size_t>(node) < ViewNodeByNode.size() ? ViewNodeByNode[static_cast<size_t>(node)]
                                                                            : -1;
}

int TLinkedStages::NodeOfView(int viewNode) {
    if (viewNode < 0 || static_cast<size_t>(viewNode) >= Form.TreeSymbols.size()) return -1;
    return Selector().NodeOf(Form.TreeSymbols[static_cast<size_t>(viewNode)]);
}

// A view is touched when it has something new to show or something old to clear.
void TLinkedStages::Apply(const TSelection& s) {
    const std::vector<int>& lexemes = s.Rows[svLexemes];
    if (!lexemes.empty() || Form.GridLex.SelectedRow >= 0) {
        const int fixed = Form.GridLex.FixedRows;
        // The rows a selection gives the grid are one run: a lexeme, or what a node spans.
        if (lexemes.empty()) Form.GridLex.SelectRow(-1);
        else Form.GridLex.SelectRows(lexemes.front() + fixed, lexemes.back() + fixed);
    }
    // Without a span the old selection shrinks to its start, which keeps the caret there.
    if (s.HasSpan()) Form.ListIdents.Select(static_cast<int>(s.Span.Start), s.Span.Length);
    else if (Form.ListIdents.SelLength != 0) Form.ListIdents.Select(Form.ListIdents.SelStart, 0);
    const int node = s.Current[svTree] >= 0 ? ViewNodeOf(s.Current[svTree]) : -1;
    if (node >= 0 || Form.TreeSynt.Selected >= 0) Form.TreeSynt.Select(node);
    for (int pass = 0; pass < 3; ++pass) {
        // Relies on the three triad views having consecutive numbers from svTriads, in pane order.
        const size_t view = svTriads + static_cast<size_t>(pass);
        if (s.Current[view] >= 0 || Panes[pass]->CurrentLine >= 0 || !Panes[pass]->LinkedLines.empty())
            Panes[pass]->ShowLinks(s.Current[view], s.Rows[view]);
    }
    if (Commands) {
        std::vector<int> lines = s.Rows[svAsm];
        for (int& line : lines) line += CommandsFrom;
        const int current = s.Current[svAsm] >= 0 ? s.Current[svAsm] + CommandsFrom : -1;
        if (current >= 0 || Commands->CurrentLine >= 0 || !Commands->LinkedLines.empty())
            Commands->ShowLinks(current, std::move(lines));
    }
    SetNote(s.Note);
    if (OnApplied) OnApplied(s);
}

// With the status "Ready", note A saves "Ready", a following note B leaves that saved text alone,
// and an empty note brings "Ready" back.
void TLinkedStages::SetNote(std::string note) {
    if (note == Note) return;
    // A note stands in the status line until a click says nothing more;
    // then the status it covered comes back.
    if (Note.empty()) StatusBeforeNote = Form.StatusLine.Caption;
    Note = std::move(note);
    Form.SetStatus(Note.empty() ? StatusBeforeNote : Note);
}

void TLinkedStages::FromLexeme(int lexeme) {
    if (Front) Apply(Selector().Click(svLexemes, lexeme));
}

void TLinkedStages::FromNode(int viewNode) {
    if (Front) Apply(Selector().Click(svTree, NodeOfView(viewNode)));
}

void TLinkedStages::FromSymbol(const TSymbol& symbol) {
    if (Front) Apply(Selector().Click(svTree, Selector().NodeOf(&symbol)));
}

void TLinkedStages::FromTriad(int pass, int line) {
    if (Back) Apply(Selector().Click(static_cast<TSelectView>(svTriads + pass), line));
}

void TLinkedStages::FromCommand(int line) {
    if (!Back || !Commands) return;
    TSelection s = Selector().Click(svAsm, line - CommandsFrom);
    // A line of an earlier program still shows itself.
    if (s.Rows[svAsm].empty() && line >= 0 && line < Commands->Lines.Count()) s.Current[svAsm] = line - CommandsFrom;
    Apply(s);
}

void TLinkedStages::JumpToOperand(int pass, int line) {
    if (!Back) return;
    if (const int target = Selector().OperandTarget(pass, line); target >= 0) FromTriad(pass, target);
}

void TLinkedStages::ScrollWith(int pass, int topLine) {
    const TTriadLinks* links = Back ? Selector().TriadLinks() : nullptr;
    if (!links || topLine < 0 || topLine >= links->Count(pass)) return;
    for (int q = 0; q < 3; ++q) {
        if (q == pass) continue;
        int line = -1;
        for (int b = links->BuiltOf(pass, topLine); b < links->Count(0) && line < 0; ++b) line = links->InStage(q, b);
        if (line >= 0 && line != Panes[q]->TopLine) Panes[q]->ScrollTo(line);
    }
}

void TLinkedStages::FromSource(int offset) {
    if (!Front) return;
    const TSelection s = Selector().AtSource(offset);
    // Between lexemes the caret stays where it was put.
    if (!s.HasSpan()) Form.ListIdents.Select(offset, 0);
    Apply(s);
}

// Needs Back to be set, which Show checks. Returning early leaves Counts empty, so Legend stays
// empty too.
std::string TLinkedStages::MarkPasses() {
    const TTriadLinks& links = *Selector().TriadLinks();
    const TTriadList* lists[] = {&Back->Built, &Back->Folded, &Back->Triads};
    for (int pass = 0; pass < 3; ++pass) {
        std::vector<uint8_t> marks = PassMarks(*Back, links, pass);
        if (marks.empty()) return "";  // no stages kept: nothing to mark
        for (int i = 0; i < lists[pass]->Count(); ++i)
            if (lists[pass]->Triad(i).IsJumpTarget) marks[static_cast<size_t>(i)] |= ui::lmJumpTarget;
        Panes[pass]->SetMarks(std::move(marks));
    }
    // Kept so that TellAgain can word the legend anew without marking the panes again.
    Counts = std::array<int, 3>{links.Count(0), links.Count(1), links.Count(2)};
    return Legend();
}
