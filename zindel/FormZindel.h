// The main window of Zindel as a model: it owns the compiler's working
// objects and compiles a language B source in its load button's handler,
// showing the lexemes, the syntax tree and the triads before and after
// each optimisation. Errors are shown in message boxes naming the line.
#pragma once

#include <memory>

#include "Compile.h"
#include "DeliberateFault.h"
#include "LinkedStages.h"
#include "show/RunTable.h"
#include "StagePictures.h"
#include "RunProof.h"
#include "StageSideBySide.h"
#include "StageTraces.h"
#include "StepThrough.h"
#include "triads/TriadRun.h"
#include "StagesForm.h"

class TZindelForm : public ui::TStagesForm {
public:
    TZindelForm(ui::TMessageService& messages, ui::TOpenDialogService* openDialog = nullptr);
    ~TZindelForm() override;
    TZindelForm(const TZindelForm&) = delete;
    TZindelForm& operator=(const TZindelForm&) = delete;

    void FormCreate();
    void FormClose() override;

    void BtnLoadClick() override;
    void BtnExitClick() override { Close(); }

    // The run page: a row a variable of the last successful compilation,
    // with its start value, which the user may edit, and its final value
    // after each stage; a value that differs from the tree's is marked.
    ui::TTabSheet SheetRun;
    ui::TLabel LabelRun;
    ui::TStringGrid GridRun;
    // Runs every stage again and fills the page.
    void RunStagesAgain();
    // The start values entered, by name; kept from one compilation to the
    // next.
    TStartValues StartValues;

    // The last compilation, with its stages: the window shows them.
    std::shared_ptr<TCompilation> Compiled;
    // The last one that succeeded, which the run page runs.
    std::shared_ptr<const TCompilation> LastSucceeded;

    // The links between the pages, for what they show.
    TLinkedStages Links{*this};
    // The steps of the compilation, under every page.
    TStepThrough Steps{*this, Links};
    // The pages of how the stages work, their lines made from the steps.
    TStageTraces Traces{*this, Links, Steps};
    // The pictures of the compilation.
    TStagePictures Pictures{*this, Links};
    // Two option sets of the last successful source side by side.
    TStageSideBySide Side{*this, false};
    // The proof of the last successful compilation, on the run page.
    TRunProof Proof{*this, SheetRun};
    // The teacher's deliberate fault, none at start.
    TDeliberateFault Fault{*this, false};

    void StaleChanged(bool stale) override;

protected:
    void LanguageChanged() override;
    std::string LoadStatus() const override;

private:
    bool HasLoaded = false;
    void GridRunEdit(int col, int row, const std::string& text);
    void ShowRunTable(const TRunTable& table);
    std::string RunLabel;  // what the last runs said
    bool Stale = false;
};
