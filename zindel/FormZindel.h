// The main window of Zindel as a model: it owns the compiler's working
// objects and compiles a language B source in its load button's handler,
// showing the lexemes, the syntax tree and the triads before and after
// each optimisation. Errors are shown in message boxes naming the line.
#pragma once

#include <memory>

#include "Compile.h"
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

    // The last compilation, with its stages: the window shows them.
    std::unique_ptr<TCompilation> Compiled;
};
