#include "FormTarvek.h"

#include <optional>

#include "Cp1251.h"
#include "FncTree.h"
#include "LexAuto.h"
#include "Messages.h"
#include "OutputProgram.h"
#include "ScanParse.h"
#include "SysUtils.h"
#include "TrdAsm.h"
#include "TrdMake.h"
#include "TrdOpt.h"

namespace {

std::string W(const char* utf8) { return rtl::Utf8ToCp1251(utf8); }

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

TTarvekForm::TTarvekForm(std::vector<std::string> params, ui::TMessageService& messages,
                         ui::TOpenDialogService* openDialog)
    : ui::TStagesForm(messages, openDialog, TarvekLayout()), Params(std::move(params)) {
    CheckAsm.Caption = W("Оптимизировать команды ассемблера");
    CheckAsm.Checked = true;
    Add(CheckAsm, "CheckAsm", &GroupText, {8, 80, 233, 17});
    AddFileControl(CheckAsm);
    SheetAsm.Caption = W("Команды");
    Add(SheetAsm, "SheetAsm", &PageControl1, {});
    PageControl1.AddPage(SheetAsm);
    Add(ListAsm, "ListAsm", &SheetAsm, {}).Align = ui::TAlign::Client;
    OnClose = [this] { Close(); };
}

void TTarvekForm::BtnExitClick() { Close(); }

void TTarvekForm::BtnLoadClick() {
    ResetLexGrid();
    TreeSynt.Clear();
    const bool deleteConst = CheckDel_C.Checked;
    const bool deleteSame = CheckDelSame.Checked;
    const bool optimizeAsm = CheckAsm.Checked;
    TSymbol* Root = nullptr;
    const TCompileResult r = CompileSource(EditFile.Text, "", "", Root, true, deleteConst,
                                           deleteSame, true, true, optimizeAsm);
    if (r > crLexError) FillLexGrid(*LexList);
    if (r > crSyntaxError && Root) ShowSyntaxTree(*Root);
    if (r > crSemanticError) {
        Messages.Show(ui::TMessageKind::Information, msg::Success());
        PageControl1.SetActivePageIndex(4);
    }
}

TTarvekForm::~TTarvekForm() {
    if (LexList) Close();
}

void TTarvekForm::FormCreate() {
    OutputFileName.clear();
    ErrorLogName.clear();
    InitIdentTable();
    LexList = std::make_unique<TLexList>();
    SymbStack = std::make_unique<TSymbStack>();
    TriadList = std::make_unique<TTriadList>();

    // Batch start: compile the file named by the first parameter unattended.
    if (Params.size() < 2) return;
    BatchRun = true;
    InputFileName = Params[1];
    bool DoC, DoS, DoA;
    ReadOptions(DoC, DoS, DoA);
    TSymbol* Root = nullptr;
    BatchResult = CompileSource(InputFileName, OutputFileName, ErrorLogName, Root, false, DoC, DoS,
                                DoC, DoS, DoA);
    if (BatchResult != crFileError) Close();
}

void TTarvekForm::FormClose() {
    TriadList.reset();
    SymbStack.reset();
    LexList.reset();
    FreeIdentTable();
    Terminated = true;
    Changed();
}

void TTarvekForm::Close() {
    if (Closed) return;
    Closed = true;
    FormClose();
}

void TTarvekForm::ReportError(const std::string& ErrorLogFile, const std::string& Message,
                              int SelStart, int SelLength) {
    if (!ErrorLogFile.empty()) {
        try {
            rtl::AppendLine(ErrorLogFile, Message);
        } catch (const std::exception&) {
            Messages.Show(ui::TMessageKind::Error,
                          rtl::Format(msg::LogWriteError(), {ErrorLogFile, Message}));
        }
        return;
    }
    ListIdents.Select(SelStart, SelLength);
    Messages.Show(ui::TMessageKind::Warning, Message);
    ListIdents.SetFocus();
}

void TTarvekForm::OpenErrorLog(const std::string& name) {
    ErrorLogName = name;
    ReportError(ErrorLogName, rtl::Format("--- %s ---", {rtl::DateTimeText()}), 0, 0);
    std::string commandLine = Params.empty() ? "" : Params[0];
    for (size_t i = 1; i < Params.size(); ++i) commandLine += " " + Params[i];
    ReportError(ErrorLogName, commandLine, 0, 0);
}

void TTarvekForm::ReadOptions(bool& DoC, bool& DoS, bool& DoA) {
    DoC = DoS = DoA = true;
    std::vector<std::string> invalid;
    for (size_t i = 2; i < Params.size(); ++i) {
        const std::string& p = Params[i];
        const std::string bad = rtl::Format(msg::BadParameter(), {static_cast<int>(i), p});
        if (p.size() < 3 || p[0] != '-') {
            invalid.push_back(bad);
            continue;
        }
        const bool on = p[2] == '1';
        switch (p[1]) {
        case 'A': case 'a': DoA = on; break;
        case 'C': case 'c': DoC = on; break;
        case 'S': case 's': DoS = on; break;
        case 'E': case 'e': OpenErrorLog(p.substr(2)); break;
        case 'O': case 'o': OutputFileName = p.substr(2); break;
        default: invalid.push_back(bad); break;
        }
    }
    if (OutputFileName.empty()) OutputFileName = rtl::ChangeFileExt(InputFileName, ".asm");
    if (ErrorLogName.empty()) OpenErrorLog(rtl::ChangeFileExt(InputFileName, ".err"));
    for (const std::string& message : invalid) ReportError(ErrorLogName, message, 0, 0);
}

TCompileResult TTarvekForm::CompileSource(const std::string& InputFile,
                                          const std::string& OutputFile,
                                          const std::string& ErrorLogFile, TSymbol*& Root,
                                          bool ShowStages, bool DeleteConstTriads,
                                          bool DeleteSameTriads, bool FoldConsts, bool RemoveSame,
                                          bool OptimizeAsm) {
    Root = nullptr;
    LexList->Clear();
    SymbStack->Clear();
    TriadList->Clear();

    try {
        ListIdents.LoadFromFile(InputFile);
    } catch (const std::exception&) {
        Messages.Show(ui::TMessageKind::Error, msg::FileReadError());
        return crFileError;
    }

    // The parser follows the scanner on a second thread. A constant above
    // 2147483647 throws here and leaves to the caller.
    const TScanParse scanned = ScanAndParse(
        ListIdents.Lines, *LexList, *SymbStack,
        [](const rtl::TStringList& lines, TLexList& list, std::optional<TLexem>& marker) {
            return ScanSource(lines, list, marker);
        },
        TLexem::CreateMarker(msg::EndMarker(), static_cast<int>(ListIdents.TextLength()),
                             ListIdents.Lines.Count() - 1, 0));
    if (const int line = scanned.ErrorLine; line != 0) {
        const TLexem& marker = LexList->GetLexem(0);
        ReportError(ErrorLogFile, rtl::Format(msg::BadLexeme(), {LexemText(marker), line}),
                    marker.Offset, marker.Pos);
        return crLexError;
    }
    // A batch run never shows the source again: the lexemes keep its places.
    if (!ShowStages) ListIdents.Clear();

    Root = scanned.Root;
    if (Root->SymbKind() == skTerminal) {
        const TLexem& at = *Root->Lexem();
        ReportError(ErrorLogFile, rtl::Format(msg::SyntaxError(), {at.Line + 1, at.Pos}), at.Offset, 0);
        delete Root;
        Root = nullptr;
        return crSyntaxError;
    }

    if (const TLexem* at = BuildTriads(Root, *TriadList)) {
        ReportError(ErrorLogFile, rtl::Format(msg::SemanticError(), {at->Line + 1, at->Pos}),
                    at->Offset, 0);
        return crSemanticError;
    }
    if (!ShowStages) {
        // Nothing will show the source, the lexemes or the tree: their
        // memory goes back before the output program is made.
        Root = nullptr;
        SymbStack->Clear();
        LexList->Clear();
    }

    TCompileResult result = crDone;
    OptimiseAndGenerate(result, OutputFile, ShowStages, DeleteConstTriads, DeleteSameTriads,
                        FoldConsts, RemoveSame, OptimizeAsm);
    return result;
}

void TTarvekForm::OptimiseAndGenerate(TCompileResult& result, const std::string& OutputFile,
                                      bool ShowStages, bool DeleteConstTriads,
                                      bool DeleteSameTriads, bool FoldConsts, bool RemoveSame,
                                      bool OptimizeAsm) {
    TTriadList& triads = *TriadList;
    auto show = [&](ui::TTextView& view) {
        if (!ShowStages) return;
        rtl::TStringList lines;
        triads.PrintTriads(lines);
        view.SetLines(std::move(lines));
    };

    show(ListTriadAll);
    if (FoldConsts) {
        FoldConstants(triads);
        if (DeleteConstTriads) triads.DeleteTriadsOfKind(tdConst);
    }
    show(ListTriadConst);
    if (RemoveSame) {
        RemoveSameTriads(triads);
        if (DeleteSameTriads) triads.DeleteTriadsOfKind(tdSame);
    }
    show(ListTriadSame);
    const int temps = AllocateTemps(triads);

    // The window keeps the program to show it; a batch run's program goes
    // straight to the file.
    rtl::TStringList program;
    if (ShowStages) {
        program = OutputProgram(triads, temps, OptimizeAsm);
        ListAsm.AddLines(program);
    }
    if (OutputFile.empty()) return;
    try {
        if (ShowStages)
            program.SaveToFile(OutputFile);
        else
            SaveOutputProgram(triads, temps, OptimizeAsm, OutputFile);
    } catch (const std::exception&) {
        result = crFileError;
        // Nothing else would tell the user of a batch run why no program came.
        if (BatchRun) Messages.Show(ui::TMessageKind::Error, rtl::Format(msg::SaveError(), {OutputFile}));
    }
}
