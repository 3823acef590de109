/*
 * Puts off the costly proof until its page is open, whether Show finds it open or the user turns
 * to it later. Made holds the result and is also the guard against proving twice; Show empties it
 * for the next compilation. Draw fills the grid and sets the button from Made alone, so it can run
 * at any time.
 */
#include "RunProof.h"

#include "show/RunTable.h"

TRunProof::TRunProof(ui::TStagesForm& form, const ui::TTabSheet& runPage) : Form(form), RunPage(runPage) {
    Form.PageControl1.OnChange = [this, opened = Form.PageControl1.OnChange] {
        if (opened) opened();
        PageOpened();
    };
    Form.BtnProofRun.OnClick = [this] { RunCounterexample(); };
}

bool TRunProof::Open() const {
    const auto& pages = Form.PageControl1.Pages;
    const int at = Form.PageControl1.ActivePageIndex;
    return at >= 0 && at < static_cast<int>(pages.size()) && pages[static_cast<size_t>(at)] == &RunPage;
}

void TRunProof::Show(std::shared_ptr<const TCompilation> c, TCommandLines commands,
                     std::shared_ptr<const TCompilation> reference) {
    Compiled = std::move(c);
    Reference = std::move(reference);
    Commands = commands;
    Made.reset();
    if (Open()) Prove();
    else Draw();
}

void TRunProof::PageOpened() {
    if (Open() && !Made && Compiled) Prove();
}

void TRunProof::Prove() {
    if (!Compiled) return;
    Made = TMade{ProveStages(*Compiled, Commands, Reference.get())};
    Draw();
}

void TRunProof::TellAgain() { Draw(); }

void TRunProof::Draw() {
    ui::TStagesForm::ShowRunTable(Form.GridProof, ProofTable(Proofs()));
    // Without a proof, or with every stage proved, the button is disabled.
    Form.BtnProofRun.SetEnabled(Made && FirstCounterexample(Made->Proofs));
}

void TRunProof::RunCounterexample() {
    const TStageProof* refuted = Made ? FirstCounterexample(Made->Proofs) : nullptr;
    if (!refuted || !OnRun) return;
    // The run comes first, since the button clicked next moves within its steps.
    OnRun(refuted->Input);
    Form.BtnToParting.Click();
}
