/*
 * Builds the compiler window and drives a compilation from source text to the filled pages.
 * BtnLoadClick empties the views, calls CompileSource, then hands the new result to the pages that
 * can show it, depending on how far it got. Two compilations are held: Compiled is the latest,
 * failed or not, and LastSucceeded is the one the run page works on. The program text of
 * LastSucceeded lives in ListAsm from LastProgramLine on, not in the compilation. FormCreate must
 * run before a compilation, since it sets up the identifier table that FormClose frees; started
 * with parameters, it goes through CompileBatch instead.
 */
#include "FormTarvek.h"

#include "Cp1251.h"
#include "FileWriter.h"
#include "names/FncTree.h"
#include "Messages.h"
#include "common/ExplorerTexts.h"
#include "show/ErrorReason.h"
#include "show/RunTable.h"
#include "show/StageRuns.h"
#include "show/StageText.h"
#include "show/TraceRows.h"
#include "SysUtils.h"
#include "Texts.h"

namespace {

// The numbers must leave room for what the constructor adds: its check box in GroupText starts at
// 80 and is 17 high, so it ends at 97, just above the list at 104.
ui::TStagesLayout TarvekLayout() {
    ui::TStagesLayout l;
    l.Name = "TarvekForm";
    l.Caption = "Tarvek";
    l.FileName = "Tarvek1.txt";
    l.Window = {199, 108, 591, 437};
    l.PageControl = {0, 0, 582, 377};
    l.GroupText = {8, 8, 561, 337};
    l.EditFile = {26, 16, 431, 21};
    l.BtnFile = {448, 14, 105, 25};
    l.BtnLoad = {448, 44, 105, 25};
    l.ListIdents = {4, 104, 551, 228};
    l.BtnExit = {8, 382, 265, 25};
    l.Ticked = true;
    l.TriadScrollBars = ui::TScrollBars::Vertical;
    return l;
}

}  // namespace

// The handlers set here capture this, which is why they stay valid only as long as the form stays
// where it is; the class forbids copying.
TTarvekForm::TTarvekForm(std::vector<std::string> params, ui::TMessageService& messages,
                         ui::TOpenDialogService* openDialog)
    : ui::TStagesForm(messages, openDialog, TarvekLayout()), Params(std::move(params)) {
    SetText(CheckAsm, CheckAsm.Caption, TText::WindowOptimiseAsm);
    CheckAsm.Checked = true;
    Add(CheckAsm, "CheckAsm", &GroupText, {8, 80, 233, 17});
    AddFileControl(CheckAsm);
    SetText(SheetAsm, SheetAsm.Caption, TText::WindowPageCommands);
    Add(SheetAsm, "SheetAsm", &PageControl1, {});
    PageControl1.AddPage(SheetAsm);
    // The label takes a strip 30 high at the bottom and the list fills what remains, so the stale
    // notice never covers a command.
    Add(LabelAsmStale, "LabelAsmStale", &SheetAsm, {0, 0, 0, 30}).Align = ui::TAlign::Bottom;
    Add(ListAsm, "ListAsm", &SheetAsm, {}).Align = ui::TAlign::Client;

    SetText(SheetRun, SheetRun.Caption, TText::WindowPageRun);
    Add(SheetRun, "SheetRun", &PageControl1, {});
    PageControl1.AddPage(SheetRun);
    LabelInpVar.Caption = "InpVar =";
    Add(LabelInpVar, "LabelInpVar", &SheetRun, {8, 12, 50, 13});
    EditInpVar.Text = "0";
    SetText(EditInpVar, EditInpVar.Hint, TText::WindowInputHint);
    EditInpVar.ShowHint = true;
    Add(EditInpVar, "EditInpVar", &SheetRun, {62, 8, 121, 21});
    SetText(BtnRun, BtnRun.Caption, TText::WindowRun);
    SetText(BtnRun, BtnRun.Hint, TText::WindowRunHint);
    BtnRun.ShowHint = true;
    // Stays disabled until BtnLoadClick gets a first success. A later failed load leaves it
    // enabled, and it then runs LastSucceeded.
    BtnRun.Enabled = false;
    BtnRun.OnClick = [this] { BtnRunClick(); };
    // Enter in the input runs, as the button does.
    EditInpVar.OnEnter = [this] {
        // Enter must respect the same state as the button, since the input can be typed in before
        // anything has compiled.
        if (BtnRun.Enabled) BtnRun.Click();
    };
    Add(BtnRun, "BtnRun", &SheetRun, {192, 6, 105, 25});
    AddPartingButton(SheetRun, {305, 6, 150, 25}, ui::akLeft | ui::akTop);
    Add(LabelRunStale, "LabelRunStale", &SheetRun, {461, 4, 109, 30}, ui::akLeft | ui::akTop | ui::akRight);
    GridRun.ColSizing = true;
    Add(GridRun, "GridRun", &SheetRun, {0, 38, 574, 160}, ui::akAll);
    ShowRunTable(GridRun, StageRowsTable(false, nullptr, nullptr));
    AddProofGrid(SheetRun, {0, 202, 574, 116}, {8, 321, 220, 25});
    Proof.Show(nullptr, {}, nullptr);
    // The counterexample in the input, run as the button runs.
    Proof.OnRun = [this](const TStartValues& start) {
        // The value goes through the input's text because BtnRunClick reads it from there, so the
        // field and the rows show the same input.
        EditInpVar.Text = InputText(start);
        EditInpVar.Changed();
        BtnRunClick();
    };
    AddTracePages(RulesPaneWidth());
    AddSidePage(true);
    OnClose = [this] { Close(); };
}

// Runs belongs to the program it was made from, so it is dropped before the table is rebuilt;
// otherwise old results would stand under a new program.
void TTarvekForm::ResetRunGrid() {
    Runs.reset();
    ShowRuns();
}

// Covers three states: nothing compiled yet, compiled but not run (Runs is empty and a null
// pointer is passed), and run. The pointer into Runs is passed for this call, so a change to Runs
// needs another ShowRuns.
void TTarvekForm::ShowRuns() {
    ShowRunTable(GridRun, StageRowsTable(LastSucceeded != nullptr, Runs ? &*Runs : nullptr, LastSucceeded.get()));
}

// Runs the stages of LastSucceeded, taking the commands from the view at LastProgramLine, because
// CompileSource moved the program out of the compilation.
void TTarvekForm::BtnRunClick() {
    if (!LastSucceeded) return;
    const std::optional<int32_t> input = EnteredValue("InpVar", EditInpVar.Text);
    // An entry that gives no value leaves the earlier runs and their table as they were.
    if (!input) return;
    Runs = RunStages(*LastSucceeded, {{"InpVar", *input}}, kDefaultRunSteps, {&ListAsm.Lines, LastProgramLine});
    // When the fault has a reference compilation, that one is run with the same input and the same
    // step limit, so that the rows can be compared.
    if (const auto faultless = Fault.Reference()) PutReferenceFirst(*Runs, *faultless, {{"InpVar", *input}}, kDefaultRunSteps);
    ShowRuns();
    // The pointers are equal only if the latest compilation is the one that succeeded. After a
    // failed load the steps show another compilation than the one just run, so they do not get its
    // input.
    if (Compiled == LastSucceeded) Steps.SetStart(TStartValues{{"InpVar", *input}});
}

void TTarvekForm::LanguageChanged() {
    // The lexeme table shows the lexemes of a source that scanned.
    if (Compiled && Compiled->Scanned()) FillLexGrid(Compiled->Lexemes, Compiled->Lexemes.Count());
    // A negative ErrorStart means no error is marked. The mark keeps its place and length; only
    // its reason is made again in the new language.
    if (Compiled && ListIdents.ErrorStart >= 0)
        ListIdents.MarkError(ListIdents.ErrorStart, ListIdents.ErrorLength, ErrorReason(*Compiled, InterfaceLanguage()));
    Links.TellAgain();
    Traces.TellAgain();
    Steps.TellAgain();
    Fault.TellAgain();
    Pictures.TellAgain();
    Side.TellAgain();
    Proof.TellAgain();
    // Rebuilds the table from the stored Runs, so a change of language does not run the program
    // again.
    ShowRuns();
}

// Empty until the first load. After that Compiled may still be null, when the source could not be
// read, and StatusAfterLoad receives that null.
std::string TTarvekForm::LoadStatus() const {
    return HasLoaded ? StatusAfterLoad(Compiled.get(), InterfaceLanguage()) : "";
}

void TTarvekForm::StaleChanged(bool stale) {
    for (ui::TLabel* label : {&LabelAsmStale, &LabelRunStale}) {
        label->Caption = stale ? StaleNotice() : "";
        label->Changed();
    }
}

void TTarvekForm::BtnExitClick() { Close(); }

// Works in three steps: empty the views, compile, then fill them by result. On failure
// LastSucceeded and its place in the commands view stay, so the run page still has a program.
void TTarvekForm::BtnLoadClick() {
    // The views are told there is no current compilation before CompileSource resets Compiled.
    // They still get LastSucceeded.
    Links.Show(nullptr, LastSucceeded, LastProgramLine, LastOptimizeAsm);
    Traces.Show(nullptr, LastSucceeded);
    Pictures.Show(nullptr, LastSucceeded);
    Steps.Show(nullptr, {});
    ResetLexGrid();
    TreeSynt.Clear();
    // Read once, so that the compilation and the options later given to Steps and Fault agree.
    const bool deleteConst = CheckDel_C.Checked;
    const bool deleteSame = CheckDelSame.Checked;
    const bool optimizeAsm = CheckAsm.Checked;
    const TSymbol* Root = nullptr;
    // Set before compiling, because the error paths inside CompileSource already ask for
    // LoadStatus.
    HasLoaded = true;
    // Folding and removal of repeats are always on here; the check boxes decide only whether the
    // triads concerned are deleted. The empty names mean no output file and errors reported in the
    // window. A constant that is too large leaves by an exception, so nothing below runs then.
    const TCompileResult r = CompileSource(EditFile.Text, "", "", Root, true, deleteConst,
                                           deleteSame, true, true, optimizeAsm);
    TCompileOptions options;
    options.DeleteConstTriads = deleteConst;
    options.DeleteSameTriads = deleteSame;
    options.OptimizeAsm = optimizeAsm;
    Fault.Apply(options);
    if (r == crDone) {
        // Shares ownership, so this compilation outlives the reset of Compiled at the next load.
        LastSucceeded = Compiled;
        LastOptimizeAsm = optimizeAsm;
        Fault.Succeeded(ListIdents.Lines, options);
        Side.Show(&ListIdents.Lines);
        Proof.Show(LastSucceeded, {&ListAsm.Lines, LastProgramLine}, Fault.Reference());
        BtnRun.SetEnabled(true);
        ResetRunGrid();
        // The commands view shows the new program from its first line,
        // which its margin marks.
        std::vector<uint8_t> marks = std::move(ListAsm.LineMarks);
        marks.resize(static_cast<size_t>(ListAsm.Lines.Count()), pmKept);
        marks[static_cast<size_t>(LastProgramLine)] |= ui::lmProgramStart;
        ListAsm.SetMarks(std::move(marks));
    }
    SetStatus(LoadStatus());
    // These comparisons rely on the order of TCompileResult: a later value means the compilation
    // got further. A syntax error therefore still shows the lexemes, and a semantic error the tree
    // as well.
    if (LinkPages) Links.Show(r > crLexError ? Compiled : nullptr, LastSucceeded, LastProgramLine, LastOptimizeAsm);
    // A lexical error still has steps to show. After a file error Compiled is null, so the steps
    // stay empty.
    if (r != crFileError)
        Steps.Show(Compiled, options, r == crDone ? TCommandLines{&ListAsm.Lines, LastProgramLine} : TCommandLines{},
                   r == crDone ? Fault.Reference() : nullptr);
    Traces.Show(r > crLexError ? Compiled : nullptr, LastSucceeded);
    Pictures.Show(r > crLexError ? Compiled : nullptr, LastSucceeded);
    if (r == crDone) ListAsm.ShowLinks(LastProgramLine, {});
    if (r > crLexError) FillLexGrid(Compiled->Lexemes, Compiled->Lexemes.Count());
    if (r > crSyntaxError && Root) ShowSyntaxTree(*Root);
    // While the user types, success brings neither a box nor a change of page, which would
    // interrupt the typing.
    if (r > crSemanticError && !Typed) {
        Messages.Show(ui::TMessageKind::Information, msg::Success(InterfaceLanguage()));
        PageControl1.SetActivePageIndex(4);
    }
}

// Closing belongs in this destructor: the members still exist here and virtual calls still reach
// this class's overrides, which is no longer so in the base destructor.
TTarvekForm::~TTarvekForm() { Close(); }

void TTarvekForm::FormCreate() {
    OutputFileName.clear();
    ErrorLogName.clear();
    InitIdentTable();
    Created = true;

    // Batch start: compile the file named by the first parameter unattended.
    if (Params.size() < 2) return;
    // Params[0] is the program's path, so a size of 2 or more means a source was named.
    BatchRun = true;
    InputFileName = Params[1];
    const TBatchCommandLine line = ReadCommandLine(Params);
    OutputFileName = line.Output;
    BatchResult = CompileBatch(line, BatchOptions(line), Messages, Log, ErrorLogName);
    // After a file error the form stays open; any other result closes it.
    if (BatchResult != crFileError) Close();
}

// Undoes things in reverse: the views are emptied first, then the compilations are released, and
// the identifier table goes last.
void TTarvekForm::FormClose() {
    Log.Close();
    Links.Show(nullptr, nullptr);
    Traces.Show(nullptr, nullptr);
    Pictures.Show(nullptr, nullptr);
    Side.Show(nullptr);
    Proof.Show(nullptr, {}, nullptr);
    Steps.Show(nullptr, {});
    // After a success both pointers hold the same compilation, so it is released only when both
    // are reset.
    LastSucceeded.reset();
    Compiled.reset();
    FreeIdentTable();
    Terminated = true;
    Changed();
}

// A log name sends the message to the log alone and leaves the window untouched. Without one, the
// place is selected before the box opens and the focus returns to the source after it.
void TTarvekForm::ReportError(const std::string& ErrorLogFile, const std::string& Message,
                              int SelStart, int SelLength) {
    if (!ErrorLogFile.empty()) {
        Log.Append(ErrorLogFile, Message);
        return;
    }
    // The status line tells the error, and why, while its box is open;
    // while the user types, it alone does, and the caret stays.
    SetStatus(HasLoaded && Compiled && !Compiled->Succeeded() ? LoadStatus() : Message);
    if (Typed) return;
    ListIdents.Select(SelStart, SelLength);
    Messages.Show(ui::TMessageKind::Warning, Message);
    ListIdents.SetFocus();
}

void TTarvekForm::OpenErrorLog(const std::string& name) {
    ErrorLogName = name;
    Log.Open(ErrorLogName, Params);
}

// Logs are opened before the invalid parameters are reported, so those reports land in the log. If
// several logs are named, the last one stays in ErrorLogName and receives them.
void TTarvekForm::ReadOptions(bool& DoC, bool& DoS, bool& DoA) {
    const TBatchCommandLine line = ReadCommandLine(Params);
    for (const std::string& log : line.Logs) OpenErrorLog(log);
    OutputFileName = line.Output;
    for (const std::string& invalid : line.Invalid) ReportError(ErrorLogName, invalid, 0, 0);
    DoC = line.FoldConstants;
    DoS = line.RemoveSame;
    DoA = line.OptimizeAsm;
}

namespace {

// Shows each stage on its page as it comes; a batch run shows nothing and
// lets the source go as soon as it is scanned.
class TShowStages : public TCompileObserver {
public:
    TShowStages(TTarvekForm& form, bool show) : Form(form), Show(show) {}
    void Lexemes(const TCompilation&) override {
        // A batch run never shows the source again: the lexemes keep its places.
        if (!Show) Form.ListIdents.Clear();
    }
    void Triads(TStage stage, const TTriadList& triads) override {
        // The page number is the stage's distance from TStage::Triads: that stage gives 0, the
        // next one 1.
        if (Show) Form.ShowTriads(static_cast<int>(stage) - static_cast<int>(TStage::Triads), triads);
    }

private:
    TTarvekForm& Form;
    const bool Show;
};

}  // namespace

// Compiles the text in ListIdents, loading it from InputFile first unless the user is typing. With
// ShowStages the result is kept for the pages; without it the program goes straight to OutputFile.
// Errors come back as a TCompileResult, except a constant that is too large, which throws.
TCompileResult TTarvekForm::CompileSource(const std::string& InputFile,
                                          const std::string& OutputFile,
                                          const std::string& ErrorLogFile, const TSymbol*& Root,
                                          bool ShowStages, bool DeleteConstTriads,
                                          bool DeleteSameTriads, bool FoldConsts, bool RemoveSame,
                                          bool OptimizeAsm) {
    // Cleared together with Compiled, since Root points to the tree of a compilation; a failed
    // read then leaves both null.
    Root = nullptr;
    Compiled.reset();

    // While typing, the edited text is itself the source, and loading the file would overwrite it.
    if (!Typed) {
        try {
            ListIdents.LoadFromFile(InputFile);
        } catch (const std::exception&) {
            Messages.Show(ui::TMessageKind::Error, msg::FileReadError(InterfaceLanguage()));
            return crFileError;
        }
        SourceEdited = false;
    }

    TCompileOptions options;
    options.FoldConstants = FoldConsts;
    options.DeleteConstTriads = DeleteConstTriads;
    options.RemoveSame = RemoveSame;
    options.DeleteSameTriads = DeleteSameTriads;
    options.OptimizeAsm = OptimizeAsm;
    // The window keeps the program to show it; a batch run's program goes
    // straight to the file, and its lexemes and tree go before it is made.
    options.KeepFrontEnd = ShowStages;
    // The run page runs each triad list, and the pages are linked.
    options.KeepTriadStages = ShowStages;
    options.KeepLinks = ShowStages && LinkPages;
    // A fault is the window's, never a batch run's.
    if (ShowStages) Fault.Apply(options);
    if (!ShowStages) {
        options.Program = TProgramTarget::File;
        options.ProgramFile = OutputFile;
        // With nowhere to write the program, the compilation stops once the places are set; errors
        // up to there are still found.
        if (OutputFile.empty()) options.StopAfter = TStage::Places;
    }
    TShowStages show(*this, ShowStages);
    Compiled = Compile(ListIdents.Lines, options, &show);
    const TCompilation& c = *Compiled;
    // A plain pointer taken from Compiled, to be used only until Compiled is next reset.
    Root = c.Root;
    if (ShowStages) {
        const TSourceSpan error = ErrorSpan(c, ListIdents.Lines);
        ListIdents.MarkError(error.Start, error.Length, ErrorReason(c, InterfaceLanguage()));
    }

    const TCompileError& e = c.Error;
    // The log is Russian; the window speaks the interface language.
    const std::string message = ErrorLogFile.empty() ? CompileErrorText(c, InterfaceLanguage()) : e.Message;
    switch (c.Status) {
    case TCompileStatus::ConstantTooLarge:
        // Leaves to the caller, as the conversion's own failure; the window
        // first tells it in the status line and selects the constant.
        if (ShowStages && Typed) SetStatus(LoadStatus());
        else if (ShowStages) ShowConstantTooLarge(HasLoaded ? LoadStatus() : message, e.Start, e.Length);
        // Compiled is already set at this point, so the caller that catches this can still look at
        // the failed compilation.
        throw rtl::EConvertError(message);
    case TCompileStatus::LexicalError:
        ReportError(ErrorLogFile, message, e.Lexem->Offset(), e.Lexem->Pos());
        return crLexError;
    case TCompileStatus::SyntaxError:
        // A length of 0 selects nothing and only puts the caret at the lexeme.
        ReportError(ErrorLogFile, message, e.Lexem->Offset(), 0);
        return crSyntaxError;
    case TCompileStatus::SemanticError:
        ReportError(ErrorLogFile, message, e.Lexem->Offset(), 0);
        return crSemanticError;
    case TCompileStatus::ProgramNotSaved:
        return crFileError;
    case TCompileStatus::Done:
        break;
    }
    if (!ShowStages) return crDone;
    // The commands view keeps the program; the compilation lets it go.
    const rtl::TStringList program = std::move(Compiled->Program);
    // Each load adds its program to the view; while the user types, a
    // program replaces the one the typing before made.
    if (Typed && LastProgramTyped) {
        rtl::TStringList kept;
        for (int i = 0; i < LastProgramLine; ++i) kept.Add(ListAsm.Lines[i]);
        ListAsm.SetLines(std::move(kept));
    }
    LastProgramTyped = Typed;
    // Must be taken before AddLines: the count of the old lines is the index of the first new one.
    LastProgramLine = ListAsm.Lines.Count();
    ListAsm.AddLines(program);
    if (OutputFile.empty()) return crDone;
    try {
        program.SaveToFile(OutputFile);
    } catch (const rtl::EFileError&) {
        // The program is already in the commands view when saving fails; only the file is missing.
        return crFileError;
    }
    return crDone;
}
