/*
 * Takes a source from the load button to the window's pages. A load compiles the text and hands
 * the result to the linked pages; a success is also kept in LastSucceeded, which the run page goes
 * on using while later sources fail. An edited start value, a counterexample from the proof and a
 * change of language all end in RunStagesAgain, which rebuilds the run table from LastSucceeded
 * and StartValues. FormCreate sets up the identifier table and FormClose frees it, so loads belong
 * between the two.
 */
#include "FormZindel.h"

#include <algorithm>
#include <optional>

#include "Cp1251.h"
#include "names/FncTree.h"
#include "Messages.h"
#include "common/ExplorerTexts.h"
#include "show/ErrorReason.h"
#include "show/RunTable.h"
#include "show/StageRuns.h"
#include "show/TraceRows.h"
#include "SysUtils.h"
#include "Texts.h"

namespace {

ui::TStagesLayout ZindelLayout() {
    ui::TStagesLayout l;
    l.Name = "ZindelForm";
    l.Caption = "Zindel";
    l.FileName = "Zindel.txt";
    l.Window = {251, 108, 546, 440};
    l.PageControl = {0, 0, 537, 369};
    l.GroupText = {8, 8, 516, 329};
    l.EditFile = {10, 16, 386, 21};
    l.BtnFile = {403, 14, 105, 25};
    l.BtnLoad = {403, 44, 105, 25};
    l.ListIdents = {4, 80, 506, 244};
    l.BtnExit = {8, 377, 265, 25};
    l.Ticked = false;
    l.TriadScrollBars = ui::TScrollBars::None;
    return l;
}

}  // namespace

TZindelForm::TZindelForm(ui::TMessageService& messages, ui::TOpenDialogService* openDialog)
    : ui::TStagesForm(messages, openDialog, ZindelLayout()) {
    SetText(SheetRun, SheetRun.Caption, TText::WindowPageRun);
    Add(SheetRun, "SheetRun", &PageControl1, {});
    PageControl1.AddPage(SheetRun);
    Add(LabelRun, "LabelRun", &SheetRun, {8, 8, 363, 13}, ui::akLeft | ui::akTop | ui::akRight);
    AddPartingButton(SheetRun, {377, 2, 150, 23}, ui::akTop | ui::akRight);
    Add(GridRun, "GridRun", &SheetRun, {0, 28, 529, 154}, ui::akAll);
    ShowRunTable(VariableRowsTable(nullptr, nullptr, {}));
    // The rectangles are left, top, width, height: the run grid ends at 28 + 154 = 182, so the
    // proof grid starts at 186, and its end at 302 leaves room for the rectangle at 312.
    AddProofGrid(SheetRun, {0, 186, 529, 116}, {8, 312, 220, 25});
    Proof.Show(nullptr, {}, nullptr);
    // The counterexample as the start values, run as an edit runs.
    Proof.OnRun = [this](const TStartValues& start) {
        // Overwrites only the names given: with a=1 and b=2 entered and a=5 in the counterexample,
        // the run starts from a=5 and b=2.
        for (const auto& [name, value] : start) StartValues[name] = value;
        RunStagesAgain();
    };
    GridRun.OnEditCell = [this](int col, int row, const std::string& text) { GridRunEdit(col, row, text); };
    AddTracePages(RulesPaneWidth());
    AddSidePage(false);
    OnClose = [this] { Close(); };
}

void TZindelForm::GridRunEdit(int, int row, const std::string& text) {
    // Column 0 holds the variable's name, which is the key in StartValues; the edited column is
    // not looked at.
    const std::string& name = GridRun.Cell(0, row);
    const std::optional<int32_t> value = EnteredValue(name, text);
    // Text that gives no value leaves both StartValues and the table as they were.
    if (!value) return;
    StartValues[name] = *value;
    RunStagesAgain();
}

void TZindelForm::RunStagesAgain() {
    if (!LastSucceeded) {
        ShowRunTable(VariableRowsTable(nullptr, nullptr, {}));
        return;
    }
    TStartValues start;
    // StartValues also keeps names from earlier sources, so only this program's variables are
    // passed on: with a=3 and z=7 entered and a program of a and b, start holds a=3 alone.
    for (const std::string& name : ProgramVariables(*LastSucceeded))
        if (const auto given = StartValues.find(name); given != StartValues.end()) start.insert(*given);
    std::vector<TStageRun> runs = RunStages(*LastSucceeded, start, kDefaultRunSteps);
    // The reference runs from the same start and under the same step limit, so a difference comes
    // from the compilation and not from the conditions.
    if (const auto faultless = Fault.Reference()) PutReferenceFirst(runs, *faultless, start, kDefaultRunSteps);
    // After a failed load the steps belong to another compilation than the one run here, so their
    // start values are left alone.
    if (Compiled == LastSucceeded) Steps.SetStart(start);
    ShowRunTable(VariableRowsTable(&runs, LastSucceeded.get(), start));
}

void TZindelForm::LanguageChanged() {
    // The lexeme table shows the lexemes of a source that scanned.
    if (Compiled && Compiled->Scanned()) FillLexGrid(Compiled->Lexemes, Compiled->SourceLexemes);
    // A negative ErrorStart means no mark; otherwise the same range is marked again with the
    // reason in the new language.
    if (Compiled && ListIdents.ErrorStart >= 0)
        ListIdents.MarkError(ListIdents.ErrorStart, ListIdents.ErrorLength, ErrorReason(*Compiled, InterfaceLanguage()));
    Links.TellAgain();
    Traces.TellAgain();
    Steps.TellAgain();
    Fault.TellAgain();
    Pictures.TellAgain();
    Side.TellAgain();
    Proof.TellAgain();
    RunStagesAgain();
}

std::string TZindelForm::LoadStatus() const {
    // HasLoaded is needed beside Compiled, which is null both before the first load and after a
    // file that could not be read.
    return HasLoaded ? StatusAfterLoad(Compiled.get(), InterfaceLanguage()) : "";
}

void TZindelForm::ShowRunTable(const TRunTable& table) {
    TStagesForm::ShowRunTable(GridRun, table);
    // Kept without the stale notice, so that StaleChanged can put the notice in front or drop it
    // without it piling up.
    RunLabel = table.Label;
    StaleChanged(Stale);
}

void TZindelForm::StaleChanged(bool stale) {
    Stale = stale;
    LabelRun.Caption = stale ? StaleNotice() + " " + RunLabel : RunLabel;
    LabelRun.Changed();
}

// Closes while this class's members still exist; from the base destructor a virtual call would no
// longer reach the overrides here.
TZindelForm::~TZindelForm() { Close(); }

void TZindelForm::FormCreate() {
    InitIdentTable();
    Created = true;
}

void TZindelForm::FormClose() {
    // The pages let go of the compilations before these are dropped, and the identifier table goes
    // after both.
    Links.Show(nullptr, nullptr);
    Traces.Show(nullptr, nullptr);
    Pictures.Show(nullptr, nullptr);
    Side.Show(nullptr);
    Proof.Show(nullptr, {}, nullptr);
    Steps.Show(nullptr, {});
    Compiled.reset();
    LastSucceeded.reset();
    FreeIdentTable();
    Terminated = true;
    Changed();
}

namespace {

// Shows the lexemes, the tree and each triad list on their pages as they
// come.
class TShowStages : public TCompileObserver {
public:
    explicit TShowStages(TZindelForm& form) : Form(form) {}
    void Lexemes(const TCompilation& c) override { Form.FillLexGrid(c.Lexemes, c.SourceLexemes); }
    void Tree(const TCompilation& c) override { Form.ShowSyntaxTree(*c.Root); }
    void Triads(TStage stage, const TTriadList& triads) override {
        // Counts from the first triad stage, so TStage::Triads gives index 0 and the stage after
        // it 1.
        Form.ShowTriads(static_cast<int>(stage) - static_cast<int>(TStage::Triads), triads);
    }

private:
    TZindelForm& Form;
};

}  // namespace

void TZindelForm::BtnLoadClick() {
    // Dropped first, so that a failed read leaves no current compilation; LastSucceeded stays for
    // the run page.
    Compiled.reset();
    HasLoaded = true;
    Links.Show(nullptr, LastSucceeded);
    Traces.Show(nullptr, LastSucceeded);
    Pictures.Show(nullptr, LastSucceeded);
    Steps.Show(nullptr, {});
    ResetLexGrid();
    TreeSynt.Clear();

    // While the user types, the source is already in ListIdents, and reading the file would
    // overwrite it.
    if (!Typed) {
        try {
            ListIdents.LoadFromFile(EditFile.Text);
        } catch (const std::exception&) {
            SetStatus(LoadStatus());
            Messages.Show(ui::TMessageKind::Error, LoadStatus());
            return;
        }
        SourceEdited = false;
    }

    TCompileOptions options;
    // The run page runs each triad list, and the pages are linked.
    options.KeepTriadStages = true;
    options.KeepLinks = true;
    options.DeleteConstTriads = CheckDel_C.Checked;
    options.DeleteSameTriads = CheckDelSame.Checked;
    // Comes after the check boxes are read and before Compile, so that Compile and Fault.Succeeded
    // get the same options.
    Fault.Apply(options);
    TShowStages show(*this);
    Compiled = Compile(ListIdents.Lines, options, &show);
    if (Compiled->Succeeded()) Fault.Succeeded(ListIdents.Lines, options);
    // After a failure Fault has not been told of this source, so null is passed rather than a
    // reference that could belong to an earlier one.
    Steps.Show(Compiled, options, {}, Compiled->Succeeded() ? Fault.Reference() : nullptr);
    const TSourceSpan error = ErrorSpan(*Compiled, ListIdents.Lines);
    ListIdents.MarkError(error.Start, error.Length, ErrorReason(*Compiled, InterfaceLanguage()));
    const TCompileError& e = Compiled->Error;
    // The box says the message; the status line adds why.
    const std::string message = CompileErrorText(*Compiled, InterfaceLanguage());
    switch (Compiled->Status) {
    case TCompileStatus::ConstantTooLarge:
        // Leaves the handler, as the conversion's own failure.
        if (Typed) SetStatus(LoadStatus());
        else ShowConstantTooLarge(LoadStatus(), e.Start, e.Length);
        // Thrown for typed loads too, so a caller must expect it; Links, Traces and Pictures stay
        // without a current compilation.
        throw rtl::EConvertError(message);
    case TCompileStatus::LexicalError:
    case TCompileStatus::SyntaxError:
    case TCompileStatus::SemanticError:
        // After a lexical error there is no tree to link, so the pages get null; after the other
        // two they get the failed compilation.
        Links.Show(Compiled->Status == TCompileStatus::LexicalError ? nullptr : Compiled, LastSucceeded);
        Traces.Show(Compiled->Status == TCompileStatus::LexicalError ? nullptr : Compiled, LastSucceeded);
        Pictures.Show(Compiled->Status == TCompileStatus::LexicalError ? nullptr : Compiled, LastSucceeded);
        SetStatus(LoadStatus());
        // While the user types, the status line alone tells it.
        if (Typed) return;
        // The caret goes to the lexeme after the box has closed; a bad
        // lexeme is selected whole.
        Messages.Show(ui::TMessageKind::Warning, message);
        ListIdents.Select(e.Lexem->Offset(),
                          Compiled->Status == TCompileStatus::LexicalError ? e.Lexem->Pos() : 0);
        ListIdents.SetFocus();
        return;
    case TCompileStatus::Done:
        // Set before RunStagesAgain, which runs LastSucceeded and passes the start values to Steps
        // only when it equals Compiled.
        LastSucceeded = Compiled;
        Links.Show(Compiled, LastSucceeded);
        Traces.Show(Compiled, LastSucceeded);
        Pictures.Show(Compiled, LastSucceeded);
        // Side and Proof are filled only on success, so after a failed load they still show the
        // last good source.
        Side.Show(&ListIdents.Lines);
        Proof.Show(LastSucceeded, {}, Fault.Reference());
        SetStatus(LoadStatus());
        RunStagesAgain();
        return;
    default:
        return;
    }
}
