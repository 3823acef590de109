// The main window of Tarvek as a model: it owns the compiler's working
// objects, compiles a source file through every stage (CompileSource) and
// reports errors either in message boxes with the faulty text selected,
// or as lines appended to an error log. Started with parameters it runs
// one compilation unattended (the batch start of FormCreate), as the
// program's batch run does (BatchRun.h).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BatchRun.h"
#include "RunProof.h"
#include "Compile.h"
#include "DeliberateFault.h"
#include "show/StageRuns.h"
#include "LinkedStages.h"
#include "StagePictures.h"
#include "StageSideBySide.h"
#include "StageTraces.h"
#include "StepThrough.h"
#include "StagesForm.h"

class TTarvekForm : public ui::TStagesForm {
public:
    // params: the program's path, then the command-line parameters.
    TTarvekForm(std::vector<std::string> params, ui::TMessageService& messages,
                ui::TOpenDialogService* openDialog = nullptr);
    ~TTarvekForm() override;
    TTarvekForm(const TTarvekForm&) = delete;
    TTarvekForm& operator=(const TTarvekForm&) = delete;

    void FormCreate();
    void FormClose() override;

    void BtnLoadClick() override;
    void BtnExitClick() override;

    TCompileResult CompileSource(const std::string& InputFile, const std::string& OutputFile,
                                 const std::string& ErrorLogFile, const TSymbol*& Root, bool ShowStages,
                                 bool DeleteConstTriads, bool DeleteSameTriads, bool FoldConsts,
                                 bool RemoveSame, bool OptimizeAsm);
    void ReportError(const std::string& ErrorLogFile, const std::string& Message, int SelStart,
                     int SelLength);
    void OpenErrorLog(const std::string& name);
    void ReadOptions(bool& DoC, bool& DoS, bool& DoA);

    ui::TCheckBox CheckAsm;
    ui::TTabSheet SheetAsm;
    ui::TTextView ListAsm;
    // Under the commands and beside the run button: that they are the last
    // successful compilation's while the source does not compile.
    ui::TLabel LabelAsmStale;
    ui::TLabel LabelRunStale;
    void StaleChanged(bool stale) override;

    // The run page: every stage of the last successful compilation run with
    // the InpVar entered, a row a stage, each compared with the tree.
    ui::TTabSheet SheetRun;
    ui::TLabel LabelInpVar;
    ui::TEdit EditInpVar;
    ui::TButton BtnRun;
    ui::TStringGrid GridRun;
    void BtnRunClick();

    // The last compilation, with its stages: the window shows them.
    std::shared_ptr<TCompilation> Compiled;
    // The last one that succeeded, which the run page runs, and the line of
    // the commands view where its program starts.
    std::shared_ptr<const TCompilation> LastSucceeded;
    int LastProgramLine = 0;
    bool LastProgramTyped = false;  // whether that program came from typing
    bool LastOptimizeAsm = true;

    // The links between the pages, for what they show; a benchmark may
    // turn them off to measure what they cost.
    TLinkedStages Links{*this, &ListAsm};
    bool LinkPages = true;
    // The steps of the compilation, under every page.
    TStepThrough Steps{*this, Links, true, &CheckAsm};
    // The pages of how the stages work, their lines made from the steps.
    TStageTraces Traces{*this, Links, Steps};
    // The pictures of the compilation.
    TStagePictures Pictures{*this, Links};
    // Two option sets of the last successful source side by side.
    TStageSideBySide Side{*this, true};
    // The teacher's deliberate fault, none at start.
    TDeliberateFault Fault{*this, true};
    // The proof of the last successful compilation, on the run page.
    TRunProof Proof{*this, SheetRun};

    std::string InputFileName;
    std::string OutputFileName;
    std::string ErrorLogName;

    // Set by the batch start: whether it ran and how the compilation ended.
    bool BatchRun = false;
    TCompileResult BatchResult = crDone;
private:
    // The run page's rows for a new successful compilation, not yet run.
    void ResetRunGrid();

protected:
    void LanguageChanged() override;
    std::string LoadStatus() const override;

private:
    // The run page's table: the runs of the last successful compilation,
    // when it was run.
    void ShowRuns();
    std::optional<std::vector<TStageRun>> Runs;
    bool HasLoaded = false;

    std::vector<std::string> Params;

public:
    // The log being written, locked until it is closed or another is opened.
    TErrorLog Log{Messages};
};
