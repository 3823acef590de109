// The main window of Zindel as a model: it owns the compiler's working
// objects and compiles a language B source in its load button's handler,
// showing the lexemes, the syntax tree and the triads before and after
// each optimisation. Errors are shown in message boxes naming the line.
#pragma once

#include <memory>

#include "LexElem.h"
#include "StagesForm.h"
#include "SyntSymb.h"
#include "Triads.h"

class TZindelForm : public ui::TStagesForm {
public:
    TZindelForm(ui::TMessageService& messages, ui::TOpenDialogService* openDialog = nullptr);
    ~TZindelForm() override;
    TZindelForm(const TZindelForm&) = delete;
    TZindelForm& operator=(const TZindelForm&) = delete;

    void FormCreate();
    void FormClose();
    // Closes the window: FormClose, once.
    void Close();

    void BtnLoadClick() override;
    void BtnExitClick() override { Close(); }

    std::unique_ptr<TLexList> LexList;
    std::unique_ptr<TSymbStack> SymbStack;
    std::unique_ptr<TTriadList> TriadList;

private:
    // The caret at the lexeme, after its box has closed.
    void PointAt(const TLexem& lexem);

    bool Closed = false;
};
