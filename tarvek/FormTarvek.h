// The main window of Tarvek as a model: it owns the compiler's working
// objects, compiles a source file through every stage (CompileSource) and
// reports errors either in message boxes with the faulty text selected,
// or as lines appended to an error log. Started with parameters it runs
// one compilation unattended (the batch start of FormCreate).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Button.h"
#include "Edit.h"
#include "Form.h"
#include "LexElem.h"
#include "PageControl.h"
#include "StringGrid.h"
#include "SyntSymb.h"
#include "TextView.h"
#include "TreeView.h"
#include "Triads.h"

// How far a compilation got; callers compare with the stage they show.
enum TCompileResult : uint8_t {
    crFileError = 0,
    crLexError = 1,
    crSyntaxError = 2,
    crSemanticError = 3,
    crDone = 4,
};

class TTarvekForm : public ui::TForm {
public:
    // params: the program's path, then the command-line parameters.
    TTarvekForm(std::vector<std::string> params, ui::TMessageService& messages,
                ui::TOpenDialogService* openDialog = nullptr);
    ~TTarvekForm() override;
    TTarvekForm(const TTarvekForm&) = delete;
    TTarvekForm& operator=(const TTarvekForm&) = delete;

    void FormCreate();
    void FormClose();
    // Closes the window: FormClose, once.
    void Close();

    void EditFileChange();
    void BtnFileClick();
    void BtnLoadClick();
    void BtnExitClick();
    void ResetLexGrid();
    // Adds the children of the symbol under the node, and theirs in turn.
    void FillSyntaxTree(int node, const TSymbol& symbol);

    TCompileResult CompileSource(const std::string& InputFile, const std::string& OutputFile,
                                 const std::string& ErrorLogFile, TSymbol*& Root, bool ShowStages,
                                 bool DeleteConstTriads, bool DeleteSameTriads, bool FoldConsts,
                                 bool RemoveSame, bool OptimizeAsm);
    void ReportError(const std::string& ErrorLogFile, const std::string& Message, int SelStart,
                     int SelLength);
    void OpenErrorLog(const std::string& name);
    void ReadOptions(bool& DoC, bool& DoS, bool& DoA);

    ui::TPageControl PageControl1;
    ui::TTabSheet SheetFile;
    ui::TGroupBox GroupText;
    ui::TEdit EditFile;
    ui::TButton BtnFile;
    ui::TButton BtnLoad;
    ui::TTextView ListIdents;
    ui::TCheckBox CheckDel_C;
    ui::TCheckBox CheckDelSame;
    ui::TCheckBox CheckAsm;
    ui::TTabSheet SheetLexems;
    ui::TStringGrid GridLex;
    ui::TTabSheet SheetSynt;
    ui::TTreeView TreeSynt;
    ui::TTabSheet SheetTriad;
    ui::TGroupBox GroupTriadAll;
    ui::TTextView ListTriadAll;
    ui::TSplitter Splitter1;
    ui::TGroupBox GroupTriadConst;
    ui::TTextView ListTriadConst;
    ui::TSplitter Splitter2;
    ui::TGroupBox GroupTriadSame;
    ui::TTextView ListTriadSame;
    ui::TTabSheet SheetAsm;
    ui::TTextView ListAsm;
    ui::TButton BtnExit;
    ui::TOpenDialogOptions FileOpenDlg;

    std::unique_ptr<TLexList> LexList;
    std::unique_ptr<TSymbStack> SymbStack;
    std::unique_ptr<TTriadList> TriadList;

    std::string InputFileName;
    std::string OutputFileName;
    std::string ErrorLogName;

    // Set by the batch start: whether it ran and how the compilation ended.
    bool BatchRun = false;
    TCompileResult BatchResult = crDone;
private:
    void CreateControls();

    void OptimiseAndGenerate(TCompileResult& result, const std::string& OutputFile, bool ShowStages,
                             bool DeleteConstTriads, bool DeleteSameTriads, bool FoldConsts,
                             bool RemoveSame, bool OptimizeAsm);

    std::vector<std::string> Params;
    bool Closed = false;
};
