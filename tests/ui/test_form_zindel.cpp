// The window of Zindel driven through its handlers, without a display.
#include <gtest/gtest.h>

#include <fstream>

#include "FormTest.h"
#include "SelectionTable.h"
#include "FormZindel.h"
#include "show/SideBySide.h"

// Drives one form object through its controls and checks that its views agree: source text, lexeme
// grid, syntax tree, triad lists, run and proof grids, step bar. A test usually puts a program in
// through the fixture's Load, acts through calls such as Click, EditCell, PressKeys or Tick, then
// reads lines, cells and captions back. Message boxes land in Messages, where their text, kind and
// status line are compared. The form lives through the whole test, so check boxes and start values
// carry over from one load to the next and the order of steps matters. Captions and grid cells are
// in code page 1251 and are converted before they are compared with Russian literals.
template <>
TZindelForm MakeForm<TZindelForm>(TRecordedMessages& messages, TScriptedDialog& dialog) {
    // Returned as a temporary, the form is built directly in the caller's object, with no copy or
    // move that could leave its handlers pointing at an old address.
    return TZindelForm(messages, &dialog);
}

namespace {

// The Load declared here hides the one of TFormTest, so a test that needs another file name has to
// call the base version by its qualified name.
class FormZindel : public TFormTest<TZindelForm> {
protected:
    FormZindel() : TFormTest("zindel") {}
    // Writes the text into Zindel.txt and loads it, with no boxes yet.
    void Load(const std::string& text) {
        // The boxes are cleared before the load and not after it, so whatever a test finds in
        // Messages.Boxes was raised by this load.
        const std::string path = Source("Zindel.txt", text);
        Messages.Boxes.clear();
        TFormTest::Load(path);
    }
};

}  // namespace

TEST_F(FormZindel, StartsWithItsOwnLayout) {
    EXPECT_EQ(Form.Caption, "Zindel");
    EXPECT_EQ(Form.Bounds.Width, 546);
    EXPECT_EQ(Form.EditFile.Text, "Zindel.txt");
    EXPECT_FALSE(Form.CheckDel_C.Checked || Form.CheckDelSame.Checked);
    ASSERT_EQ(Form.PageControl1.Pages.size(), 9u) << "with the run, trace, grammar, picture and side-by-side pages";
    // Pages count from 0, so index 4 is the fifth of the nine tabs.
    EXPECT_EQ(rtl::Cp1251ToUtf8(Form.PageControl1.Pages[4]->Caption), "Выполнение");
    EXPECT_EQ(Form.ListTriadAll.ScrollBars, ui::TScrollBars::None);
    EXPECT_EQ(Form.ListIdents.Bounds.Top, 80);
}

TEST_F(FormZindel, FreshStartDeletesNothing) {
    Load("x := (5 or 2) and ((a or b) xor (a or b));");
    EXPECT_TRUE(Messages.Boxes.empty()) << "no success box";
    EXPECT_EQ(Form.PageControl1.ActivePageIndex, 0) << "the page does not change";
    // With both deletion boxes off, each list keeps all seven triads. A caret marks a reference to
    // an earlier triad: ^2 is the result of triad 2.
    EXPECT_EQ(Lines(Form.ListTriadAll),
              (std::vector<std::string>{"1:\tor (5, 2)", "2:\tor (a, b)", "3:\tor (a, b)", "4:\txor (^2, ^3)",
                                        "5:\tand (^1, ^4)", "6:\t:= (x, ^5)", "7:\tnop (0, 0)"}));
    // 5 or 2 is 7, so triad 1 becomes the constant C (7, 0). Triad 3 repeats triad 2 and becomes
    // same (^2, 0). Both still hold their places, so the numbers of the others do not shift.
    EXPECT_EQ(Lines(Form.ListTriadConst)[0], "1:\tC (7, 0)");
    EXPECT_EQ(Lines(Form.ListTriadSame)[2], "3:\tsame (^2, 0)");
    EXPECT_EQ(Form.GridLex.RowCount(), 23) << "the header and 22 lexemes, no end-marker row";
    EXPECT_EQ(Cell(1, 22), "Разделитель");

    // The boxes take effect at the next compilation here, so the same text is loaded again.
    Form.CheckDel_C.SetChecked(true);
    Form.CheckDelSame.SetChecked(true);
    Load("x := (5 or 2) and ((a or b) xor (a or b));");
    // Two of the seven triads are gone and the rest are renumbered. The old xor (^2, ^3) first
    // becomes xor (^2, ^2), since 3 repeats 2, and then xor (^1, ^1), since the folded triad
    // before it was removed.
    EXPECT_EQ(Lines(Form.ListTriadSame),
              (std::vector<std::string>{"1:\tor (a, b)", "2:\txor (^1, ^1)", "3:\tand (7, ^2)",
                                        "4:\t:= (x, ^3)", "5:\tnop (0, 0)"}));
}

TEST_F(FormZindel, ErrorsNameTheLineAndKeepTheTriadViews) {
    Load("x := a;");
    // Taken from a good compilation, so that each failure below can be shown to leave this list
    // untouched.
    const auto kept = Lines(Form.ListTriadSame);
    // SelStart counts characters from 0 over the whole text, with the line break as two: in the
    // second case "x := a;" takes 7 and the break 2, so y stands at 9. Rows includes the header. A
    // lexical error leaves one row beside it, while a later error keeps all the lexemes. Only the
    // semantic error comes late enough for a tree to exist.
    struct {
        const char* Source;
        const char* Box;
        int SelStart, SelLength, Rows;
        bool Tree;
    } cases[] = {
        {"x := a +\r\n b;", "Неверная лексема \"Недопустимая лексема\" в строке 1!", 7, 1, 2, false},
        {"x := a;\r\ny := b;", "Синтаксическая ошибка в строке 2!", 9, 0, 9, false},
        {"if a then\r\n  7 := b;", "Семантическая ошибка в строке 2!", 13, 0, 8, true},
        {"", "Синтаксическая ошибка в строке 0!", 0, 0, 1, false},
    };
    for (auto& c : cases) {
        // Reset on each round, otherwise the focus given by an earlier case would let the check
        // below pass without this failure setting it.
        Form.ListIdents.Focused = false;
        Load(c.Source);
        ASSERT_EQ(Messages.Boxes.size(), 1u) << c.Source;
        EXPECT_EQ(Messages.Boxes[0].Kind, ui::TMessageKind::Warning);
        EXPECT_EQ(Messages.Boxes[0].Text, c.Box);
        EXPECT_TRUE(Messages.Boxes[0].Status.starts_with(std::string(c.Box) + " — "))
            << "the status line tells the error, and why, while its box is open: " << Messages.Boxes[0].Status;
        EXPECT_EQ(Form.ListIdents.SelStart, c.SelStart) << c.Source;
        EXPECT_EQ(Form.ListIdents.SelLength, c.SelLength) << c.Source;
        EXPECT_TRUE(Form.ListIdents.Focused);
        EXPECT_EQ(Form.GridLex.RowCount(), c.Rows) << c.Source;
        EXPECT_EQ(Form.TreeSynt.Count() > 0, c.Tree) << c.Source;
        EXPECT_EQ(Lines(Form.ListTriadSame), kept);
    }
    // A missing file cannot go through Load, which writes the file first, so the path is typed and
    // the button clicked by hand.
    Form.EditFile.SetText((Dir / "missing.txt").string());
    Messages.Boxes.clear();
    Form.Handle([&] { Form.BtnLoad.Click(); });
    ASSERT_EQ(Messages.Boxes.size(), 1u);
    EXPECT_EQ(Messages.Boxes[0].Kind, ui::TMessageKind::Error);
    EXPECT_EQ(Messages.Boxes[0].Text, "Ошибка чтения файла!");

    // 4294967296 is 2 to the power 32, too large for a signed 32-bit integer. It starts at 14: 9
    // characters for the first line with its break, then 5 for "y := ". As with other lexical
    // errors, one row remains under the header.
    Load("x := 1;\r\ny := 4294967296;");
    ASSERT_EQ(Messages.Boxes.size(), 1u);
    EXPECT_EQ(Messages.Boxes[0].Text, "'4294967296' is not a valid integer value");
    EXPECT_EQ(Messages.Boxes[0].Status, Messages.Boxes[0].Text + " — константа больше 2147483647");
    EXPECT_EQ(Form.GridLex.RowCount(), 2);
    EXPECT_EQ(Form.ListIdents.SelStart, 14) << "the constant is selected";
    EXPECT_EQ(Form.ListIdents.SelLength, 10);
}

// The run page lists the program's variables with their start values, which
// the user edits, and their final values after each stage.
TEST_F(FormZindel, RunPageRunsEveryStageFromTheStartValues) {
    auto cell = [&](int col, int row) { return rtl::Cp1251ToUtf8(Form.GridRun.Cell(col, row)); };
    // Reads as many cells as the grid has columns, so comparing a row also checks the number of
    // stages shown.
    auto row = [&](int r) {
        std::vector<std::string> cells;
        for (int col = 0; col < Form.GridRun.ColCount(); ++col) cells.push_back(cell(col, r));
        return cells;
    };
    using V = std::vector<std::string>;
    Load("if a then x := b or 2 else x := 5 xor a;");
    ASSERT_EQ(Form.GridRun.RowCount(), 4) << "a, x and b";
    EXPECT_EQ(row(0), (V{"Переменная", "Начальное значение", "Дерево", "Триады", "После свёртки",
                         "Без лишних операций"}));
    EXPECT_EQ(row(1), (V{"a", "0", "0", "0", "0", "0"}));
    // a is 0, so the else branch runs: 5 xor 0 is 5.
    EXPECT_EQ(row(2), (V{"x", "0", "5", "5", "5", "5"}));
    EXPECT_EQ(row(3), (V{"b", "0", "", "", "", ""})) << "a branch not taken leaves b unread";
    EXPECT_EQ(rtl::Cp1251ToUtf8(Form.LabelRun.Caption), "Все этапы дают те же значения, что и дерево");

    EXPECT_FALSE(Form.GridRun.Editable(2, 1));
    Form.GridRun.EditCell(2, 1, "9");
    EXPECT_EQ(cell(2, 1), "0") << "only start values are edited";
    Form.GridRun.EditCell(1, 1, "1");
    Form.GridRun.EditCell(1, 3, "4");
    // With a at 1 the then branch runs and b is read: 4 or 2 is 6. An edit of a start value runs
    // the stages again without a new load.
    EXPECT_EQ(row(2), (V{"x", "0", "6", "6", "6", "6"}));
    // Refused text raises a box and leaves the old value in the cell.
    Form.GridRun.EditCell(1, 3, "four");
    ASSERT_EQ(Messages.Boxes.size(), 1u);
    EXPECT_EQ(Messages.Boxes[0].Text, "b: нужно целое число от -2147483648 до 2147483647");
    EXPECT_EQ(cell(1, 3), "4");

    // The start values stay for the next compilation; a failed one leaves
    // the page as it was.
    Load("x := b or a;");
    // Variables are listed in order of first appearance, so x is now row 1, b row 2 and a row 3.
    // Their values are kept by name: b is still 4 and a still 1, and 4 or 1 is 5.
    EXPECT_EQ(row(1), (V{"x", "0", "5", "5", "5", "5"}));
    Load("x := ;");
    EXPECT_EQ(row(1), (V{"x", "0", "5", "5", "5", "5"}));

    // A stage that computes something else is marked where it differs.
    Load("x := b or a;");
    // Changes the compiled list in place, turning the second operand of the or from a into the
    // number 0. Only the last stage runs this list, so the earlier columns stay right.
    TTriad& orTriad = Form.Compiled->Triads.Triad(0);
    orTriad.SetArgKind(2, akNumber);
    orTriad.SetArgValue(2, 0);
    // b already is 4; entering it again is what reruns the stages. The altered list gives 4 or 0,
    // which is 4, against 5 elsewhere.
    Form.GridRun.EditCell(1, 2, "4");
    EXPECT_EQ(row(1), (V{"x", "0", "5", "5", "5", "4"}));
    EXPECT_TRUE(Form.GridRun.Marked(5, 1));
    EXPECT_FALSE(Form.GridRun.Marked(4, 1));
    EXPECT_EQ(rtl::Cp1251ToUtf8(Form.LabelRun.Caption), "Этапы расходятся с деревом: x");
}

// The pages of Zindel are linked as Tarvek's are, without commands.
TEST_F(FormZindel, PagesAreLinked) {
    const std::string text = "x := (5 or 2) and ((a or b) xor (a or b));";
    Load(text);
    // One past the start puts the click inside the word, and the whole word must become selected.
    Form.ListIdents.ClickAt(static_cast<int>(text.find("xor")) + 1);
    EXPECT_EQ(text.substr(static_cast<size_t>(Form.ListIdents.SelStart), static_cast<size_t>(Form.ListIdents.SelLength)),
              "xor");
    EXPECT_EQ(Form.TreeSynt.Node(Form.TreeSynt.Selected).Text, "xor");
    // CurrentLine counts from 0, so 3 is the line of triad 4.
    EXPECT_EQ(Form.ListTriadAll.CurrentLine, 3);
    EXPECT_EQ(Form.ListTriadSame.Lines[Form.ListTriadSame.CurrentLine], "4:\txor (^2, ^2)");

    // Turns the state bits of each line's mark into one letter, so a whole list compares as a
    // string: F for folded, R for repeated, C for a triad whose operand was replaced, K for one
    // left as it was.
    auto marks = [](const ui::TTextView& view) {
        std::string out;
        for (uint8_t m : view.LineMarks) out += "KFRNC"[m & ui::lmStateMask];
        return out;
    };
    EXPECT_EQ(marks(Form.ListTriadConst), "FKKKCKK") << "5 or 2 folded, and 7 with it";
    EXPECT_EQ(marks(Form.ListTriadSame), "KKRCKKK") << "the second a or b repeated";
}

// The table of clicks that the dump tools and the page answer too, clicked
// in order on one window: each click replaces all that the last selected.
TEST_F(FormZindel, AnswersTheTableOfClicks) {
    // The table's options are the dump's: both passes delete what they fold and repeat.
    Form.CheckDel_C.SetChecked(true);
    Form.CheckDelSame.SetChecked(true);
    std::string loaded;
    for (const TSelectionCase& c : ReadSelectionCases("zindel")) {
        // Loading only when the source changes keeps the selection of the previous click in place,
        // which the next click has to replace.
        if (c.Source != loaded) {
            std::string text;
            // The table's line breaks are single characters; they are widened to two, as in the
            // texts the other tests load.
            for (const char ch : rtl::Utf8ToCp1251(c.Source)) text += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
            TFormTest::Load(Source("clicks.txt", text));
            loaded = c.Source;
        }
        const std::optional<TClick> click = ParseClick(c.Click);
        ASSERT_TRUE(click) << c.Click;
        EXPECT_EQ(ClickOnForm(Form, Form.Links.Note, *click, nullptr, 0,
                              [this](std::function<void()> f) { Form.Handle(f); }),
                  c.Answer)
            << c.Click << " on\n" << c.Source;
    }
}

// The bar under the pages steps through the compilation and the runs of
// the start values, in the interface language.
TEST_F(FormZindel, StepsGoThroughTheCompilationAndTheRuns) {
    const auto step = [&] { return rtl::Cp1251ToUtf8(Form.LabelStep.Caption); };
    // Typing the number does not move by itself; Enter does. Step numbers run through all phases
    // in one sequence, so the ones used here hold for this source and these start values, and a
    // change to either can shift them.
    const auto go = [&](int number) {
        Form.EditStep.SetText(std::to_string(number));
        Form.Handle([&] { Form.EditStep.PressEnter(); });
    };
    Load("if a then x := (5 or 2) xor b else x := 5 xor a;\r\n");
    go(92);
    EXPECT_EQ(step(), "свёртка, 2 из 8: триада 2 свёрнута в константу 7: её операнды — константы");
    EXPECT_EQ(Form.ListTriadAll.CurrentLine, 1);
    EXPECT_EQ(Form.ListTriadConst.CurrentLine, 1);
    ASSERT_TRUE(Form.PressKeys("Alt+End"));
    EXPECT_EQ(Form.EditStep.Text, "121") << "the runs from the start values the run page shows";

    // With a at 1 the then branch is taken, and with b at 3 its result is 7 xor 3, which is 4. The
    // runs take a longer path than before, so the last step moves from 121 to 128.
    Form.GridRun.EditCell(1, 1, "1");
    Form.GridRun.EditCell(1, 3, "3");
    ASSERT_TRUE(Form.PressKeys("Alt+End"));
    EXPECT_EQ(Form.EditStep.Text, "128");
    go(114);
    EXPECT_EQ(step(), "выполнение триад, 4 из 6: триада 4: := (x, ^3): x = 4");
    EXPECT_EQ(rtl::Cp1251ToUtf8(Form.LabelStepDetail.Caption), "Значения (* — изменено этим шагом): x = 4*");
    EXPECT_EQ(Form.ListTriadAll.CurrentLine, 3);
    Form.Handle([&] { Form.BtnToParting.Click(); });
    EXPECT_EQ(rtl::Cp1251ToUtf8(Form.StatusLine.Caption), "Все этапы присваивают то же, что дерево");

    Form.SetLanguage(TLanguage::English);
    EXPECT_EQ(step(), "run of the triads, 4 of 6: triad 4: := (x, ^3): x = 4");
    EXPECT_EQ(Form.LabelStepDetail.Caption, "Values (* changed by this step): x = 4*");
    EXPECT_EQ(Form.BtnStepForward.Hint, "One step forward (F8)");
    Form.SetLanguage(TLanguage::Russian);
}

// Typing compiles the text shown, without a box, and marks the error.
TEST_F(FormZindel, TypingCompilesWithoutABoxAndMarksTheError) {
    Load("x := a;\r\n");
    Messages.Boxes.clear();
    rtl::TStringList lines;
    lines.SetText("x := a b;\r\n");
    Form.ListIdents.Edit(std::move(lines));
    ASSERT_TRUE(Form.TimerCompile.Active);
    // Fires the timer by hand, so the delayed compilation happens at once and the test does not
    // wait.
    Form.TimerCompile.Tick();
    ASSERT_FALSE(Form.Compiled->Succeeded());
    EXPECT_TRUE(Messages.Boxes.empty());
    // b is the eighth character of "x := a b;", at offset 7 counted from 0.
    EXPECT_EQ(Form.ListIdents.ErrorStart, 7);
    EXPECT_EQ(rtl::Cp1251ToUtf8(Form.StatusLine.Caption), "Синтаксическая ошибка в строке 1! — «b» не может идти после «a»");
    // The note beside the error's line says why, in the interface language.
    EXPECT_EQ(rtl::Cp1251ToUtf8(Form.ListIdents.ErrorNote), "«b» не может идти после «a»");
    Form.SetLanguage(TLanguage::English);
    EXPECT_EQ(Form.ListIdents.ErrorNote, "'b' cannot follow 'a'");
    Form.SetLanguage(TLanguage::Russian);
    // The list was moved from by the earlier edit, so it is filled again before it is used.
    lines.SetText("x := a and b;\r\n");
    Form.ListIdents.Edit(std::move(lines));
    // The key compiles at once, with no tick of the timer. An ErrorStart of -1 means that no error
    // is marked.
    ASSERT_TRUE(Form.PressKeys("F9"));
    EXPECT_TRUE(Form.Compiled->Succeeded());
    EXPECT_EQ(Form.ListIdents.ErrorStart, -1);
    EXPECT_TRUE(Form.ListIdents.ErrorNote.empty());
    EXPECT_TRUE(Messages.Boxes.empty());
}

// A deliberate fault of language B: told in the title, its stages compared
// with the tree of the source compiled without it, a column of its own.
TEST_F(FormZindel, ADeliberateFaultIsComparedWithTheFaultlessTree) {
    auto row = [&](int r) {
        std::vector<std::string> cells;
        for (int col = 0; col < Form.GridRun.ColCount(); ++col) cells.push_back(rtl::Cp1251ToUtf8(Form.GridRun.Cell(col, r)));
        return cells;
    };
    using V = std::vector<std::string>;
    Load("x := a and b or (5 xor 3) and c;");
    EXPECT_EQ(Form.FaultChoices, (std::vector<TFault>{TFault::Matrix, TFault::FoldVariable, TFault::JumpPastTarget}));
    // Rows 2 to 4 are a, b and c, set to 1, 1 and 7. 5 xor 3 is 6, so x is (1 and 1) or (6 and 7),
    // which is 7.
    for (int r = 2; r <= 4; ++r) Form.GridRun.EditCell(1, r, r == 4 ? "7" : "1");
    EXPECT_EQ(row(1), (V{"x", "0", "7", "7", "7", "7"}));

    Form.Handle([&] { Form.ChooseFault(TFault::FoldVariable, {-1, -1}); });
    EXPECT_EQ(rtl::Cp1251ToUtf8(Form.Caption),
              "Zindel - Намеренная ошибка: свёртка принимает операнд, который не константа, за 0");
    EXPECT_EQ(row(0), (V{"Переменная", "Начальное значение", "Без ошибки", "Дерево", "Триады", "После свёртки",
                         "Без лишних операций"}));
    // The extra column moves the later ones right by one, so column 5 is now the folded stage.
    // Taking a, b and c as 0 there makes both sides of the or 0. The last stage starts from the
    // folded triads and gives 0 too.
    EXPECT_EQ(row(1), (V{"x", "0", "7", "7", "7", "0", "0"}));
    EXPECT_TRUE(Form.GridRun.Marked(5, 1));
    EXPECT_EQ(rtl::Cp1251ToUtf8(Form.LabelRun.Caption), "Этапы расходятся с деревом: x");

    Form.Handle([&] { Form.ChooseFault(TFault::None, {-1, -1}); });
    EXPECT_EQ(Form.Caption, "Zindel");
    EXPECT_EQ(row(1), (V{"x", "0", "7", "7", "7", "7"}));
}

// The run page proves the stages for every start value; a counterexample
// becomes the start values when its button runs it.
TEST_F(FormZindel, TheRunPageProvesEveryStageAndRunsACounterexample) {
    const auto proof = [&] {
        std::vector<std::string> v;
        for (int row = 1; row < Form.GridProof.RowCount(); ++row)
            v.push_back(rtl::Cp1251ToUtf8(Form.GridProof.Cell(0, row) + ": " + Form.GridProof.Cell(1, row)));
        return v;
    };
    // Finds the page by its sheet and not by a fixed index. The loop has no bound, so SheetRun
    // must be among the pages.
    int runPage = 0;
    while (Form.PageControl1.Pages[static_cast<size_t>(runPage)] != &Form.SheetRun) ++runPage;
    Form.PageControl1.ActivePageIndex = runPage;
    Form.PageControl1.OnChange();
    Load("x := a and 5 or b;");
    EXPECT_EQ(proof(), (std::vector<std::string>{"Триады: общий список: доказано для всех входов",
                                                 "Триады после свёртки: доказано для всех входов",
                                                 "Триады без лишних операций: доказано для всех входов"}));
    Form.Handle([&] { Form.ChooseFault(TFault::FoldVariable, {-1, -1}); });
    ASSERT_EQ(proof().size(), 4u);
    // The fault adds a row, which moves the folded stage from index 1 to 2. Only the start of the
    // text is compared, because the values of a counterexample are not fixed by this test.
    EXPECT_EQ(proof()[2].rfind("Триады после свёртки: контрпример: a=", 0), 0u) << proof()[2];
    ASSERT_TRUE(Form.BtnProofRun.Enabled);
    Form.Handle([&] { Form.BtnProofRun.Click(); });
    EXPECT_EQ(rtl::Cp1251ToUtf8(Form.LabelRun.Caption), "Этапы расходятся с деревом: x");
    Form.Handle([&] { Form.ChooseFault(TFault::None, {-1, -1}); });
}

// Zindel has no commands: the two triad lists alone, side by side.
TEST_F(FormZindel, TwoOptionSetsAreShownSideBySide) {
    Load("x := (5 or 2) and (12 xor 10) or a;\r\n");
    // The last of the nine pages. OnChange is called by hand after the index is set.
    Form.PageControl1.ActivePageIndex = 8;
    Form.PageControl1.OnChange();
    ASSERT_EQ(Form.GridSide.ColCount(), 2);
    EXPECT_EQ(rtl::Cp1251ToUtf8(Form.GridSide.Cell(1, 0)), "Справа: триады");
    EXPECT_EQ(Form.CheckSideRight[4].Parent, nullptr) << "no box for commands";
    // Counts the marked rows of the left column below the header. The constants fold on the right,
    // 5 or 2 to 7, 12 xor 10 to 6 and then 7 and 6 to 6, so the left side has triads that differ.
    int marked = 0;
    for (int row = 1; row < Form.GridSide.RowCount(); ++row) marked += Form.GridSide.Marked(0, row);
    EXPECT_GT(marked, 0) << "folded on the right only";
    // The same passes on both sides must give the same lists, so no mark may remain.
    Form.Side.SetPasses(kSidePassesAll, kSidePassesAll);
    marked = 0;
    for (int row = 1; row < Form.GridSide.RowCount(); ++row) marked += Form.GridSide.Marked(0, row);
    EXPECT_EQ(marked, 0);
}

// Zindel has no commands to predict; its parser's next action is asked.
TEST_F(FormZindel, PredictModeAsksTheParsersNextAction) {
    Load("x := a and b;\r\n");
    ASSERT_EQ(Form.BtnPredict.MenuItems.size(), 7u) << "off, all, four phases, save";
    Form.Handle([&] { Form.BtnPredict.Choose(1); });
    // Stops one step before parsing, so that the next step forward enters it and raises the
    // question. Nothing is on the stack yet, so the first action has to be a shift.
    Form.Handle([&] { Form.Steps.GoTo(Form.Steps.Timeline()->PhaseStart(TPhase::Parse) - 1); });
    Form.Handle([&] { Form.BtnStepForward.Click(); });
    ASSERT_TRUE(Form.Steps.Question());
    EXPECT_EQ(rtl::Cp1251ToUtf8(Form.Steps.Question()->Choices[static_cast<size_t>(Form.Steps.Question()->Right)]),
              "перенос в стек");
    // Answers with the index the question itself holds as right, so the score must count one
    // correct answer out of one.
    Form.Handle([&] { Form.BtnAnswer.Choose(Form.Steps.Question()->Right); });
    EXPECT_EQ(rtl::Cp1251ToUtf8(Form.LabelScore.Caption), "Счёт: 1 из 1");
}
