/*
 * Compiles one source twice and shows the two results in a single table. A new source or a changed
 * set of passes clears Drawn, and Draw runs at once on an open page or later from PageOpened. The
 * check boxes themselves hold the choice of passes, read through Passes, while Shown and Count
 * keep the last table for a change of language.
 */
#include "StageSideBySide.h"

#include "Texts.h"

// Without commands PassCount is one less, and the loops leave the last box of each side alone.
TStageSideBySide::TStageSideBySide(ui::TStagesForm& form, bool commands)
    : Form(form), PassCount(commands ? kSidePassCount : kSidePassCount - 1) {
    Form.PageControl1.OnChange = [this, opened = Form.PageControl1.OnChange] {
        if (opened) opened();
        PageOpened();
    };
    for (ui::TCheckBox* checks : {Form.CheckSideLeft, Form.CheckSideRight})
        for (int i = 0; i < PassCount; ++i)
            checks[i].OnClick = [this] {
                Drawn = false;
                if (Open()) Draw();
            };
    SetPasses(kSideStartLeft, kSideStartRight);
}

bool TStageSideBySide::Open() const {
    const auto& pages = Form.PageControl1.Pages;
    const int at = Form.PageControl1.ActivePageIndex;
    return at >= 0 && at < static_cast<int>(pages.size()) && pages[static_cast<size_t>(at)] == &Form.SheetSide;
}

void TStageSideBySide::Show(const rtl::TStringList* source) {
    if (source) Source = *source;
    else Source.reset();
    Drawn = false;
    if (Open()) Draw();
}

void TStageSideBySide::SetPasses(unsigned left, unsigned right) {
    for (int i = 0; i < PassCount; ++i) {
        // Bit i belongs to box i: 5 is binary 101 and ticks boxes 0 and 2. Passes builds the same
        // number back.
        Form.CheckSideLeft[i].SetChecked(left & (1u << i));
        Form.CheckSideRight[i].SetChecked(right & (1u << i));
    }
    Drawn = false;
    if (Open()) Draw();
}

unsigned TStageSideBySide::Passes(int side) const {
    const ui::TCheckBox* checks = side == 0 ? Form.CheckSideLeft : Form.CheckSideRight;
    unsigned passes = 0;
    for (int i = 0; i < PassCount; ++i)
        if (checks[i].Checked) passes |= 1u << i;
    return passes;
}

void TStageSideBySide::TellAgain() {
    // Empty headers mean that nothing has been drawn yet. Otherwise the stored table gets its
    // words again without a new compilation.
    if (Shown.Headers.empty()) return;
    TellSideBySide(Shown, Count, InterfaceLanguage());
    ui::TStagesForm::ShowRunTable(Form.GridSide, Shown);
    Form.LabelSide.Caption = Shown.Label;
    Form.LabelSide.Changed();
}

void TStageSideBySide::PageOpened() {
    if (Open() && !Drawn) Draw();
}

void TStageSideBySide::Draw() {
    Drawn = true;
    const unsigned left = Passes(0), right = Passes(1);
    std::unique_ptr<TCompilation> a, b;
    // With no source both pointers stay null, and the table is made from them.
    if (Source) {
        a = CompileSide(*Source, left);
        b = CompileSide(*Source, right);
    }
    Shown = SideBySideTable(a.get(), b.get(), left, right, InterfaceLanguage(), &Count);
    ui::TStagesForm::ShowRunTable(Form.GridSide, Shown);
    Form.LabelSide.Caption = Shown.Label;
    Form.LabelSide.Changed();
}
