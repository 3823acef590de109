#include "StagesForm.h"

#include <climits>
#include <cstdint>
#include <stdexcept>

#include "common/EnteredValue.h"
#include "common/ExplorerTexts.h"
#include "Cp1251.h"
#include "Texts.h"

namespace ui {

TStagesForm::TStagesForm(TMessageService& messages, TOpenDialogService* openDialog,
                         const TStagesLayout& layout)
    : TForm(messages, openDialog) {
    Name = layout.Name;
    Caption = layout.Caption;
    Bounds = layout.Window;

    Add(PageControl1, "PageControl1", this, layout.PageControl, akAll);
    struct {
        TTabSheet& Sheet;
        const char* Name;
        TText Caption;
    } sheets[] = {{SheetFile, "SheetFile", TText::WindowPageSource},
                  {SheetLexems, "SheetLexems", TText::WindowPageLexemes},
                  {SheetSynt, "SheetSynt", TText::WindowPageTree},
                  {SheetTriad, "SheetTriad", TText::WindowPageTriads}};
    for (auto& s : sheets) {
        s.Sheet.Caption = UiText(s.Caption);
        Add(s.Sheet, s.Name, &PageControl1, {});
        PageControl1.AddPage(s.Sheet);
    }

    GroupText.Caption = UiText(TText::WindowSourceGroup);
    Add(GroupText, "GroupText", &SheetFile, layout.GroupText, akAll);
    EditFile.Text = layout.FileName;
    EditFile.Hint = UiText(TText::WindowFileNameHint);
    EditFile.OnChange = [this] { EditFileChange(); };
    // Enter in the file name loads it, as the button does.
    EditFile.OnEnter = [this] {
        if (BtnLoad.Enabled) BtnLoad.Click();
    };
    Add(EditFile, "EditFile", &GroupText, layout.EditFile, akLeft | akTop | akRight);
    BtnFile.Caption = UiText(TText::WindowChooseFile);
    BtnFile.Hint = UiText(TText::WindowChooseFileHint);
    BtnFile.OnClick = [this] { BtnFileClick(); };
    Add(BtnFile, "BtnFile", &GroupText, layout.BtnFile, akTop | akRight);
    BtnLoad.Caption = UiText(TText::WindowLoadFile);
    BtnLoad.Hint = UiText(TText::WindowLoadFileHint);
    BtnLoad.OnClick = [this] {
        LoadedFile = EditFile.Text;
        Changed();
        BtnLoadClick();
    };
    Add(BtnLoad, "BtnLoad", &GroupText, layout.BtnLoad, akTop | akRight);
    ListIdents.Hint = UiText(TText::WindowSourceHint);
    ListIdents.ScrollBars = TScrollBars::Both;
    Add(ListIdents, "ListIdents", &GroupText, layout.ListIdents, akAll);
    for (TControl* c : {static_cast<TControl*>(&EditFile), static_cast<TControl*>(&BtnFile),
                        static_cast<TControl*>(&BtnLoad), static_cast<TControl*>(&ListIdents)}) {
        c->ShowHint = true;
        c->TabOrder = NextTabOrder++;
    }
    CheckDel_C.Caption = UiText(TText::WindowDeleteC);
    CheckDel_C.Checked = layout.Ticked;
    Add(CheckDel_C, "CheckDel_C", &GroupText, {8, 40, 137, 17});
    AddFileControl(CheckDel_C);
    CheckDelSame.Caption = UiText(TText::WindowDeleteSame);
    CheckDelSame.Checked = layout.Ticked;
    Add(CheckDelSame, "CheckDelSame", &GroupText, {8, 60, 145, 17});
    AddFileControl(CheckDelSame);

    Add(GridLex, "GridLex", &SheetLexems, {}).Align = TAlign::Client;
    GridLex.SetColCount(3);
    GridLex.SetRowCount(2);
    GridLex.ColWidths = {54, 194, 263};

    Add(TreeSynt, "TreeSynt", &SheetSynt, {}).Align = TAlign::Client;

    GroupTriadAll.Caption = UiText(TText::WindowTriadsAll);
    Add(GroupTriadAll, "GroupTriadAll", &SheetTriad, {0, 0, 169, 0}).Align = TAlign::Left;
    Add(ListTriadAll, "ListTriadAll", &GroupTriadAll, {}).Align = TAlign::Client;
    Add(Splitter1, "Splitter1", &SheetTriad, {169, 0, 3, 0}).Align = TAlign::Left;
    GroupTriadConst.Caption = UiText(TText::WindowTriadsFold);
    Add(GroupTriadConst, "GroupTriadConst", &SheetTriad, {}).Align = TAlign::Client;
    Add(ListTriadConst, "ListTriadConst", &GroupTriadConst, {}).Align = TAlign::Client;
    Add(Splitter2, "Splitter2", &SheetTriad, {0, 0, 3, 0}).Align = TAlign::Right;
    GroupTriadSame.Caption = UiText(TText::WindowTriadsSame);
    Add(GroupTriadSame, "GroupTriadSame", &SheetTriad, {0, 0, 177, 0}).Align = TAlign::Right;
    Add(ListTriadSame, "ListTriadSame", &GroupTriadSame, {}).Align = TAlign::Client;
    for (TTextView* v : {&ListTriadAll, &ListTriadConst, &ListTriadSame}) v->ScrollBars = layout.TriadScrollBars;

    Add(LabelTriads, "LabelTriads", &SheetTriad, {0, 0, 0, 30}).Align = TAlign::Bottom;

    BtnExit.Caption = UiText(TText::WindowExit);
    BtnExit.OnClick = [this] { BtnExitClick(); };
    Add(BtnExit, "BtnExit", this, layout.BtnExit, akLeft | akBottom);
    const int statusLeft = layout.BtnExit.Left + layout.BtnExit.Width + 10;
    Add(StatusLine, "StatusLine", this,
        {statusLeft, layout.BtnExit.Top + 5, layout.Window.Width - statusLeft - 18, 17},
        akLeft | akRight | akBottom);

    // A file dropped on the window is loaded as if chosen and loaded.
    OnDropFile = [this](const std::string& fileName) {
        EditFile.SetText(fileName);
        BtnLoad.Click();
    };

    FileOpenDlg.DefaultExt = "txt";
    FileOpenDlg.Filter = "Text files (*.txt)|*.txt|All files (*.*)|*.*";
}

void TStagesForm::ShowStale(bool stale, const std::string& legend) {
    LabelTriads.Caption = stale ? StaleNotice() + (legend.empty() ? "" : " " + legend) : legend;
    LabelTriads.Changed();
    StaleChanged(stale);
}

std::optional<int32_t> TStagesForm::EnteredValue(const std::string& name, const std::string& text) {
    const std::optional<int32_t> value = ::EnteredValue(text);
    if (!value) Messages.Show(TMessageKind::Warning, EnteredValueError(name));
    return value;
}

void TStagesForm::AddTracePages(int rulesWidth) {
    SheetTrace.Caption = UiText(TText::WindowPageTrace);
    Add(SheetTrace, "SheetTrace", &PageControl1, {});
    PageControl1.AddPage(SheetTrace);
    GroupScanTrace.Caption = UiText(TText::WindowTraceScan);
    Add(GroupScanTrace, "GroupScanTrace", &SheetTrace, {0, 0, 150, 0}).Align = TAlign::Left;
    Add(ListScanTrace, "ListScanTrace", &GroupScanTrace, {}).Align = TAlign::Client;
    Add(Splitter3, "Splitter3", &SheetTrace, {150, 0, 3, 0}).Align = TAlign::Left;
    GroupParseTrace.Caption = UiText(TText::WindowTraceParse);
    Add(GroupParseTrace, "GroupParseTrace", &SheetTrace, {}).Align = TAlign::Client;
    Add(ListParseTrace, "ListParseTrace", &GroupParseTrace, {}).Align = TAlign::Client;
    Add(Splitter4, "Splitter4", &SheetTrace, {0, 0, 3, 0}).Align = TAlign::Right;
    GroupTriadBuild.Caption = UiText(TText::WindowTraceBuild);
    Add(GroupTriadBuild, "GroupTriadBuild", &SheetTrace, {0, 0, 150, 0}).Align = TAlign::Right;
    Add(ListTriadBuild, "ListTriadBuild", &GroupTriadBuild, {}).Align = TAlign::Client;
    // Listings, drawn a line at a time however long (both scroll bars as needed).
    for (TTextView* v : {&ListScanTrace, &ListParseTrace, &ListTriadBuild}) v->ScrollBars = TScrollBars::Vertical;
    // Columns of varying width read better a wider stop apart.
    ListParseTrace.TabStop = 8;

    SheetGrammar.Caption = UiText(TText::WindowPageGrammar);
    Add(SheetGrammar, "SheetGrammar", &PageControl1, {});
    PageControl1.AddPage(SheetGrammar);
    // The rules keep the width of their table; the matrix takes the rest.
    GroupRules.Caption = UiText(TText::WindowGrammarRules);
    Add(GroupRules, "GroupRules", &SheetGrammar, {0, 0, rulesWidth > 200 ? rulesWidth : 200, 0}).Align = TAlign::Left;
    Add(GridRules, "GridRules", &GroupRules, {}).Align = TAlign::Client;
    GroupMatrix.Caption = UiText(TText::WindowGrammarMatrix);
    Add(GroupMatrix, "GroupMatrix", &SheetGrammar, {}).Align = TAlign::Client;
    Add(GridMatrix, "GridMatrix", &GroupMatrix, {}).Align = TAlign::Client;
    GridMatrix.FixedCols = 1;
}

void TStagesForm::AddFileControl(TControl& control) { control.TabOrder = NextTabOrder++; }

void TStagesForm::EditFileChange() { BtnLoad.SetEnabled(!EditFile.Text.empty()); }

void TStagesForm::BtnFileClick() {
    if (!OpenDialog) return;
    std::optional<std::string> chosen = OpenDialog->Execute(FileOpenDlg);
    if (!chosen) return;
    EditFile.SetText(*chosen);
    BtnLoad.SetEnabled(!EditFile.Text.empty());
}

void TStagesForm::ResetLexGrid() {
    GridLex.SetRowCount(2);
    const std::vector<std::string> header = LexemeTableHeader();
    for (int col = 0; col < 3; ++col) GridLex.SetCell(col, 0, header[static_cast<size_t>(col)]);
    for (int col = 0; col < 3; ++col) GridLex.SetCell(col, 1, "");
    GridLex.Changed();
}

}  // namespace ui
