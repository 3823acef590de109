/*
 * Builds the stages window and holds the handlers that compile nothing themselves. The constructor
 * makes the four common pages, the exit button, the status line and the step bar; the trace,
 * grammar, picture and side-by-side pages and the run page's extras come from separate Add
 * methods, which the program calls after it. Typing in the source restarts a timer whose tick,
 * like F9, goes through CompileNow and CompileShownText to the program's own BtnLoadClick, with
 * Typed set; the load button calls the same handler with Typed clear. Fixed texts are set by their
 * TText, while SetLanguage makes again the ones computed from data. The window title and the
 * status line are both built from a stored plain text plus the fault's mark.
 */
#include "StagesForm.h"

#include <climits>
#include <cstdint>
#include <stdexcept>

#include "common/EnteredValue.h"
#include "common/ExplorerTexts.h"
#include "common/SidePasses.h"
#include "Cp1251.h"
#include "Texts.h"
#include "SysUtils.h"

namespace ui {

TStagesForm::TStagesForm(TMessageService& messages, TOpenDialogService* openDialog,
                         const TStagesLayout& layout)
    : TForm(messages, openDialog) {
    Name = layout.Name;
    // BaseCaption keeps the plain title, from which ShowFaultMark makes the caption and to which
    // it returns when the mark is empty.
    Caption = BaseCaption = layout.Caption;
    Bounds = layout.Window;

    Add(PageControl1, "PageControl1", this, layout.PageControl, akAll);
    // The rows stand in page order, since AddPage is called as the loop meets them; pages added by
    // later calls follow these four.
    struct {
        TTabSheet& Sheet;
        const char* Name;
        TText Caption;
    } sheets[] = {{SheetFile, "SheetFile", TText::WindowPageSource},
                  {SheetLexems, "SheetLexems", TText::WindowPageLexemes},
                  {SheetSynt, "SheetSynt", TText::WindowPageTree},
                  {SheetTriad, "SheetTriad", TText::WindowPageTriads}};
    for (auto& s : sheets) {
        SetText(s.Sheet, s.Sheet.Caption, s.Caption);
        Add(s.Sheet, s.Name, &PageControl1, {});
        PageControl1.AddPage(s.Sheet);
    }

    SetText(GroupText, GroupText.Caption, TText::WindowSourceGroup);
    Add(GroupText, "GroupText", &SheetFile, layout.GroupText, akAll);
    EditFile.Text = layout.FileName;
    SetText(EditFile, EditFile.Hint, TText::WindowFileNameHint);
    EditFile.OnChange = [this] { EditFileChange(); };
    // Enter in the file name loads it, as the button does.
    EditFile.OnEnter = [this] {
        // EditFileChange disables the button while the name is empty, so Enter then does nothing.
        if (BtnLoad.Enabled) BtnLoad.Click();
    };
    Add(EditFile, "EditFile", &GroupText, layout.EditFile, akLeft | akTop | akRight);
    SetText(BtnFile, BtnFile.Caption, TText::WindowChooseFile);
    SetText(BtnFile, BtnFile.Hint, TText::WindowChooseFileHint);
    BtnFile.OnClick = [this] { BtnFileClick(); };
    Add(BtnFile, "BtnFile", &GroupText, layout.BtnFile, akTop | akRight);
    SetText(BtnLoad, BtnLoad.Caption, TText::WindowLoadFile);
    SetText(BtnLoad, BtnLoad.Hint, TText::WindowLoadFileHint);
    BtnLoad.OnClick = [this] {
        // LoadedFile is set before the handler runs. When BtnLoadClick leaves by an exception, as
        // it does on a constant too large, OnLoaded is not called, though LoadedFile already has
        // the new name.
        LoadedFile = EditFile.Text;
        Changed();
        BtnLoadClick();
        if (OnLoaded) OnLoaded();
    };
    Add(BtnLoad, "BtnLoad", &GroupText, layout.BtnLoad, akTop | akRight);
    // The language of the window, beside the load button: its caption
    // names it in both languages while Russian is on, so that a reader of
    // either finds it.
    SetText(BtnLanguage, BtnLanguage.Caption, TText::WindowLanguage);
    SetText(BtnLanguage, BtnLanguage.Hint, TText::WindowLanguageHint);
    // MenuTicked and OnChoose cast between a TLanguage and its place in this menu, so the order
    // here has to be that of the enumeration's values, counted from 0.
    for (TLanguage language : {TLanguage::Russian, TLanguage::English})
        BtnLanguage.MenuItems.push_back(rtl::Utf8ToCp1251(LanguageName(language)));
    BtnLanguage.MenuTicked = static_cast<int>(InterfaceLanguage());
    BtnLanguage.OnChoose = [this](int item) { SetLanguage(static_cast<TLanguage>(item)); };
    const int languageWidth = 125;  // both names and the menu's arrow
    // Placed from the load button leftwards: with BtnLoad.Left at 500 it starts at 500 - 125 - 8 =
    // 367 and ends at 492, leaving a gap of 8. Both are anchored to the right edge, so the gap
    // stays when the window is resized.
    Add(BtnLanguage, "BtnLanguage", &GroupText,
        {layout.BtnLoad.Left - languageWidth - 8, layout.BtnLoad.Top, languageWidth, layout.BtnLoad.Height},
        akTop | akRight);
    SetText(ListIdents, ListIdents.Hint, TText::WindowSourceHint);
    ListIdents.ReadOnly = false;
    // Starting the timer again at each edit makes the pause count from the last one, so a burst of
    // typing is compiled once, after it ends.
    ListIdents.OnEdit = [this] {
        SourceEdited = true;
        if (CompileAsTyped) TimerCompile.Start(TimerCompile.Interval);
    };
    TimerCompile.Interval = 400;
    TimerCompile.OnTimer = [this] { CompileNow(); };
    Shortcuts.push_back({"F9", [this] { CompileNow(); }});
    Shortcuts.push_back({"Ctrl+S", [this] { SaveSource(); }});
    ListIdents.ScrollBars = TScrollBars::Both;
    Add(ListIdents, "ListIdents", &GroupText, layout.ListIdents, akAll);
    // The tab order is that of this list, not of creation: 0 for the file name up to 4 for the
    // language button. AddFileControl goes on with the same counter, so the two check boxes below
    // get 5 and 6. The casts give the list one element type, which it needs to be looped over.
    for (TControl* c : {static_cast<TControl*>(&EditFile), static_cast<TControl*>(&BtnFile),
                        static_cast<TControl*>(&BtnLoad), static_cast<TControl*>(&ListIdents),
                        static_cast<TControl*>(&BtnLanguage)}) {
        c->ShowHint = true;
        c->TabOrder = NextTabOrder++;
    }
    SetText(CheckDel_C, CheckDel_C.Caption, TText::WindowDeleteC);
    CheckDel_C.Checked = layout.Ticked;
    Add(CheckDel_C, "CheckDel_C", &GroupText, {8, 40, 137, 17});
    AddFileControl(CheckDel_C);
    SetText(CheckDelSame, CheckDelSame.Caption, TText::WindowDeleteSame);
    CheckDelSame.Checked = layout.Ticked;
    Add(CheckDelSame, "CheckDelSame", &GroupText, {8, 60, 145, 17});
    AddFileControl(CheckDelSame);

    Add(GridLex, "GridLex", &SheetLexems, {}).Align = TAlign::Client;
    GridLex.SetColCount(3);
    // One heading row and one empty row, the same shape ResetLexGrid returns to. The heading texts
    // are not set here but in ResetLexGrid and SetLanguage.
    GridLex.SetRowCount(2);
    GridLex.ColWidths = {54, 194, 263};

    Add(TreeSynt, "TreeSynt", &SheetSynt, {}).Align = TAlign::Client;

    SetText(GroupTriadAll, GroupTriadAll.Caption, TText::WindowTriadsAll);
    Add(GroupTriadAll, "GroupTriadAll", &SheetTriad, {0, 0, 169, 0}).Align = TAlign::Left;
    Add(ListTriadAll, "ListTriadAll", &GroupTriadAll, {}).Align = TAlign::Client;
    // The splitter starts at 169, the width of the pane to its left. The middle pane is aligned to
    // the client area and takes what the two side panes and the splitters leave.
    Add(Splitter1, "Splitter1", &SheetTriad, {169, 0, 3, 0}).Align = TAlign::Left;
    SetText(GroupTriadConst, GroupTriadConst.Caption, TText::WindowTriadsFold);
    Add(GroupTriadConst, "GroupTriadConst", &SheetTriad, {}).Align = TAlign::Client;
    Add(ListTriadConst, "ListTriadConst", &GroupTriadConst, {}).Align = TAlign::Client;
    Add(Splitter2, "Splitter2", &SheetTriad, {0, 0, 3, 0}).Align = TAlign::Right;
    SetText(GroupTriadSame, GroupTriadSame.Caption, TText::WindowTriadsSame);
    Add(GroupTriadSame, "GroupTriadSame", &SheetTriad, {0, 0, 177, 0}).Align = TAlign::Right;
    Add(ListTriadSame, "ListTriadSame", &GroupTriadSame, {}).Align = TAlign::Client;
    for (TTextView* v : {&ListTriadAll, &ListTriadConst, &ListTriadSame}) v->ScrollBars = layout.TriadScrollBars;

    Add(LabelTriads, "LabelTriads", &SheetTriad, {0, 0, 0, 30}).Align = TAlign::Bottom;

    SetText(BtnExit, BtnExit.Caption, TText::WindowExit);
    BtnExit.OnClick = [this] { BtnExitClick(); };
    Add(BtnExit, "BtnExit", this, layout.BtnExit, akLeft | akBottom);
    // The status line fills the row beside the exit button. With the button at 8 and 75 wide it
    // starts at 93; in a window 640 wide it is then 640 - 93 - 18 = 529 wide.
    const int statusLeft = layout.BtnExit.Left + layout.BtnExit.Width + 10;
    StatusLine.OneLine = true;
    Add(StatusLine, "StatusLine", this,
        {statusLeft, layout.BtnExit.Top + 5, layout.Window.Width - statusLeft - 18, 17},
        akLeft | akRight | akBottom);

    AddStepBar(layout);

    // A file dropped on the window is loaded as if chosen and loaded.
    OnDropFile = [this](const std::string& fileName) {
        EditFile.SetText(fileName);
        BtnLoad.Click();
    };

    FileOpenDlg.DefaultExt = "txt";
    FileOpenDlg.Filter = "Text files (*.txt)|*.txt|All files (*.*)|*.*";
}

void TStagesForm::AddStepBar(const TStagesLayout& layout) {
    // The layout's own client area ends at Height - 27, and ClientHeight adds StepBarHeight below
    // it for this bar. For a height of 480 the group starts at 453 and is 128 high, ending at 581
    // of the 585 available. A taller bar therefore needs a larger StepBarHeight, not just more
    // controls here.
    const int top = layout.Window.Height - 27;
    SetText(GroupSteps, GroupSteps.Caption, TText::StepsGroup);
    Add(GroupSteps, "GroupSteps", this, {8, top, layout.Window.Width - 24, StepBarHeight - 4},
        akLeft | akRight | akBottom);
    struct {
        TButton& Button;
        const char* Name;
        const char* Caption;
        int Width;
    } buttons[] = {{BtnStepFirst, "BtnStepFirst", "|<", 28},       {BtnStepPhaseBack, "BtnStepPhaseBack", "<<", 28},
                   {BtnStepBack, "BtnStepBack", "<", 28},          {BtnStepPlay, "BtnStepPlay", "", 58},
                   {BtnStepForward, "BtnStepForward", ">", 28},    {BtnStepPhaseForward, "BtnStepPhaseForward", ">>", 28},
                   {BtnStepLast, "BtnStepLast", ">|", 28}};
    // The buttons run from left to right with gaps of 2. Their widths add up to 226, so left ends
    // at 6 + 226 + 14 = 246, which puts the step field at 250, the count at 318 and the speed
    // button at 404. Widening a button moves these along with it.
    int left = 6;
    for (auto& b : buttons) {
        b.Button.Caption = b.Caption;
        b.Button.ShowHint = true;
        Add(b.Button, b.Name, &GroupSteps, {left, 14, b.Width, 23});
        left += b.Width + 2;
    }
    EditStep.ShowHint = true;
    Add(EditStep, "EditStep", &GroupSteps, {left + 4, 15, 64, 21});
    Add(LabelStepCount, "LabelStepCount", &GroupSteps, {left + 72, 18, 84, 17});
    BtnStepSpeed.ShowHint = true;
    Add(BtnStepSpeed, "BtnStepSpeed", &GroupSteps, {left + 158, 14, 86, 23});
    TrackSteps.ShowHint = true;
    Add(TrackSteps, "TrackSteps", &GroupSteps, {6, 40, layout.Window.Width - 36, 20}, akLeft | akTop | akRight);
    LabelStep.OneLine = true;
    Add(LabelStep, "LabelStep", &GroupSteps, {8, 62, layout.Window.Width - 40, 17}, akLeft | akTop | akRight);
    LabelStepDetail.OneLine = true;
    Add(LabelStepDetail, "LabelStepDetail", &GroupSteps, {8, 79, layout.Window.Width - 40, 17},
        akLeft | akTop | akRight);
    BtnPredict.ShowHint = true;
    Add(BtnPredict, "BtnPredict", &GroupSteps, {6, 100, 200, 23});
    BtnAnswer.ShowHint = true;
    // There is no question to answer at the start.
    BtnAnswer.Enabled = false;
    BtnAnswer.OpensMenu = true;
    Add(BtnAnswer, "BtnAnswer", &GroupSteps, {210, 100, 160, 23});
    Add(LabelScore, "LabelScore", &GroupSteps, {378, 104, 160, 17});
    Add(TimerSteps, "TimerSteps", &GroupSteps, {});
    Add(TimerCompile, "TimerCompile", &GroupSteps, {});
}

void TStagesForm::AddPartingButton(TControl& runPage, TBounds bounds, uint8_t anchors) {
    SetText(BtnToParting, BtnToParting.Caption, TText::StepsToParting);
    SetText(BtnToParting, BtnToParting.Hint, TText::StepsToPartingHint);
    BtnToParting.ShowHint = true;
    BtnToParting.Enabled = false;
    Add(BtnToParting, "BtnToParting", &runPage, bounds, anchors);
}

// Grid and button are both anchored to the bottom and not to the top, so a taller window gives its
// extra height to what lies above them on the run page.
void TStagesForm::AddProofGrid(TControl& runPage, TBounds grid, TBounds button) {
    GridProof.ColSizing = true;
    Add(GridProof, "GridProof", &runPage, grid, akLeft | akRight | akBottom);
    SetText(BtnProofRun, BtnProofRun.Caption, TText::ProveRun);
    SetText(BtnProofRun, BtnProofRun.Hint, TText::ProveRunHint);
    BtnProofRun.ShowHint = true;
    BtnProofRun.Enabled = false;
    Add(BtnProofRun, "BtnProofRun", &runPage, button, akLeft | akBottom);
}

void TStagesForm::CompileShownText() {
    // A constant too large leaves the handler as the conversion's own
    // failure; here the status line has said it.
    Typed = true;
    // Typed has to be set before this call, since the program's handler reads it to compile the
    // shown text instead of a file. It is cleared both after a normal return and after the
    // conversion error caught here.
    try {
        BtnLoadClick();
    } catch (const rtl::EConvertError&) {
    }
    Typed = false;
}

void TStagesForm::CompileNow() {
    // Stopped first so that one pause gives one compilation, and so that F9 pressed during the
    // pause is not followed by a second compilation of the same text.
    TimerCompile.Stop();
    CompileShownText();
}

void TStagesForm::SaveSource() {
    std::string name = EditFile.Text;
    if (name.empty()) {
        if (!OpenDialog) return;
        // A copy, so that the save settings do not reach FileOpenDlg, which BtnFileClick uses for
        // opening. FileMustExist is turned off because a save may name a new file.
        TOpenDialogOptions options = FileOpenDlg;
        options.Save = true;
        options.FileMustExist = false;
        const std::optional<std::string> chosen = OpenDialog->Execute(options);
        if (!chosen) return;
        name = *chosen;
        // The name is kept in the field before writing, so after a failed save the next attempt
        // uses it without asking again.
        EditFile.SetText(name);
    }
    // Written whole to a new file that then replaces the old one: a failed
    // save leaves the file as it was.
    try {
        ListIdents.Lines.SaveToFile(name);
    } catch (const std::exception&) {
        Messages.Show(TMessageKind::Error, rtl::Format(UiText(TText::WindowSaveError), {name}));
        return;
    }
    // Cleared only once the text is written: a missing dialog, a cancelled choice or a failed
    // write returns earlier and leaves the source marked as edited.
    SourceEdited = false;
    SetStatus(rtl::Format(UiText(TText::WindowSaved), {name}));
}

void TStagesForm::ShowStale(bool stale, const std::string& legend) {
    // When stale, the notice comes first, followed by a space and the legend if there is one;
    // otherwise the label has the legend alone, which may be empty. StaleChanged is called in both
    // cases, so that the program's pages can also take their notices away.
    LabelTriads.Caption = stale ? StaleNotice() + (legend.empty() ? "" : " " + legend) : legend;
    LabelTriads.Changed();
    StaleChanged(stale);
}

std::optional<int32_t> TStagesForm::EnteredValue(const std::string& name, const std::string& text) {
    // The leading :: reaches the free function from common/EnteredValue.h; without it the name
    // would mean this method, which takes two arguments.
    const std::optional<int32_t> value = ::EnteredValue(text);
    if (!value) Messages.Show(TMessageKind::Warning, EnteredValueError(name));
    return value;
}

void TStagesForm::AddTracePages(int rulesWidth) {
    SetText(SheetTrace, SheetTrace.Caption, TText::WindowPageTrace);
    Add(SheetTrace, "SheetTrace", &PageControl1, {});
    PageControl1.AddPage(SheetTrace);
    SetText(GroupScanTrace, GroupScanTrace.Caption, TText::WindowTraceScan);
    Add(GroupScanTrace, "GroupScanTrace", &SheetTrace, {0, 0, 150, 0}).Align = TAlign::Left;
    Add(ListScanTrace, "ListScanTrace", &GroupScanTrace, {}).Align = TAlign::Client;
    Add(Splitter3, "Splitter3", &SheetTrace, {150, 0, 3, 0}).Align = TAlign::Left;
    SetText(GroupParseTrace, GroupParseTrace.Caption, TText::WindowTraceParse);
    Add(GroupParseTrace, "GroupParseTrace", &SheetTrace, {}).Align = TAlign::Client;
    Add(ListParseTrace, "ListParseTrace", &GroupParseTrace, {}).Align = TAlign::Client;
    Add(Splitter4, "Splitter4", &SheetTrace, {0, 0, 3, 0}).Align = TAlign::Right;
    SetText(GroupTriadBuild, GroupTriadBuild.Caption, TText::WindowTraceBuild);
    Add(GroupTriadBuild, "GroupTriadBuild", &SheetTrace, {0, 0, 150, 0}).Align = TAlign::Right;
    Add(ListTriadBuild, "ListTriadBuild", &GroupTriadBuild, {}).Align = TAlign::Client;
    // Listings, drawn a line at a time however long (both scroll bars as needed).
    for (TTextView* v : {&ListScanTrace, &ListParseTrace, &ListTriadBuild}) v->ScrollBars = TScrollBars::Vertical;
    // Columns of varying width read better a wider stop apart.
    ListParseTrace.TabStop = 8;

    SetText(SheetGrammar, SheetGrammar.Caption, TText::WindowPageGrammar);
    Add(SheetGrammar, "SheetGrammar", &PageControl1, {});
    PageControl1.AddPage(SheetGrammar);
    // The rules keep the width of their table; the matrix takes the rest.
    SetText(GroupRules, GroupRules.Caption, TText::WindowGrammarRules);
    // The width is at least 200: a rulesWidth of 150 gives 200, and 320 gives 320.
    Add(GroupRules, "GroupRules", &SheetGrammar, {0, 0, rulesWidth > 200 ? rulesWidth : 200, 0}).Align = TAlign::Left;
    Add(GridRules, "GridRules", &GroupRules, {}).Align = TAlign::Client;
    SetText(GroupMatrix, GroupMatrix.Caption, TText::WindowGrammarMatrix);
    Add(GroupMatrix, "GroupMatrix", &SheetGrammar, {}).Align = TAlign::Client;
    Add(GridMatrix, "GridMatrix", &GroupMatrix, {}).Align = TAlign::Client;
    // The first column holds headings, and the cell action below subtracts FixedCols to count from
    // the first real cell.
    GridMatrix.FixedCols = 1;

    SetText(SheetPictures, SheetPictures.Caption, TText::WindowPagePictures);
    Add(SheetPictures, "SheetPictures", &PageControl1, {});
    PageControl1.AddPage(SheetPictures);
    Add(PanelPicture, "PanelPicture", &SheetPictures, {0, 0, 0, 32}).Align = TAlign::Top;
    SetText(BtnPicture, BtnPicture.Hint, TText::PictureChooseHint);
    BtnPicture.ShowHint = true;
    Add(BtnPicture, "BtnPicture", &PanelPicture, {4, 4, 230, 24});
    LabelPicture.OneLine = true;
    Add(LabelPicture, "LabelPicture", &PanelPicture, {242, 8, 300, 17}, akLeft | akTop | akRight);
    Add(Picture, "Picture", &SheetPictures, {}).Align = TAlign::Client;
    // A teacher flips a cell to show what it decides: a deliberate fault.
    GridMatrix.CellActionCaption = [] { return UiText(TText::FaultFlipCell); };
    // The grid gives column then row, while ChooseFault takes the row's kind (the topmost
    // terminal) first and the column's (the input) second, both from 0. With one fixed row and one
    // fixed column, column 3 of row 2 becomes {1, 2}. ChooseFault is looked up at the click, so it
    // may be set after this page is made.
    GridMatrix.OnCellAction = [this](int col, int row) {
        if (ChooseFault) ChooseFault(TFault::Matrix, {row - GridMatrix.FixedRows, col - GridMatrix.FixedCols});
    };
}

void TStagesForm::AddSidePage(bool commands) {
    SetText(SheetSide, SheetSide.Caption, TText::WindowPageSide);
    Add(SheetSide, "SheetSide", &PageControl1, {});
    PageControl1.AddPage(SheetSide);
    // The heights below follow from this count. With 5 passes the panel is 24 + 90 + 22 = 136
    // high, the groups end at 2 + 108 = 110 and the label starts at 114; with 4 they are 118, 92
    // and 96. The check box arrays and the name lists hold 5, so a further pass needs them
    // enlarged too.
    const int passes = commands ? 5 : 4;
    // A box a line, so that both sides fit the window's first width.
    Add(PanelSide, "PanelSide", &SheetSide, {0, 0, 0, 24 + 18 * passes + 22}).Align = TAlign::Top;
    const struct {
        TGroupBox& Group;
        TCheckBox* Checks;
        const char* Name;
        const char* CheckNames[5];
        TText Caption;
        int Left;
    } sides[] = {{GroupSideLeft, CheckSideLeft, "GroupSideLeft",
                  {"CheckSideLeft1", "CheckSideLeft2", "CheckSideLeft3", "CheckSideLeft4", "CheckSideLeft5"},
                  TText::SideLeft, 4},
                 {GroupSideRight, CheckSideRight, "GroupSideRight",
                  {"CheckSideRight1", "CheckSideRight2", "CheckSideRight3", "CheckSideRight4", "CheckSideRight5"},
                  TText::SideRight, 290}};
    for (const auto& side : sides) {
        SetText(side.Group, side.Group.Caption, side.Caption);
        Add(side.Group, side.Name, &PanelSide, {side.Left, 2, 282, 18 + 18 * passes});
        // Without commands the fifth box of each side is neither captioned nor added to the
        // window, though the member still exists.
        for (int i = 0; i < passes; ++i) {
            SetText(side.Checks[i], side.Checks[i].Caption, SidePassText(i));
            Add(side.Checks[i], side.CheckNames[i], &side.Group,
                {8, 16 + 18 * i, 268, 17});
        }
    }
    LabelSide.OneLine = true;
    Add(LabelSide, "LabelSide", &PanelSide, {8, 24 + 18 * passes, 560, 17}, akLeft | akTop | akRight);
    Add(GridSide, "GridSide", &SheetSide, {}).Align = TAlign::Client;
}

void TStagesForm::SetLanguage(TLanguage language) {
    // The language is switched before anything else, because the texts made below read the current
    // one.
    SetInterfaceLanguage(language);
    Retranslate();
    BtnLanguage.MenuTicked = static_cast<int>(language);
    BtnLanguage.Changed();
    PageControl1.Changed();
    // The headings are stored cell texts and have to be set again. The rows under them are not:
    // TLexemeRows makes its texts in the current language as they are shown, so redrawing the grid
    // is enough.
    const std::vector<std::string> header = LexemeTableHeader();
    for (int col = 0; col < 3; ++col) GridLex.SetCell(col, 0, header[static_cast<size_t>(col)]);
    GridLex.Changed();
    LanguageChanged();
    // Whatever the status line said, such as that a file was saved, gives way to the message of
    // the last load, or to nothing before the first.
    SetStatus(LoadStatus());
    if (OnLanguageChanged) OnLanguageChanged();
}

void TStagesForm::ShowFaultMark(std::string mark, std::string shortMark) {
    FaultMarkShort = std::move(shortMark);
    Caption = mark.empty() ? BaseCaption : BaseCaption + " - " + mark;
    // StatusText is the message without a mark, so setting it again only adds or removes the
    // prefix: "Ready" becomes "Fault | Ready" with the short mark "Fault", and "Ready" again when
    // that is empty. FaultMarkShort must already have its new value here.
    SetStatus(StatusText);
    Changed();
}

// Gives the control its tab place and nothing more; it still has to be given to Add. The order of
// these calls is the order in which Tab visits the controls.
void TStagesForm::AddFileControl(TControl& control) { control.TabOrder = NextTabOrder++; }

void TStagesForm::EditFileChange() { BtnLoad.SetEnabled(!EditFile.Text.empty()); }

void TStagesForm::BtnFileClick() {
    if (!OpenDialog) return;
    std::optional<std::string> chosen = OpenDialog->Execute(FileOpenDlg);
    if (!chosen) return;
    // Choosing a file just fills in its name; reading it waits for the load button. Without a
    // dialog service, or when the choice is cancelled, the old name stays.
    EditFile.SetText(*chosen);
    BtnLoad.SetEnabled(!EditFile.Text.empty());
}

void TStagesForm::ResetLexGrid() {
    // The row source of the last FillLexGrid is dropped before the grid shrinks to its heading and
    // one blank row, so the cells set below are what it shows and the old lexeme rows are no
    // longer asked for.
    GridLex.SetRowSource(0, nullptr);
    GridLex.SetRowCount(2);
    const std::vector<std::string> header = LexemeTableHeader();
    for (int col = 0; col < 3; ++col) GridLex.SetCell(col, 0, header[static_cast<size_t>(col)]);
    for (int col = 0; col < 3; ++col) GridLex.SetCell(col, 1, "");
    GridLex.Changed();
}

}  // namespace ui
