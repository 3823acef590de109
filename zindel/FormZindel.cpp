#include "FormZindel.h"

#include "FncTree.h"
#include "LexAuto.h"
#include "Messages.h"
#include "SysUtils.h"
#include "TrdMake.h"
#include "TrdOpt.h"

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
    OnClose = [this] { Close(); };
}

TZindelForm::~TZindelForm() {
    if (LexList) Close();
}

void TZindelForm::FormCreate() {
    InitIdentTable();
    LexList = std::make_unique<TLexList>();
    SymbStack = std::make_unique<TSymbStack>();
    TriadList = std::make_unique<TTriadList>();
}

void TZindelForm::FormClose() {
    TriadList.reset();
    SymbStack.reset();
    LexList.reset();
    FreeIdentTable();
    Terminated = true;
    Changed();
}

void TZindelForm::Close() {
    if (Closed) return;
    Closed = true;
    FormClose();
}

void TZindelForm::PointAt(const TLexem& lexem) {
    ListIdents.Select(lexem.Offset, 0);
    ListIdents.SetFocus();
}

void TZindelForm::BtnLoadClick() {
    LexList->Clear();
    SymbStack->Clear();
    TriadList->Clear();
    ResetLexGrid();
    TreeSynt.Clear();

    try {
        ListIdents.LoadFromFile(EditFile.Text);
    } catch (const std::exception&) {
        Messages.Show(ui::TMessageKind::Error, msg::FileReadError());
        return;
    }

    // A constant above 2147483647 throws here and leaves the handler.
    if (const int n = ScanSource(ListIdents.Lines, *LexList); n != 0) {
        const TLexem& marker = LexList->GetLexem(0);
        Messages.Show(ui::TMessageKind::Warning, rtl::Format(msg::BadLexeme(), {LexemText(marker), n}));
        ListIdents.Select(marker.Offset, marker.Pos);
        ListIdents.SetFocus();
        return;
    }
    FillLexGrid(*LexList);
    LexList->Add(TLexem::CreateMarker(msg::EndMarker(), static_cast<int>(ListIdents.TextLength()),
                                      ListIdents.Lines.Count() - 1, 0));

    TSymbol* Root = ParseLexemes(*LexList, *SymbStack);
    if (Root->SymbKind() == skTerminal) {
        const TLexem& at = *Root->Lexem();
        Messages.Show(ui::TMessageKind::Warning, rtl::Format(msg::SyntaxError(), {at.Line + 1}));
        PointAt(at);
        delete Root;
        return;
    }
    ShowSyntaxTree(*Root);

    if (const TLexem* at = BuildTriads(Root, *TriadList)) {
        Messages.Show(ui::TMessageKind::Warning, rtl::Format(msg::SemanticError(), {at->Line + 1}));
        PointAt(*at);
        return;
    }

    auto show = [this](ui::TTextView& view) {
        rtl::TStringList lines;
        TriadList->PrintTriads(lines);
        view.SetLines(std::move(lines));
    };
    show(ListTriadAll);
    FoldConstants(*TriadList);
    if (CheckDel_C.Checked) TriadList->DeleteTriadsOfKind(tdConst);
    show(ListTriadConst);
    RemoveSameTriads(*TriadList);
    if (CheckDelSame.Checked) TriadList->DeleteTriadsOfKind(tdSame);
    show(ListTriadSame);
}
