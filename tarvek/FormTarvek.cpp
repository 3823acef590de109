#include "FormTarvek.h"

#include "Cp1251.h"
#include "FncTree.h"
#include "LexAuto.h"
#include "Messages.h"
#include "OutputProgram.h"
#include "SysUtils.h"
#include "TrdAsm.h"
#include "TrdMake.h"
#include "TrdOpt.h"

namespace {
std::string W(const char* utf8) { return rtl::Utf8ToCp1251(utf8); }
}  // namespace

TTarvekForm::TTarvekForm(std::vector<std::string> params, ui::TMessageService& messages,
                         ui::TOpenDialogService* openDialog)
    : ui::TForm(messages, openDialog), Params(std::move(params)) {
    CreateControls();
}

void TTarvekForm::CreateControls() {
    using namespace ui;
    Name = "TarvekForm";
    Caption = "Tarvek";
    Bounds = {199, 108, 591, 437};

    Add(PageControl1, "PageControl1", this, {0, 0, 582, 377}, akAll);
    struct {
        TTabSheet& Sheet;
        const char* Name;
        const char* Caption;
    } sheets[] = {{SheetFile, "SheetFile", "Исходный файл"},
                  {SheetLexems, "SheetLexems", "Таблица лексем"},
                  {SheetSynt, "SheetSynt", "Синтаксис"},
                  {SheetTriad, "SheetTriad", "Триады"},
                  {SheetAsm, "SheetAsm", "Команды"}};
    for (auto& s : sheets) {
        s.Sheet.Caption = W(s.Caption);
        Add(s.Sheet, s.Name, &PageControl1, {});
        PageControl1.AddPage(s.Sheet);
    }

    GroupText.Caption = W("Исходные данные");
    Add(GroupText, "GroupText", &SheetFile, {8, 8, 561, 337}, akAll);
    EditFile.Text = "Tarvek1.txt";
    EditFile.Hint = W("Строка для ввода имени загружаемого файла");
    EditFile.OnChange = [this] { EditFileChange(); };
    Add(EditFile, "EditFile", &GroupText, {26, 16, 431, 21}, akLeft | akTop | akRight);
    BtnFile.Caption = W("&Выбрать файл");
    BtnFile.Hint = W("Выбор загружаемого файла");
    BtnFile.OnClick = [this] { BtnFileClick(); };
    Add(BtnFile, "BtnFile", &GroupText, {448, 14, 105, 25}, akTop | akRight);
    BtnLoad.Caption = W("&Загрузить файл");
    BtnLoad.Hint = W("Загрузка выбранного файла в хэш-таблицы");
    BtnLoad.OnClick = [this] { BtnLoadClick(); };
    Add(BtnLoad, "BtnLoad", &GroupText, {448, 44, 105, 25}, akTop | akRight);
    ListIdents.Hint = W("Перечень всех идентификаторов, загруженных из файла");
    ListIdents.ScrollBars = TScrollBars::Both;
    Add(ListIdents, "ListIdents", &GroupText, {4, 104, 551, 228}, akAll);
    for (TControl* c : std::initializer_list<TControl*>{&EditFile, &BtnFile, &BtnLoad, &ListIdents})
        c->ShowHint = true;
    CheckDel_C.Caption = W("Удалять триады \"C\"");
    CheckDel_C.Checked = true;
    Add(CheckDel_C, "CheckDel_C", &GroupText, {8, 40, 137, 17});
    CheckDelSame.Caption = W("Удалять триады \"Same\"");
    CheckDelSame.Checked = true;
    Add(CheckDelSame, "CheckDelSame", &GroupText, {8, 60, 145, 17});
    CheckAsm.Caption = W("Оптимизировать команды ассемблера");
    CheckAsm.Checked = true;
    Add(CheckAsm, "CheckAsm", &GroupText, {8, 80, 233, 17});
    int order = 0;
    for (TControl* c : std::initializer_list<TControl*>{&EditFile, &BtnFile, &BtnLoad, &ListIdents,
                                                        &CheckDel_C, &CheckDelSame, &CheckAsm})
        c->TabOrder = order++;

    Add(GridLex, "GridLex", &SheetLexems, {}).Align = TAlign::Client;
    GridLex.SetColCount(3);
    GridLex.SetRowCount(2);
    GridLex.ColWidths = {54, 194, 263};

    Add(TreeSynt, "TreeSynt", &SheetSynt, {}).Align = TAlign::Client;

    GroupTriadAll.Caption = W("Общий список");
    Add(GroupTriadAll, "GroupTriadAll", &SheetTriad, {0, 0, 169, 0}).Align = TAlign::Left;
    Add(ListTriadAll, "ListTriadAll", &GroupTriadAll, {}).Align = TAlign::Client;
    Add(Splitter1, "Splitter1", &SheetTriad, {169, 0, 3, 0}).Align = TAlign::Left;
    GroupTriadConst.Caption = W("После свёртки");
    Add(GroupTriadConst, "GroupTriadConst", &SheetTriad, {}).Align = TAlign::Client;
    Add(ListTriadConst, "ListTriadConst", &GroupTriadConst, {}).Align = TAlign::Client;
    Add(Splitter2, "Splitter2", &SheetTriad, {0, 0, 3, 0}).Align = TAlign::Right;
    GroupTriadSame.Caption = W("Без лишних операций");
    Add(GroupTriadSame, "GroupTriadSame", &SheetTriad, {0, 0, 177, 0}).Align = TAlign::Right;
    Add(ListTriadSame, "ListTriadSame", &GroupTriadSame, {}).Align = TAlign::Client;

    Add(ListAsm, "ListAsm", &SheetAsm, {}).Align = TAlign::Client;

    BtnExit.Caption = W("&Завершить работу с программой");
    BtnExit.OnClick = [this] { BtnExitClick(); };
    Add(BtnExit, "BtnExit", this, {8, 382, 265, 25}, akLeft | akBottom);

    OnClose = [this] { Close(); };
    FileOpenDlg.DefaultExt = "txt";
    FileOpenDlg.Filter = "Text files (*.txt)|*.txt|All files (*.*)|*.*";
}

void TTarvekForm::EditFileChange() { BtnLoad.SetEnabled(!EditFile.Text.empty()); }

void TTarvekForm::BtnFileClick() {
    if (!OpenDialog) return;
    std::optional<std::string> chosen = OpenDialog->Execute(FileOpenDlg);
    if (!chosen) return;
    EditFile.SetText(*chosen);
    BtnLoad.SetEnabled(!EditFile.Text.empty());
}

void TTarvekForm::BtnExitClick() { Close(); }

void TTarvekForm::ResetLexGrid() {
    GridLex.SetRowCount(2);
    GridLex.SetCell(0, 0, W("№ п/п"));
    GridLex.SetCell(1, 0, W("Лексема"));
    GridLex.SetCell(2, 0, W("Значение"));
    for (int col = 0; col < 3; ++col) GridLex.SetCell(col, 1, "");
    GridLex.Changed();
}

void TTarvekForm::FillSyntaxTree(int node, const TSymbol& symbol) {
    // Each symbol's children go under its node in order; nonterminal
    // children wait on a stack for their own turn.
    std::vector<std::pair<int, const TSymbol*>> stack{{node, &symbol}};
    while (!stack.empty()) {
        auto [parent, s] = stack.back();
        stack.pop_back();
        for (int i = 0; i < s->ChildCount(); ++i) {
            const TSymbol& child = *s->Child(i);
            const int added = TreeSynt.AddChild(parent, SymbolText(child));
            if (child.SymbKind == skNonterminal) stack.push_back({added, &child});
        }
    }
}

void TTarvekForm::BtnLoadClick() {
    ResetLexGrid();
    TreeSynt.Clear();
    const bool deleteConst = CheckDel_C.Checked;
    const bool deleteSame = CheckDelSame.Checked;
    const bool optimizeAsm = CheckAsm.Checked;
    TSymbol* Root = nullptr;
    const TCompileResult r = CompileSource(EditFile.Text, "", "", Root, true, deleteConst,
                                           deleteSame, true, true, optimizeAsm);
    if (r > crLexError) {
        const int count = LexList->Count();
        GridLex.SetRowCount(count + 1);
        auto& numbers = GridLex.Column(0);
        auto& kinds = GridLex.Column(1);
        auto& texts = GridLex.Column(2);
        for (int i = 0; i < count; ++i) {
            const TLexem& lexem = LexList->GetLexem(i);
            numbers[i + 1] = rtl::IntToStr(i + 1);
            kinds[i + 1] = LexKindName(lexem.Kind);
            texts[i + 1] = LexemText(lexem);
        }
        GridLex.Changed();
    }
    if (r > crSyntaxError && Root) {
        const int top = TreeSynt.AddTopLevel(SymbolText(*Root));
        FillSyntaxTree(top, *Root);
        TreeSynt.FullExpand(top);
        TreeSynt.Select(top);
    }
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

    // A constant above 2147483647 throws here and leaves to the caller.
    if (int line = ScanSource(ListIdents.Lines, *LexList); line != 0) {
        const TLexem& marker = LexList->GetLexem(0);
        ReportError(ErrorLogFile, rtl::Format(msg::BadLexeme(), {LexemText(marker), line}),
                    marker.Offset, marker.Pos);
        return crLexError;
    }
    LexList->Add(TLexem::CreateMarker(msg::EndMarker(), static_cast<int>(ListIdents.TextLength()),
                                      ListIdents.Lines.Count() - 1, 0));

    Root = ParseLexemes(*LexList, *SymbStack);
    if (Root->SymbKind == skTerminal) {
        const TLexem& at = *Root->Lexem;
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

    const rtl::TStringList program = OutputProgram(triads, temps, OptimizeAsm);
    if (ShowStages) ListAsm.AddLines(program);
    if (OutputFile.empty()) return;
    try {
        program.SaveToFile(OutputFile);
    } catch (const std::exception&) {
        result = crFileError;
        // Nothing else would tell the user of a batch run why no program came.
        if (BatchRun) Messages.Show(ui::TMessageKind::Error, rtl::Format(msg::SaveError(), {OutputFile}));
    }
}
