#include "DeliberateFault.h"

#include "show/FaultShown.h"

TDeliberateFault::TDeliberateFault(ui::TStagesForm& form, bool languageA) : Form(form) {
    Form.FaultChoices = FaultsOf(languageA);
    Form.ChooseFault = [this](TFault fault, std::pair<int, int> cell) { Set(fault, cell); };
}

void TDeliberateFault::Apply(TCompileOptions& options) const {
    options.Fault = Fault;
    options.FaultCell = Cell;
}

namespace {

// The grammar page's cell of the matrix as the parser reads it: flipped,
// and marked, while the fault flips it.
void ShowMatrixCell(ui::TStringGrid& grid, std::pair<TLexKind, TLexKind> cell, bool flipped) {
    const auto [top, input] = cell;
    char relation = PrecedenceMatrix(top, input);
    if (flipped) relation = relation == '<' ? '>' : relation == '>' ? '<' : relation;
    const int col = grid.FixedCols + input, row = grid.FixedRows + top;
    if (col >= grid.ColCount() || row >= grid.RowCount()) return;
    grid.SetCell(col, row, relation == ' ' ? "" : std::string(1, relation));
    grid.SetMarked(col, row, flipped);
    grid.Changed();
}

}  // namespace

void TDeliberateFault::Set(TFault fault, std::pair<int, int> cell) {
    TCompileOptions options;
    Apply(options);
    if (Fault == TFault::Matrix) ShowMatrixCell(Form.GridMatrix, MatrixFaultCell(options), false);
    Fault = fault;
    Cell = fault == TFault::Matrix ? cell : std::pair{-1, -1};
    Apply(options);
    if (Fault == TFault::Matrix) ShowMatrixCell(Form.GridMatrix, MatrixFaultCell(options), true);
    Faultless.reset();
    Form.FaultOn = fault;
    TellAgain();
    // What the window shows is compiled again, with or without the fault;
    // before anything was shown there is nothing to compile.
    if (Form.ListIdents.TextLength() > 0 || !Form.LoadedFile.empty()) Form.CompileShownText();
}

void TDeliberateFault::Succeeded(const rtl::TStringList& source, const TCompileOptions& options) {
    Faultless.reset();
    if (options.Fault != TFault::None) Faultless = CompileWithoutFault(source, options);
}

void TDeliberateFault::TellAgain() {
    TCompileOptions options;
    Apply(options);
    // The grammar page was filled again in the new language.
    if (Fault == TFault::Matrix) ShowMatrixCell(Form.GridMatrix, MatrixFaultCell(options), true);
    Form.ShowFaultMark(FaultMark(options, InterfaceLanguage()), FaultMarkShort(options, InterfaceLanguage()));
}
