#include "FormZindel.h"

#include "FncTree.h"
#include "Messages.h"
#include "SysUtils.h"

namespace {

ui::TStagesLayout ZindelLayout() {
    ui::TStagesLayout l;
    l.Name = "ZindelForm";
    l.Caption = "Zindel";
    l.FileName = "Zindel.txt";
    l.Window = {251, 108, 546, 440};
    l.PageControl = {0, 0, 537, 369};
    l.GroupText = {8, 8, 516, 329};
    l.EditFile = {10, 16, 386, 21};
    l.BtnFile = {403, 14, 105, 25};
    l.BtnLoad = {403, 44, 105, 25};
    l.ListIdents = {4, 80, 506, 244};
    l.BtnExit = {8, 377, 265, 25};
    l.Ticked = false;
    l.TriadScrollBars = ui::TScrollBars::None;
    return l;
}

}  // namespace

TZindelForm::TZindelForm(ui::TMessageService& messages, ui::TOpenDialogService* openDialog)
    : ui::TStagesForm(messages, openDialog, ZindelLayout()) {
    OnClose = [this] { Close(); };
}

TZindelForm::~TZindelForm() { Close(); }

void TZindelForm::FormCreate() {
    InitIdentTable();
    Created = true;
}

void TZindelForm::FormClose() {
    Compiled.reset();
    FreeIdentTable();
    Terminated = true;
    Changed();
}

namespace {

// Shows the lexemes, the tree and each triad list on their pages as they
// come.
class TShowStages : public TCompileObserver {
public:
    explicit TShowStages(TZindelForm& form) : Form(form) {}
    void Lexemes(const TCompilation& c) override { Form.FillLexGrid(c.Lexemes, c.SourceLexemes); }
    void Tree(const TCompilation& c) override { Form.ShowSyntaxTree(*c.Root); }
    void Triads(TStage stage, const TTriadList& triads) override {
        Form.ShowTriads(static_cast<int>(stage) - static_cast<int>(TStage::Triads), triads);
    }

private:
    TZindelForm& Form;
};

}  // namespace

void TZindelForm::BtnLoadClick() {
    Compiled.reset();
    ResetLexGrid();
    TreeSynt.Clear();

    try {
        ListIdents.LoadFromFile(EditFile.Text);
    } catch (const std::exception&) {
        Messages.Show(ui::TMessageKind::Error, msg::FileReadError());
        return;
    }

    TCompileOptions options;
    options.DeleteConstTriads = CheckDel_C.Checked;
    options.DeleteSameTriads = CheckDelSame.Checked;
    TShowStages show(*this);
    Compiled = Compile(ListIdents.Lines, options, &show);
    const TCompileError& e = Compiled->Error;
    switch (Compiled->Status) {
    case TCompileStatus::ConstantTooLarge:
        // Leaves the handler, as the conversion's own failure.
        throw rtl::EConvertError(e.Message);
    case TCompileStatus::LexicalError:
    case TCompileStatus::SyntaxError:
    case TCompileStatus::SemanticError:
        // The caret goes to the lexeme after the box has closed; a bad
        // lexeme is selected whole.
        Messages.Show(ui::TMessageKind::Warning, e.Message);
        ListIdents.Select(e.Lexem->Offset(),
                          Compiled->Status == TCompileStatus::LexicalError ? e.Lexem->Pos() : 0);
        ListIdents.SetFocus();
        return;
    default:
        return;
    }
}
