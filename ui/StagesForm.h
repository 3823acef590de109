// The window both programs share: a page control with the source file,
// the lexeme table, the syntax tree and the triads after each pass, the
// load and file buttons, and the exit button. Sizes and a few settings
// differ between the programs (TStagesLayout); the handlers that do not
// compile anything live here, and so do the fillers of the grid and the
// tree, written for any lexeme list and symbol type.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "Button.h"
#include "common/Faults.h"
#include "Edit.h"
#include "Form.h"
#include "PageControl.h"
#include "PictureView.h"
#include "StringGrid.h"
#include "TextView.h"
#include "TrackBar.h"
#include "TreeView.h"

namespace ui {

struct TStagesLayout {
    std::string Name, Caption, FileName;
    TBounds Window, PageControl, GroupText, EditFile, BtnFile, BtnLoad, ListIdents, BtnExit;
    bool Ticked;                 // the check boxes at start
    TScrollBars TriadScrollBars;
};

class TStagesForm : public TForm {
public:
    TStagesForm(TMessageService& messages, TOpenDialogService* openDialog, const TStagesLayout& layout);

    void EditFileChange();
    void BtnFileClick();
    void ResetLexGrid();
    virtual void BtnLoadClick() = 0;
    virtual void BtnExitClick() = 0;
    // Frees what the window holds; the program then ends.
    virtual void FormClose() = 0;
    // Closes the window: FormClose, once, and only after the window was
    // created (see Created).
    void Close() {
        if (WasClosed || !Created) return;
        WasClosed = true;
        FormClose();
    }
    bool Closed() const { return WasClosed; }

    // Rows of the grid: the number, the kind's name and the text of each
    // of the first count lexemes of the list, in the interface language
    // where they are the language's own words.
    template <class TList>
    void FillLexGrid(const TList& list, int count);
    // Adds the children of the symbol under the node, and theirs in turn.
    template <class TSymbolT>
    void FillSyntaxTree(int node, const TSymbolT& symbol);
    // The listing of a triad list in the view of its pass: 0 as generated,
    // 1 after folding, 2 after the removal of repeated operations.
    template <class TTriadListT>
    void ShowTriads(int pass, const TTriadListT& triads);
    // The text of a value that was entered on the run page: a 32-bit
    // integer, or nothing (with the message box shown).
    std::optional<int32_t> EnteredValue(const std::string& name, const std::string& text);
    // The run page's grid from its table (show/RunTable.h): headers,
    // widths, cells and their marks.
    template <class TTable>
    static void ShowRunTable(TStringGrid& grid, const TTable& table);
    // The tree of the root: a top-level node, expanded and selected.
    template <class TSymbolT>
    void ShowSyntaxTree(const TSymbolT& root);

    TPageControl PageControl1;
    TTabSheet SheetFile;
    TGroupBox GroupText;
    TEdit EditFile;
    TButton BtnFile;
    TButton BtnLoad;
    // Opens the choice of the interface language.
    TButton BtnLanguage;
    TTextView ListIdents;
    TCheckBox CheckDel_C;
    TCheckBox CheckDelSame;
    TTabSheet SheetLexems;
    TStringGrid GridLex;
    TTabSheet SheetSynt;
    TTreeView TreeSynt;
    TTabSheet SheetTriad;
    TGroupBox GroupTriadAll;
    TTextView ListTriadAll;
    TSplitter Splitter1;
    TGroupBox GroupTriadConst;
    TTextView ListTriadConst;
    TSplitter Splitter2;
    TGroupBox GroupTriadSame;
    TTextView ListTriadSame;
    // Under the triad panes: what the colours of their rows mean, and how
    // many triads each holds.
    TLabel LabelTriads;
    // While the source does not compile, the pages after the lexemes and
    // the tree show the last compilation that did: each says so (the
    // triad legend here, the program's own pages in StaleChanged).
    void ShowStale(bool stale, const std::string& legend);
    virtual void StaleChanged(bool) {}
    TButton BtnExit;
    // How the stages work, after the pages of what they made (added by
    // AddTracePages): the scanner's and the parser's steps and the triads
    // in the order of building; the grammar's rules and matrix.
    TTabSheet SheetTrace;
    TGroupBox GroupScanTrace;
    TTextView ListScanTrace;
    TSplitter Splitter3;
    TGroupBox GroupParseTrace;
    TTextView ListParseTrace;
    TSplitter Splitter4;
    TGroupBox GroupTriadBuild;
    TTextView ListTriadBuild;
    TTabSheet SheetGrammar;
    TGroupBox GroupRules;
    TStringGrid GridRules;
    TGroupBox GroupMatrix;
    TStringGrid GridMatrix;
    // Pictures of the last compilation (StagePictures.h): the tree, the
    // control flow of each triad list, the scanner's automaton; a button
    // chooses which, a label says what is folded or too large.
    TTabSheet SheetPictures;
    TControl PanelPicture;
    TButton BtnPicture;
    TLabel LabelPicture;
    TPictureView Picture;
    // The trace, grammar and picture pages; the rules' pane as wide as the
    // language's table of rules needs (at least its design width).
    void AddTracePages(int rulesWidth);
    // Two compilations of the last successful source side by side
    // (StageSideBySide.h): the passes of each side, a check box a pass
    // (the last, short commands, for a language with commands), and their
    // final triads (and commands) matched row by row.
    TTabSheet SheetSide;
    TControl PanelSide;
    TGroupBox GroupSideLeft, GroupSideRight;
    TCheckBox CheckSideLeft[5], CheckSideRight[5];
    TLabel LabelSide;
    TStringGrid GridSide;
    void AddSidePage(bool commands);

    // Beside the exit button: the last message, or what a link found.
    TLabel StatusLine;
    void SetStatus(std::string text) {
        StatusText = std::move(text);
        StatusLine.Caption = FaultMarkShort.empty() ? StatusText : FaultMarkShort + " | " + StatusText;
        StatusLine.Changed();
    }

    // The teacher's deliberate faults (DeliberateFault.h): those the
    // language has, for the source view's menu, the one on, and what
    // choosing a fault does (a cell of the matrix as the kinds of the
    // topmost terminal and the input, -1 for the language's own).
    std::vector<TFault> FaultChoices;
    TFault FaultOn = TFault::None;
    std::function<void(TFault fault, std::pair<int, int> cell)> ChooseFault;
    // The fault's mark, empty without one: the title says it, and the
    // status line first in a few words, while it is on.
    void ShowFaultMark(std::string mark, std::string shortMark);
    // A constant too large, before its conversion error leaves the
    // handler: the status line tells it and the source selects the
    // constant (the compilation's place of it).
    void ShowConstantTooLarge(const std::string& message, long long start, int length) {
        SetStatus(message);
        ListIdents.Select(static_cast<int>(start), length);
        ListIdents.SetFocus();
    }
    TOpenDialogOptions FileOpenDlg;

    // Under the pages, so that every page shows it: the steps of the last
    // compilation, and of its runs, to go through forward and back. The
    // buttons are the steps' own (StepThrough sets their handlers); the
    // window is as high again as the bar.
    TGroupBox GroupSteps;
    TButton BtnStepFirst, BtnStepPhaseBack, BtnStepBack, BtnStepPlay, BtnStepForward, BtnStepPhaseForward,
        BtnStepLast;
    TEdit EditStep;
    TLabel LabelStepCount;
    TButton BtnStepSpeed;
    TTrackBar TrackSteps;
    TLabel LabelStep, LabelStepDetail;
    TTimer TimerSteps;
    // Predicting the next step: the mode's menu (and saving an exercise),
    // the answers to the question asked, the score.
    TButton BtnPredict, BtnAnswer;
    TLabel LabelScore;
    static constexpr int StepBarHeight = 132;
    // On the run page: takes the steps to where the first stage that
    // differs from the tree parts from it; enabled once the run page has
    // run the compilation the pages show.
    TButton BtnToParting;
    void AddPartingButton(TControl& runPage, TBounds bounds, uint8_t anchors);
    // Under the run page's grid: the proof of every stage of the last
    // successful compilation (a stage a row), and the button that runs the
    // stages on a counterexample and takes the steps to where they part.
    TStringGrid GridProof;
    TButton BtnProofRun;
    void AddProofGrid(TControl& runPage, TBounds grid, TBounds button);
    // The size of the window's client area the layout was made for.
    int ClientWidth() const { return Bounds.Width - 8; }
    int ClientHeight() const { return Bounds.Height - 27 + StepBarHeight; }

    // Switches the interface language: every caption, hint and heading,
    // what the pages made of the last compilation say (legends, notices,
    // the run page), and the status line; then the face, for its own texts
    // and to keep the choice (OnLanguageChanged). The files the compiler
    // writes stay Russian.
    void SetLanguage(TLanguage language);
    std::function<void()> OnLanguageChanged;

    // The source view is an editor. What it shows is compiled a short
    // pause after the user stops typing (unless CompileAsTyped is off, an
    // option of the view) or at once with F9, as the load button compiles
    // a file but without message boxes and leaving the caret where it is;
    // the error's place is marked in the text. Ctrl+S saves the text under
    // the file's name (asking for one when there is none).
    bool CompileAsTyped = true;
    TTimer TimerCompile;
    void CompileNow();
    void SaveSource();
    bool SourceEdited = false;  // since the last load or save
    // Compiles the text the source view shows (see above): what the load
    // button does, with Typed set.
    void CompileShownText();

    // Whether the file is loaded again whenever it changes on disk (an
    // option of the source view), and the file the last load read.
    bool ReloadOnChange = false;
    std::string LoadedFile;
    // After the load button's compilation (not after typing).
    std::function<void()> OnLoaded;

    // The symbol each node of TreeSynt shows, by the node's index.
    std::vector<const void*> TreeSymbols;

protected:
    // What the program's own pages say of the last compilation, told
    // again in the language just chosen.
    virtual void LanguageChanged() {}
    // The status line after the last load, in the interface language;
    // empty before any.
    virtual std::string LoadStatus() const { return ""; }
    // While the text shown is compiled (CompileShownText): the load's
    // handler then reads no file and shows no box.
    bool Typed = false;
    // Set by the program's FormCreate once it holds what FormClose frees.
    bool Created = false;
    // Adds the controls that come after the common ones of the file page.
    void AddFileControl(TControl& control);

private:
    void AddStepBar(const TStagesLayout& layout);
    std::string BaseCaption, StatusText, FaultMarkShort;
    int NextTabOrder = 0;
    bool WasClosed = false;
};

// The rows of the lexeme table, from row 1: its number, its kind's name and
// its text in the interface language, made when shown from each lexeme's
// kind and, where the kind does not give it, its text, all in one block: a
// million lexemes of a long source in a few bytes each, not three strings.
template <class TList>
class TLexemeRows final : public TRowSource {
    using TKind = std::decay_t<decltype(std::declval<const TList&>().GetLexem(0).Kind())>;

public:
    TLexemeRows(const TList& list, int count) {
        Kinds.reserve(static_cast<size_t>(count));
        Ends.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            const auto& lexem = list.GetLexem(i);
            Kinds.push_back(static_cast<uint8_t>(lexem.Kind()));
            if (OwnText(lexem.Kind())) Texts += LexemText(lexem);
            Ends.push_back(static_cast<uint32_t>(Texts.size()));
        }
    }
    std::string Cell(int col, int row) const override {
        const size_t i = static_cast<size_t>(row) - 1;
        if (row < 1 || i >= Kinds.size()) return {};
        const auto kind = static_cast<TKind>(Kinds[i]);
        if (col == 0) return std::to_string(row);
        if (col == 1) return TranslatedText(LexKindName(kind), InterfaceLanguage());
        if (col != 2) return {};
        if (!OwnText(kind)) return LexKindText(kind);
        const uint32_t start = i == 0 ? 0 : Ends[i - 1];
        std::string text = Texts.substr(start, Ends[i] - start);
        // A marker's words are the interface language's.
        return kind == TKind::lkMarker ? TranslatedText(text, InterfaceLanguage()) : text;
    }

private:
    // Identifiers, numbers and markers; any other kind is its own text.
    static bool OwnText(TKind kind) { return kind == TKind::lkIdent || kind == TKind::lkNumber || kind == TKind::lkMarker; }
    std::vector<uint8_t> Kinds;
    std::vector<uint32_t> Ends;
    std::string Texts;
};

template <class TList>
void TStagesForm::FillLexGrid(const TList& list, int count) {
    GridLex.SetRowSource(1, std::make_shared<TLexemeRows<TList>>(list, count));
    GridLex.SetRowCount(count + 1);
    GridLex.Changed();
}

template <class TSymbolT>
void TStagesForm::FillSyntaxTree(int node, const TSymbolT& symbol) {
    // The nodes are counted first, so that they are placed once.
    size_t count = 0;
    std::vector<const TSymbolT*> pending{&symbol};
    while (!pending.empty()) {
        const TSymbolT* s = pending.back();
        pending.pop_back();
        count += static_cast<size_t>(s->ChildCount());
        for (int i = 0; i < s->ChildCount(); ++i)
            if (s->Child(i)->Rule() != 0) pending.push_back(s->Child(i));
    }
    TreeSynt.Reserve(static_cast<size_t>(TreeSynt.Count()) + count);
    TreeSymbols.reserve(TreeSymbols.size() + count);

    // Each symbol's children go under its node in order; nonterminal
    // children wait on a stack for their own turn.
    std::vector<std::pair<int, const TSymbolT*>> stack{{node, &symbol}};
    while (!stack.empty()) {
        auto [parent, s] = stack.back();
        stack.pop_back();
        for (int i = 0; i < s->ChildCount(); ++i) {
            const TSymbolT& child = *s->Child(i);
            const bool chained = child.Rule() != 0 && child.Rule() == s->Rule();
            const int added = TreeSynt.AddChild(parent, SymbolText(child), chained);
            TreeSymbols.push_back(&child);
            if (child.Rule() != 0) stack.push_back({added, &child});
        }
    }
}

template <class TTriadListT>
void TStagesForm::ShowTriads(int pass, const TTriadListT& triads) {
    TTextView* views[] = {&ListTriadAll, &ListTriadConst, &ListTriadSame};
    rtl::TStringList lines;
    triads.PrintTriads(lines);
    views[pass]->SetLines(std::move(lines));
}

template <class TTable>
void TStagesForm::ShowRunTable(TStringGrid& grid, const TTable& table) {
    grid.ClearMarks();
    grid.SetColCount(static_cast<int>(table.Headers.size()));
    grid.SetRowCount(1 + static_cast<int>(table.Rows.size()));
    grid.ColWidths = table.Widths;
    for (size_t col = 0; col < table.Headers.size(); ++col) grid.SetCell(static_cast<int>(col), 0, table.Headers[col]);
    for (size_t row = 0; row < table.Rows.size(); ++row)
        for (size_t col = 0; col < table.Rows[row].size(); ++col) {
            const int r = 1 + static_cast<int>(row), c = static_cast<int>(col);
            grid.SetCell(c, r, table.Rows[row][col].Text);
            if (table.Rows[row][col].Marked) grid.SetMarked(c, r, true);
        }
    grid.EditableColumns.clear();
    if (table.EditableColumn >= 0) grid.EditableColumns.push_back(table.EditableColumn);
    grid.Changed();
}

template <class TSymbolT>
void TStagesForm::ShowSyntaxTree(const TSymbolT& root) {
    TreeSymbols.resize(static_cast<size_t>(TreeSynt.Count()));
    const int top = TreeSynt.AddTopLevel(SymbolText(root));
    TreeSymbols.push_back(&root);
    FillSyntaxTree(top, root);
    TreeSynt.FullExpand(top);
    TreeSynt.Select(top);
}

}  // namespace ui
