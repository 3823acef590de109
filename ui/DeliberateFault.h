// The teacher's deliberate fault in a stages window (common/Faults.h):
// which one is on, for this window's compilations only (nothing keeps it
// for the next start, and a batch run never has one); what the title and
// the status line say of it while it is on; and, for the last compilation
// that succeeded with it, one of the same source without it, whose tree
// the run page and the steps compare every stage with, the tree too.
// The source view's menu chooses a fault, the grammar page's matrix a
// cell to flip (TStagesForm::ChooseFault). Compiled with each language,
// as the links are.
#pragma once

#include <memory>
#include <utility>

#include "Compile.h"
#include "StagesForm.h"

class TDeliberateFault {
public:
    TDeliberateFault(ui::TStagesForm& form, bool languageA);

    // Switches the fault (a matrix cell as the kinds of the topmost
    // terminal and the input; -1 for the language's own), tells it in the
    // title and the status line, and compiles the shown text again.
    void Set(TFault fault, std::pair<int, int> cell = {-1, -1});
    // The options of the window's next compilation, with the fault on.
    void Apply(TCompileOptions& options) const;
    // After a compilation of the source with options succeeded: the
    // faultless one to compare with, while a fault is on.
    void Succeeded(const rtl::TStringList& source, const TCompileOptions& options);
    // The faultless compilation of the last success, or none.
    std::shared_ptr<const TCompilation> Reference() const { return Faultless; }
    // The title and the status line in the interface language.
    void TellAgain();

private:
    ui::TStagesForm& Form;
    TFault Fault = TFault::None;
    std::pair<int, int> Cell{-1, -1};
    std::shared_ptr<const TCompilation> Faultless;
};
