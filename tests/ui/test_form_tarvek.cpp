// The window of Tarvek driven through its handlers, without a display.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "FormTest.h"
#include "SelectionTable.h"
#include "common/ExplorerTexts.h"
#include "names/FncTree.h"
#include "FormTarvek.h"

namespace fs = std::filesystem;

template <>
TTarvekForm MakeForm<TTarvekForm>(TRecordedMessages& messages, TScriptedDialog& dialog) {
    return TTarvekForm({"/usr/bin/tarvek"}, messages, &dialog);
}

namespace {

class FormTarvek : public TFormTest<TTarvekForm> {
protected:
    FormTarvek() : TFormTest("tarvek") {}
    // Changes a line of the newest program in the commands view, as a
    // user may; false when no line reads so.
    bool EditCommand(const std::string& line, const std::string& with) {
        std::vector<std::string> lines = Form.ListAsm.Lines.ToVector();
        const auto at = std::find(lines.begin() + Form.LastProgramLine, lines.end(), line);
        if (at == lines.end()) return false;
        *at = with;
        rtl::TStringList changed;
        for (const std::string& l : lines) changed.Add(l);
        Form.ListAsm.SetLines(std::move(changed));
        return true;
    }
};

}  // namespace

TEST_F(FormTarvek, StartsWithItsLayoutCaptionsAndTickedOptions) {
    EXPECT_EQ(Form.Caption, "Tarvek");
    EXPECT_EQ(Form.EditFile.Text, "Tarvek1.txt");
    EXPECT_TRUE(Form.CheckDel_C.Checked && Form.CheckDelSame.Checked && Form.CheckAsm.Checked);
    EXPECT_EQ(Form.PageControl1.ActivePageIndex, 0);
    ASSERT_EQ(Form.PageControl1.Pages.size(), 10u) << "with the run, trace, grammar, picture and side-by-side pages";
    EXPECT_EQ(rtl::Cp1251ToUtf8(Form.PageControl1.Pages[4]->Caption), "Команды");
    EXPECT_EQ(rtl::Cp1251ToUtf8(Form.PageControl1.Pages[5]->Caption), "Выполнение");
    EXPECT_FALSE(Form.BtnRun.Enabled) << "nothing to run yet";
    EXPECT_EQ(Form.GridLex.RowCount(), 2);
    EXPECT_EQ(Form.GridLex.ColCount(), 3);
    EXPECT_EQ(Form.GridLex.ColWidths, (std::vector<int>{54, 194, 263}));
    EXPECT_EQ(Cell(0, 0), "") << "header texts come with the first load";
    EXPECT_EQ(rtl::Cp1251ToUtf8(Form.BtnLoad.Caption), "&Загрузить файл");
    EXPECT_EQ(Form.FileOpenDlg.Filter, "Text files (*.txt)|*.txt|All files (*.*)|*.*");
    EXPECT_FALSE(Form.BatchRun);
}

TEST_F(FormTarvek, LoadButtonFollowsTheFileName) {
    Form.EditFile.SetText("");
    EXPECT_FALSE(Form.BtnLoad.Enabled);
    Form.Handle([&] { Form.BtnLoad.Click(); });
    EXPECT_TRUE(Messages.Boxes.empty()) << "a disabled button does nothing";
    Form.EditFile.SetText("x");
    EXPECT_TRUE(Form.BtnLoad.Enabled);
}

TEST_F(FormTarvek, FileDialog) {
    Form.EditFile.SetText("");
    Dialog.Answer = std::nullopt;
    Form.BtnFile.Click();
    EXPECT_EQ(Form.EditFile.Text, "");
    EXPECT_FALSE(Form.BtnLoad.Enabled) << "a cancelled dialog changes nothing";
    ASSERT_EQ(Dialog.Asked.size(), 1u);
    EXPECT_EQ(Dialog.Asked[0].DefaultExt, "txt");
    EXPECT_TRUE(Dialog.Asked[0].FileMustExist && Dialog.Asked[0].PathMustExist);
    Dialog.Answer = "/home/user/prog.txt";
    Form.BtnFile.Click();
    EXPECT_EQ(Form.EditFile.Text, "/home/user/prog.txt");
    EXPECT_TRUE(Form.BtnLoad.Enabled);
}

TEST_F(FormTarvek, SuccessFillsEveryViewAndEndsOnCommands) {
    Load(Source("ok.txt", "prog\r\n  x := 1 + 2;\r\n  CompileTest := x\r\nend.\r\n"));
    ASSERT_EQ(Messages.Boxes.size(), 1u);
    EXPECT_EQ(Messages.Boxes[0].Kind, ui::TMessageKind::Information);
    EXPECT_EQ(Messages.Boxes[0].Text, "Компиляция успешно выполнена!");
    EXPECT_EQ(Form.PageControl1.ActivePageIndex, 4);
    EXPECT_EQ(Cell(0, 0), "№ п/п");
    EXPECT_EQ(Cell(2, 0), "Значение");
    ASSERT_EQ(Form.GridLex.RowCount(), 13) << "the header, 11 lexemes and the end marker";
    EXPECT_EQ(Cell(0, 1), "1");
    EXPECT_EQ(Cell(1, 1), "Ключевое слово");
    EXPECT_EQ(Cell(2, 2), "x");
    EXPECT_EQ(Cell(2, 12), "Конец строки");
    ASSERT_EQ(Form.TreeSynt.TopLevel().size(), 1u);
    const int top = Form.TreeSynt.TopLevel()[0];
    EXPECT_EQ(Form.TreeSynt.Node(top).Text, "E");
    EXPECT_EQ(Form.TreeSynt.Selected, top);
    EXPECT_EQ(Form.TreeSynt.Node(top).Children.size(), 3u);
    for (int i = 0; i < Form.TreeSynt.Count(); ++i) EXPECT_TRUE(Form.TreeSynt.Node(i).Expanded);
    EXPECT_EQ(Lines(Form.ListTriadAll), (std::vector<std::string>{"1:\t+ (1, 2)", "2:\t:= (x, ^1)",
                                                                   "3:\t:= (CompileTest, x)", "4:\tnop (0, 0)"}));
    EXPECT_EQ(Lines(Form.ListTriadConst),
              (std::vector<std::string>{"1:\t:= (x, 3)", "2:\t:= (CompileTest, x)", "3:\tnop (0, 0)"}));
    EXPECT_EQ(Form.ListAsm.Lines[0], "program MyTarvek;");
    EXPECT_EQ(Form.ListAsm.Lines.Back(), "end.");
    EXPECT_FALSE(fs::exists(Dir / "ok.asm")) << "the window saves nothing";

    // A second success appends a second program below the first.
    const int lines = Form.ListAsm.Lines.Count();
    Load(Source("ok.txt", "prog\r\n  x := 1 + 2;\r\n  CompileTest := x\r\nend.\r\n"));
    EXPECT_EQ(Form.ListAsm.Lines.Count(), 2 * lines);
}

TEST_F(FormTarvek, ErrorsSelectTheFaultyText) {
    struct {
        const char* Source;
        const char* Box;
        int SelStart, SelLength, Rows;
        bool Tree;
    } cases[] = {
        {"prog\r\n  x := 12x end.", "Неверная лексема \"Недопустимая лексема\" в строке 2!", 13, 3, 2, false},
        {"prog\r\n  x := 1;\r\n  else end.", "Синтаксическая ошибка в строке 3 поз. 3!", 19, 0, 9, false},
        {"prog x := 1;\r\n  InpVar := 2 end.", "Семантическая ошибка в строке 2 поз. 3!", 16, 0, 11, true},
        {"prog x := 1", "Синтаксическая ошибка в строке 1 поз. 0!", 11, 0, 6, false},
        {"", "Синтаксическая ошибка в строке 0 поз. 0!", 0, 0, 2, false},
    };
    for (auto& c : cases) {
        Messages.Boxes.clear();
        Form.ListIdents.Focused = false;
        Load(Source("bad.txt", c.Source));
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
        EXPECT_EQ(Form.PageControl1.ActivePageIndex, 0);
    }
    // After a lexical error: the header and one empty row.
    Load(Source("bad.txt", "prog }"));
    EXPECT_EQ(Form.GridLex.RowCount(), 2);
    EXPECT_EQ(Cell(1, 0), "Лексема");
    EXPECT_EQ(Cell(0, 1), "");
    // The empty source gets the end marker row, numbered 1.
    Load(Source("empty.txt", ""));
    EXPECT_EQ(Cell(2, 1), "Конец строки");
}

TEST_F(FormTarvek, FailedCompilationsKeepTheTriadViewsAndSaySo) {
    // What each label begins with: the notice, the legend, or nothing.
    const auto notices = [&] {
        std::vector<std::string> begins;
        for (const ui::TLabel* label : {&Form.LabelTriads, &Form.LabelAsmStale, &Form.LabelRunStale}) {
            const std::string text = rtl::Cp1251ToUtf8(label->Caption);
            begins.push_back(text.starts_with("Текст не компилируется: здесь последняя успешная компиляция") ? "notice"
                             : text.starts_with("Триад: 2 / 2 / 2.")                                      ? "legend"
                                                                                                           : text);
        }
        return begins;
    };
    const std::string notice = "notice";
    Load(Source("ok.txt", "prog CompileTest := InpVar end."));
    EXPECT_EQ(notices(), (std::vector<std::string>{"legend", "", ""}));
    const auto before = Lines(Form.ListTriadSame);
    const int asmLines = Form.ListAsm.Lines.Count();
    Load(Source("bad.txt", "prog x := 1;\r\n  InpVar := 2 end."));
    EXPECT_EQ(Lines(Form.ListTriadSame), before);
    EXPECT_EQ(Form.ListAsm.Lines.Count(), asmLines);
    EXPECT_EQ(notices(), (std::vector<std::string>{notice, notice, notice}));
    Load(Source("ok.txt", "prog CompileTest := InpVar end."));
    EXPECT_EQ(notices(), (std::vector<std::string>{"legend", "", ""}));
    Load(Source("bad.txt", "prog x := 1;\r\n  InpVar := 2 end."));
    Load(Source("missing.txt", "x"));
    fs::remove(Dir / "missing.txt");
    Messages.Boxes.clear();
    Load((Dir / "missing.txt").string());
    ASSERT_EQ(Messages.Boxes.size(), 1u);
    EXPECT_EQ(Messages.Boxes[0].Kind, ui::TMessageKind::Error);
    EXPECT_EQ(Messages.Boxes[0].Text, "Ошибка чтения файла!");
    EXPECT_EQ(Form.GridLex.RowCount(), 2);
    EXPECT_EQ(Lines(Form.ListTriadSame), before);
}

TEST_F(FormTarvek, TooLargeConstantShowsTheConversionFailure) {
    Load(Source("big.txt", "prog x := 99999999999 end."));
    ASSERT_EQ(Messages.Boxes.size(), 1u);
    EXPECT_EQ(Messages.Boxes[0].Kind, ui::TMessageKind::Error);
    EXPECT_EQ(Messages.Boxes[0].Text, "'99999999999' is not a valid integer value");
    EXPECT_EQ(Messages.Boxes[0].Status, Messages.Boxes[0].Text + " — константа больше 2147483647");
    EXPECT_EQ(Form.ListIdents.SelStart, 10) << "the constant is selected";
    EXPECT_EQ(Form.ListIdents.SelLength, 11);
    EXPECT_EQ(Form.GridLex.RowCount(), 2);
    EXPECT_EQ(Form.TreeSynt.Count(), 0);
    // The program goes on.
    Load(Source("ok.txt", "prog CompileTest := InpVar end."));
    EXPECT_EQ(Messages.Boxes.back().Kind, ui::TMessageKind::Information);
}

TEST_F(FormTarvek, CompilationsShareTheIdentifierTable) {
    Load(Source("one.txt", "prog alpha := 1; CompileTest := alpha end."));
    Load(Source("two.txt", "prog beta := 2; CompileTest := beta end."));
    const auto lines = Form.ListAsm.Lines.ToVector();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "  beta,alpha: integer;"), lines.end())
        << "the second program declares the names of the first source too";

    // The table keeps a case twin and a word of the output program from
    // sources that did not compile; the var section declares neither.
    Load(Source("three.txt", "prog Beta := 3; begin := 1; CompileTest := Beta end."));
    Load(Source("four.txt", "prog CompileTest := InpVar end."));
    const auto later = Form.ListAsm.Lines.ToVector();
    EXPECT_NE(std::find(later.begin(), later.end(), "  Beta,alpha: integer;"), later.end());
}

TEST_F(FormTarvek, CheckBoxesChooseTheDeletions) {
    Form.CheckDel_C.SetChecked(false);
    Form.CheckDelSame.SetChecked(false);
    Form.CheckAsm.SetChecked(false);
    Load(Source("ok.txt", "prog x := (1 + 2) + (InpVar + 1); CompileTest := (InpVar + 1) + x end."));
    const auto same = Lines(Form.ListTriadSame);
    EXPECT_NE(std::find(same.begin(), same.end(), "1:\tC (3, 0)"), same.end());
    EXPECT_NE(std::find(same.begin(), same.end(), "5:\tsame (^2, 0)"), same.end());
    const auto asmLines = Form.ListAsm.Lines.ToVector();
    EXPECT_EQ(std::count(asmLines.begin(), asmLines.end(), "\tinc\teax"), 0);
}

TEST_F(FormTarvek, ExitClosesTheWindow) {
    Form.BtnExit.Click();
    EXPECT_TRUE(Form.Terminated);
    EXPECT_FALSE(Form.Compiled);
}

TEST_F(FormTarvek, BatchWritesTheProgramTheWindowShows) {
    // Enough statements for a batch run to write its program in pieces.
    std::string text = "prog\r\n  { a comment }\r\n";
    for (int i = 0; i < 20000; ++i) {
        const std::string x = "x" + std::to_string(i % 50), n = std::to_string(i);
        text += "  if (" + x + " < " + n + ") " + x + " := (a + " + n + ") - (b + " + x + ") else b := a + " + n + ";\r\n";
    }
    text += "  CompileTest := x1\r\nend.";
    const std::string source = Source("big.txt", text);
    const std::string shown = (Dir / "shown.asm").string(), batch = (Dir / "batch.asm").string();
    for (bool optimise : {false, true}) {
        const TSymbol* root = nullptr;
        ASSERT_EQ(Form.CompileSource(source, shown, "", root, true, true, true, true, true, optimise), crDone);
        ASSERT_EQ(Form.CompileSource(source, batch, "", root, false, true, true, true, true, optimise), crDone);
        const std::string expected = rtl::ReadFileBytes(shown);
        EXPECT_GT(expected.size(), size_t{8} << 20) << "more than two pieces";
        EXPECT_TRUE(rtl::ReadFileBytes(batch) == expected) << "optimise " << optimise;
        EXPECT_EQ(std::distance(fs::directory_iterator(Dir), {}), 3) << "no temporary file is left";
    }
}

// The run page runs every stage of the last successful compilation with the
// InpVar entered; the commands are read as the commands view shows them.
TEST_F(FormTarvek, RunPageComparesEveryStageWithTheTree) {
    auto run = [&](const std::string& input) {
        Messages.Boxes.clear();
        Form.EditInpVar.SetText(input);
        Form.Handle([&] { Form.BtnRun.Click(); });
    };
    auto cell = [&](int col, int row) { return rtl::Cp1251ToUtf8(Form.GridRun.Cell(col, row)); };
    auto column = [&](const std::string& name) {
        for (int col = 0; col < Form.GridRun.ColCount(); ++col)
            if (cell(col, 0) == name) return col;
        return -1;
    };
    Load(Source("sum.txt", "prog\r\n  s := 0;\r\n  s := s + InpVar;\r\n  CompileTest := s\r\nend.\r\n"));
    ASSERT_TRUE(Form.BtnRun.Enabled);
    run("7");
    ASSERT_EQ(Form.GridRun.RowCount(), 6);
    const std::vector<std::string> stages{"Синтаксическое дерево", "Триады: общий список", "Триады после свёртки",
                                          "Триады без лишних операций", "Команды"};
    for (int row = 1; row <= 5; ++row) {
        EXPECT_EQ(cell(0, row), stages[row - 1]);
        EXPECT_EQ(cell(1, row), "7") << row;
        EXPECT_EQ(cell(3, row), row == 1 ? "образец" : "совпадает") << row;
        EXPECT_EQ(cell(column("s"), row), "7") << row;
        EXPECT_EQ(cell(column("InpVar"), row), "7") << row;
    }
    EXPECT_EQ(column("s"), 4) << "the program's variables in the order they appear";
    std::vector<std::string> headers;
    for (int col = 0; col < Form.GridRun.ColCount(); ++col) headers.push_back(cell(col, 0));
    EXPECT_EQ(std::count(headers.begin(), headers.end(), "CompileTest"), 1) << "the result has its own column only";
    // Enter in the input runs as the button does.
    Form.EditInpVar.SetText("9");
    Form.Handle([&] { Form.EditInpVar.PressEnter(); });
    EXPECT_EQ(cell(1, 1), "9");
    run("7");

    run("x7");
    ASSERT_EQ(Messages.Boxes.size(), 1u);
    EXPECT_EQ(Messages.Boxes[0].Text, "InpVar: нужно целое число от -2147483648 до 2147483647");
    EXPECT_EQ(cell(1, 1), "7") << "the table stays";
    run("2147483648");
    EXPECT_EQ(Messages.Boxes.size(), 1u);

    // A failed compilation leaves the page to the last success.
    Load(Source("bad.txt", "prog\r\n  s := ;\r\nend.\r\n"));
    run("-3");
    EXPECT_TRUE(Messages.Boxes.empty());
    EXPECT_EQ(cell(1, 5), "-3");

    // A command changed in the view is run as shown, and found out.
    ASSERT_TRUE(EditCommand("\tadd\teax,InpVar\t{ 2:\t+ (s, InpVar) }", "\tsub\teax,InpVar"));
    run("5");
    EXPECT_EQ(cell(1, 5), "-5");
    EXPECT_EQ(cell(3, 5), "отличается: s");
    EXPECT_TRUE(Form.GridRun.Marked(3, 5));
    EXPECT_TRUE(Form.GridRun.Marked(column("s"), 5));
    EXPECT_FALSE(Form.GridRun.Marked(column("InpVar"), 5));
    EXPECT_FALSE(Form.GridRun.Marked(3, 4));
    ASSERT_TRUE(EditCommand("\tsub\teax,InpVar", "\tfoo\teax"));
    run("5");
    EXPECT_EQ(cell(3, 5), "не выполнено: unknown command: foo\teax");
    EXPECT_TRUE(Form.GridRun.Marked(3, 5));
}

// A place in the source, a lexeme, a node, a triad in any pane and a
// command each select what is related to them on the other pages; the
// triad panes mark what each pass did.
TEST_F(FormTarvek, PagesAreLinkedToTheSourceAndToEachOther) {
    const std::string text = "prog\r\n  a := InpVar + 1;\r\n  b := (a + 2) - (a + 2);\r\n  c := 2 + 3;\r\n"
                             "  CompileTest := a + b\r\nend.\r\n";
    Load(Source("links.txt", text));
    auto selected = [&] {
        return text.substr(static_cast<size_t>(Form.ListIdents.SelStart), static_cast<size_t>(Form.ListIdents.SelLength));
    };
    auto current = [&](const ui::TTextView& view) {
        return view.CurrentLine < 0 ? std::string("-") : std::string(view.Lines[view.CurrentLine]);
    };
    auto node = [&] { return Form.TreeSynt.Node(Form.TreeSynt.Selected).Text; };
    auto note = [&] { return rtl::Cp1251ToUtf8(Form.Links.Note); };

    // From the source: the "+" of InpVar + 1.
    Form.ListIdents.ClickAt(static_cast<int>(text.find("+ 1")));
    EXPECT_EQ(selected(), "+");
    EXPECT_EQ(Cell(2, Form.GridLex.SelectedRow), "+");
    EXPECT_EQ(node(), "+");
    EXPECT_EQ(current(Form.ListTriadAll), "1:\t+ (InpVar, 1)");
    EXPECT_EQ(current(Form.ListTriadSame), "1:\t+ (InpVar, 1)");
    EXPECT_EQ(current(Form.ListAsm), "\tmov\teax,InpVar");
    EXPECT_EQ(Form.ListAsm.LinkedLines.size(), 2u) << "the load and the inc";

    // An operand selects the triads of the operation it is in.
    Form.ListIdents.ClickAt(static_cast<int>(text.find("InpVar")) + 2);
    EXPECT_EQ(selected(), "InpVar");
    EXPECT_EQ(current(Form.ListTriadAll), "1:\t+ (InpVar, 1)");

    // From a triad that folding deleted: its source, and a note.
    Form.ListTriadAll.ClickLine(6);
    EXPECT_EQ(selected(), "2 + 3");
    EXPECT_EQ(current(Form.ListTriadConst), "-");
    EXPECT_EQ(current(Form.ListTriadSame), "-");
    EXPECT_EQ(note(), "Триада 7 свёрнута в константу и удалена");
    EXPECT_TRUE(Form.ListAsm.LinkedLines.empty());

    // From the repeated a + 2, which the removal deleted.
    Form.ListTriadConst.ClickLine(3);
    EXPECT_EQ(selected(), "a + 2");
    EXPECT_EQ(text.find("a + 2", text.find("a + 2") + 1), static_cast<size_t>(Form.ListIdents.SelStart)) << "the second one";
    EXPECT_EQ(current(Form.ListTriadAll), "4:\t+ (a, 2)");
    EXPECT_EQ(current(Form.ListTriadSame), "-");
    EXPECT_EQ(note(), "Триада 4 удалена как лишняя операция");

    // From a command: its triad in every pane, renumbered on the way.
    const std::vector<std::string> lines = Lines(Form.ListAsm);
    const int store = static_cast<int>(std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
                                           return l.find("{ 6:") != std::string::npos;
                                       }) - lines.begin());
    Form.ListAsm.ClickLine(store);
    EXPECT_EQ(Form.ListAsm.CurrentLine, store);
    EXPECT_EQ(current(Form.ListTriadAll), "8:\t:= (c, ^7)");
    EXPECT_EQ(current(Form.ListTriadConst), "7:\t:= (c, 5)");
    EXPECT_EQ(current(Form.ListTriadSame), "6:\t:= (c, 5)");
    EXPECT_EQ(selected(), "c := 2 + 3");
    EXPECT_EQ(note(), "");

    // From a node: the statement and every triad made for it.
    EXPECT_EQ(node(), "E");
    Form.TreeSynt.Click(Form.TreeSynt.Selected);
    EXPECT_EQ(selected(), "c := 2 + 3");
    EXPECT_EQ(Form.ListTriadAll.LinkedLines, (std::vector<int>{6, 7}));
    EXPECT_EQ(Form.ListTriadSame.LinkedLines, (std::vector<int>{5}));

    // The panes scroll together: 2 + 3 folded away, so the others show
    // the triad after it, c := 5.
    Form.ListTriadAll.OnScrolled(6);
    EXPECT_EQ(Form.ListTriadConst.TopLine, 6);
    EXPECT_EQ(Form.ListTriadSame.TopLine, 5);

    // An operand ^n leads to triad n.
    Form.Links.JumpToOperand(2, 3);
    EXPECT_EQ(current(Form.ListTriadSame), "3:\t+ (a, 2)");

    // What each pass did.
    using ui::TLineMark;
    auto marks = [](const ui::TTextView& view) {
        std::string out;
        for (uint8_t m : view.LineMarks) out += "KFRNC"[m & ui::lmStateMask];
        return out;
    };
    EXPECT_EQ(marks(Form.ListTriadAll), "KKKRKKFKKKK");
    EXPECT_EQ(marks(Form.ListTriadConst), "KKKKKKCNNN");
    EXPECT_EQ(marks(Form.ListTriadSame), "KKKCNNNNN");

    // After a failed compilation the triad panes still show, and link,
    // the last success, but no longer point into the new source.
    Load(Source("bad.txt", "prog\r\n  InpVar := 1\r\nend.\r\n"));
    const int before = Form.ListIdents.SelStart;
    Form.ListTriadAll.ClickLine(0);
    EXPECT_EQ(current(Form.ListTriadSame), "1:\t+ (InpVar, 1)");
    EXPECT_EQ(Form.ListIdents.SelStart, before);
}

// The traces are made when their page opens, and their rows are linked.
TEST_F(FormTarvek, TracePagesShowHowTheStagesWork) {
    const std::string text = "prog\r\n  x := 12 + InpVar;\r\n  CompileTest := x\r\nend.\r\n";
    Load(Source("trace.txt", text));
    EXPECT_FALSE(Form.Traces.Traced()) << "nothing is traced until the page opens";
    EXPECT_TRUE(Form.ListParseTrace.LineCount() == 0);
    const auto& pages = Form.PageControl1.Pages;
    const int tracePage = static_cast<int>(std::find(pages.begin(), pages.end(), &Form.SheetTrace) - pages.begin());
    ASSERT_EQ(tracePage, 6) << "after the run page";
    EXPECT_EQ(rtl::Cp1251ToUtf8(pages[7]->Caption), "Грамматика");
    Form.PageControl1.ActivePageIndex = tracePage;
    Form.PageControl1.OnChange();
    ASSERT_TRUE(Form.Traces.Traced());

    const std::vector<std::string> scan = Lines(Form.ListScanTrace);
    ASSERT_EQ(scan.size(), 4u + 19 + 18 + 4) << "a line a character";
    EXPECT_EQ(scan[3], "0\t4\tg\tPro\tStart\t" + rtl::Utf8ToCp1251("Ключевое слово prog"));
    const std::vector<std::string> parse = Lines(Form.ListParseTrace);
    EXPECT_TRUE(parse.back().ends_with("\taccept")) << parse.back();
    EXPECT_EQ(Lines(Form.ListTriadBuild)[0].substr(0, 19), "1:\t+ (12, InpVar)\tE");

    // A scanner step selects its character.
    Form.ListScanTrace.ClickLine(9);  // line 1, column 6: the "=" of ":="
    EXPECT_EQ(Form.ListIdents.SelStart, static_cast<int>(text.find('=')));
    EXPECT_EQ(Form.ListIdents.SelLength, 1);

    // A reduction selects the node it made, and the matrix cell it read.
    const int reduce = static_cast<int>(std::find_if(parse.begin(), parse.end(), [](const std::string& l) {
                                            return l.find("\treduce 22\t") != std::string::npos;
                                        }) - parse.begin());
    ASSERT_LT(reduce, static_cast<int>(parse.size()));
    Form.ListParseTrace.ClickLine(reduce);
    EXPECT_EQ(text.substr(static_cast<size_t>(Form.ListIdents.SelStart), static_cast<size_t>(Form.ListIdents.SelLength)),
              "12 + InpVar");
    EXPECT_EQ(Form.TreeSynt.Node(Form.TreeSynt.Selected).Text, "E");
    int marked = 0;
    for (int row = 0; row < Form.GridMatrix.RowCount(); ++row)
        for (int col = 0; col < Form.GridMatrix.ColCount(); ++col)
            if (Form.GridMatrix.Marked(col, row)) {
                ++marked;
                EXPECT_EQ(Form.GridMatrix.Cell(col, row), ">");
                EXPECT_EQ(Form.GridMatrix.Cell(0, row), "+") << "the topmost terminal";
                EXPECT_EQ(Form.GridMatrix.Cell(col, 0), ";") << "the input";
            }
    EXPECT_EQ(marked, 1);

    // A tree node selects the step that made it.
    Form.ListParseTrace.ShowLinks(-1, {});
    Form.TreeSynt.Click(Form.TreeSynt.Selected);
    EXPECT_EQ(Form.ListParseTrace.CurrentLine, reduce);

    // The grammar's tables.
    EXPECT_EQ(Form.GridRules.Cell(2, 22), "E + E");
    EXPECT_EQ(Form.GridMatrix.RowCount(), Form.GridMatrix.ColCount());

    // A new compilation drops the traces until the page opens again.
    Form.PageControl1.ActivePageIndex = 0;
    Load(Source("trace.txt", text));
    EXPECT_FALSE(Form.Traces.Traced());
}

// The table of clicks that the dump tools and the page answer too, clicked
// in order on one window: each click replaces all that the last selected.
TEST_F(FormTarvek, AnswersTheTableOfClicks) {
    std::string loaded;
    for (const TSelectionCase& c : ReadSelectionCases("tarvek")) {
        if (c.Source != loaded) {
            std::string text;
            for (const char ch : rtl::Utf8ToCp1251(c.Source)) text += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
            Load(Source("clicks.txt", text));
            loaded = c.Source;
        }
        const std::optional<TClick> click = ParseClick(c.Click);
        ASSERT_TRUE(click) << c.Click;
        EXPECT_EQ(ClickOnForm(Form, Form.Links.Note, *click, &Form.ListAsm, Form.LastProgramLine,
                              [this](std::function<void()> f) { Form.Handle(f); }),
                  c.Answer)
            << c.Click << " on\n" << c.Source;
    }
}

TEST_F(FormTarvek, RunPageNeverCutsAStepCount) {
    Load(Source("loop.txt", "prog\r\n  s := 0;\r\n  while (s < InpVar) do s := s + 1;\r\n  CompileTest := s\r\nend.\r\n"));
    Form.EditInpVar.SetText("300000");
    Form.Handle([&] { Form.BtnRun.Click(); });
    size_t longest = 0;
    for (int row = 1; row < Form.GridRun.RowCount(); ++row) longest = std::max(longest, Form.GridRun.Cell(2, row).size());
    EXPECT_GE(longest, 7u);
    EXPECT_GE(Form.GridRun.ColWidths[2], 7 * static_cast<int>(longest) + 12);
}

// In English, every caption and hint of the window and every text of its
// tables is English; back in Russian, they are as before.
namespace {

// Every caption and hint of the form's controls.
std::vector<std::string> CaptionsAndHints(const TTarvekForm& form) {
    std::vector<std::string> all;
    for (const ui::TControl* control : form.Controls) {
        all.push_back(control->Hint);
        if (auto* c = dynamic_cast<const ui::TButton*>(control)) all.push_back(c->Caption);
        if (auto* c = dynamic_cast<const ui::TCheckBox*>(control)) all.push_back(c->Caption);
        if (auto* c = dynamic_cast<const ui::TGroupBox*>(control)) all.push_back(c->Caption);
        if (auto* c = dynamic_cast<const ui::TLabel*>(control)) all.push_back(c->Caption);
        if (auto* c = dynamic_cast<const ui::TTabSheet*>(control)) all.push_back(c->Caption);
    }
    return all;
}

// Whether a Windows-1251 text has a Cyrillic letter.
bool HasCyrillic(const std::string& cp1251) {
    return std::any_of(cp1251.begin(), cp1251.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b >= 0xC0 || b == 0xA8 || b == 0xB8;
    });
}

}  // namespace

TEST(FormTarvekLanguage, EveryCaptionFollowsTheInterfaceLanguage) {
    const auto texts = [] {
        TRecordedMessages messages;
        TScriptedDialog dialog;
        TTarvekForm form({"tarvek"}, messages, &dialog);
        std::vector<std::string> all = CaptionsAndHints(form);
        all.push_back(form.Caption);
        for (const ui::TStringGrid* grid : {&form.GridLex, &form.GridRun, &form.GridRules, &form.GridMatrix})
            for (int col = 0; col < grid->ColCount(); ++col) all.push_back(grid->Cell(col, 0));
        for (int row = 0; row < form.GridMatrix.RowCount(); ++row) all.push_back(form.GridMatrix.Cell(0, row));
        all.push_back(TriadLegend(1, 2, 3));
        all.push_back(StaleNotice());
        form.Close();
        return all;
    };
    const std::vector<std::string> russian = texts();
    SetInterfaceLanguage(TLanguage::English);
    const std::vector<std::string> english = texts();
    SetInterfaceLanguage(TLanguage::Russian);
    for (const std::string& text : english) EXPECT_FALSE(HasCyrillic(text)) << rtl::Cp1251ToUtf8(text);
    EXPECT_EQ(texts(), russian);
    EXPECT_NE(english, russian);
}

// The language chosen in the window: every text it shows, including what
// the pages say of the compilations, follows at once; Russian again gives
// the same bytes as before; the log and the output program stay Russian.
TEST_F(FormTarvek, ChoosingTheLanguageRetellsEveryTextAndBack) {
    const auto texts = [&] {
        std::vector<std::string> all = CaptionsAndHints(Form);
        for (const ui::TStringGrid* grid : {&Form.GridLex, &Form.GridRules, &Form.GridMatrix})
            for (int col = 0; col < grid->ColCount(); ++col) all.push_back(grid->Cell(col, 0));
        for (int row = 0; row < Form.GridRun.RowCount(); ++row)
            for (int col = 0; col < 4; ++col) all.push_back(Form.GridRun.Cell(col, row));
        for (int row = 0; row < Form.GridLex.RowCount(); ++row)
            for (int col = 1; col < 3; ++col) all.push_back(Form.GridLex.Cell(col, row));
        return all;
    };
    // A success that was run, then a syntax error: notices, a legend, a
    // run table and an error in the status line.
    Load(Source("sum.txt", "prog\r\n  s := 2 + 3;\r\n  CompileTest := s + InpVar\r\nend.\r\n"));
    Form.EditInpVar.SetText("7");
    Form.BtnRun.Click();
    Load(Source("bad.txt", "prog\r\n  x := 1;\r\n  else end.\r\n"));
    const std::vector<std::string> russian = texts();
    ASSERT_EQ(rtl::Cp1251ToUtf8(Form.StatusLine.Caption), "Синтаксическая ошибка в строке 3 поз. 3! — «else» не может идти после «;»");
    EXPECT_EQ(rtl::Cp1251ToUtf8(Form.BtnLanguage.Caption), "Язык / Language");
    ASSERT_EQ(Form.BtnLanguage.MenuItems.size(), 2u);
    EXPECT_EQ(rtl::Cp1251ToUtf8(Form.BtnLanguage.MenuItems[1]), "English");
    EXPECT_EQ(Form.BtnLanguage.MenuTicked, 0);

    int told = 0;
    Form.OnLanguageChanged = [&] { ++told; };
    Form.BtnLanguage.Choose(1);
    EXPECT_EQ(InterfaceLanguage(), TLanguage::English);
    EXPECT_EQ(told, 1) << "the face keeps the choice";
    EXPECT_EQ(Form.BtnLanguage.MenuTicked, 1);
    for (const std::string& text : texts()) EXPECT_FALSE(HasCyrillic(text)) << rtl::Cp1251ToUtf8(text);
    EXPECT_EQ(Form.StatusLine.Caption, "Syntax error at line 3, column 3! \x97 'else' cannot follow ';'");
    EXPECT_EQ(rtl::Cp1251ToUtf8(Form.GridRun.Cell(3, 2)), "agrees");
    EXPECT_EQ(Form.GridLex.Cell(1, 1), "Keyword");
    // A load in English: its box and status are English, its log Russian.
    Messages.Boxes.clear();
    Load(Source("bad2.txt", "prog }"));
    ASSERT_EQ(Messages.Boxes.size(), 1u);
    EXPECT_EQ(Messages.Boxes[0].Text, "Invalid lexeme \"unrecognised text\" at line 1!");
    const std::string logName = (Dir / "errors.log").string();
    Form.OpenErrorLog(logName);
    const TSymbol* root = nullptr;
    EXPECT_EQ(Form.CompileSource(Source("bad3.txt", "prog\r\n  x := 1;\r\n  else end."), "", logName, root, false, true, true,
                                 true, true, true),
              crSyntaxError);
    Form.Log.Close();
    std::ifstream logFile(logName, std::ios::binary);
    const std::string log{std::istreambuf_iterator<char>(logFile), {}};
    EXPECT_NE(rtl::Cp1251ToUtf8(log).find("Синтаксическая ошибка в строке 3 поз. 3!"), std::string::npos) << log;

    Load(Source("bad.txt", "prog\r\n  x := 1;\r\n  else end.\r\n"));
    Form.BtnLanguage.Choose(0);
    EXPECT_EQ(InterfaceLanguage(), TLanguage::Russian);
    EXPECT_EQ(texts(), russian);
}

// The bar under the pages steps through the compilation and its runs:
// every page follows the step, and the bar says what happened and why.
TEST_F(FormTarvek, StepsGoThroughEveryStageForwardAndBack) {
    const auto step = [&] { return rtl::Cp1251ToUtf8(Form.LabelStep.Caption); };
    const auto detail = [&] { return rtl::Cp1251ToUtf8(Form.LabelStepDetail.Caption); };
    const auto go = [&](int number) {
        Form.EditStep.SetText(std::to_string(number));
        Form.Handle([&] { Form.EditStep.PressEnter(); });
    };
    Load(Source("steps.txt", "prog\r\n  a := 2 + 3;\r\n  b := InpVar + a;\r\n  c := InpVar + a;\r\n"
                             "  CompileTest := b + c\r\nend.\r\n"));
    EXPECT_EQ(step(), "Шаги появятся после компиляции: нажмите любую кнопку шагов");
    EXPECT_TRUE(Form.EditStep.Text.empty());

    // The first move makes the steps and shows the first.
    ASSERT_TRUE(Form.PressKeys("F8"));
    EXPECT_EQ(Form.EditStep.Text, "1");
    EXPECT_EQ(rtl::Cp1251ToUtf8(Form.LabelStepCount.Caption), "из 158");
    EXPECT_EQ(Form.TrackSteps.Max, 157);
    EXPECT_EQ(step(), "сканер, 1 из 79: строка 1, позиция 1: «p», состояние Start -> P");
    EXPECT_EQ(Form.ListIdents.SelStart, 0);
    EXPECT_EQ(Form.ListIdents.SelLength, 1);

    struct {
        int Step;
        const char* Line;        // the bar's line begins so
        int Triad, Fold, Same;   // the current line of each triad pane, or -1
        int Node;                // the tree's selected node (pre-order), or -1 for any
    } table[] = {
        {80, "разбор, 1 из 46: на вершине «маркер», на входе «prog», отношение <: перенос в стек", -1, -1, -1, -1},
        {126, "триады, 1 из 9: триада 1: + (2, 3) из узла E -> E + E (правило 22)", 0, -1, -1, -1},
        {135, "свёртка, 1 из 9: триада 1 свёрнута в константу 5 и удалена: её операнды — константы", 0, -1, -1, -1},
        {136, "свёртка, 2 из 9: триада 2 -> 1: := (a, 5): операнд заменён константой", 1, 0, -1, -1},
        {147, "лишние операции, 4 из 8: триада 4 удалена: то же, что триада 2", -1, 3, -1, -1},
        {153, "команды, 2 из 7: триада 2: + (InpVar, a): команд 3: mov eax,InpVar; add eax,a; mov ebx,eax", -1, -1, 1, -1},
    };
    for (const auto& row : table) {
        go(row.Step);
        EXPECT_EQ(Form.EditStep.Text, std::to_string(row.Step));
        EXPECT_EQ(step().rfind(row.Line, 0), 0u) << step();
        const ui::TTextView* panes[] = {&Form.ListTriadAll, &Form.ListTriadConst, &Form.ListTriadSame};
        const int expected[] = {row.Triad, row.Fold, row.Same};
        for (int pass = 0; pass < 3; ++pass)
            if (expected[pass] >= 0) {
                EXPECT_EQ(panes[pass]->CurrentLine, expected[pass]) << row.Step << " pane " << pass;
            }
    }
    // What the step has not made yet is drawn as such: the lexemes the
    // scanner has not emitted, the nodes no reduction has made, the triads
    // not built, folded or checked yet.
    const auto nodesMade = [&] {
        int made = 0;
        for (int node = 0; node < Form.TreeSynt.Count(); ++node) made += Form.TreeSynt.NodeMade(node);
        return made;
    };
    struct {
        int Step;
        int Lexemes, Nodes, Triads, Fold, Same;  // made so far; -1: all
    } made[] = {
        {1, 0, 0, 0, 0, 0},     {6, 1, 0, 0, 0, 0},    {78, 24, 0, 0, 0, 0}, {79, -1, 0, 0, 0, 0}, {84, -1, 2, 0, 0, 0},
        {125, -1, -2, 0, 0, 0}, {126, -1, -2, 1, 0, 0}, {136, -1, -2, -1, 1, 0}, {147, -1, -2, -1, -1, 3},
        {153, -1, -2, -1, -1, -1},
    };
    for (const auto& row : made) {
        go(row.Step);
        EXPECT_EQ(Form.GridLex.MadeRows, row.Lexemes) << row.Step;
        EXPECT_EQ(nodesMade(), row.Nodes == -2 ? Form.TreeSynt.Count() : row.Nodes) << row.Step;
        EXPECT_EQ(Form.ListTriadAll.MadeLines, row.Triads) << row.Step;
        EXPECT_EQ(Form.ListTriadConst.MadeLines, row.Fold) << row.Step;
        EXPECT_EQ(Form.ListTriadSame.MadeLines, row.Same) << row.Step;
    }
    // In the tree so far, a node made is made whole.
    for (int number = 80; number <= 125; ++number) {
        go(number);
        for (int node = 0; node < Form.TreeSynt.Count(); ++node)
            for (int child : Form.TreeSynt.Node(node).Children)
                EXPECT_TRUE(!Form.TreeSynt.NodeMade(node) || Form.TreeSynt.NodeMade(child)) << number;
    }

    // A parser step shows the stack; the command step selects its commands.
    go(82);
    EXPECT_EQ(detail(), "Стек: маркер prog a");
    // It lights the matrix cell it read: 'a' on top, ':=' next.
    std::vector<std::string> lit;
    for (int row = 1; row < Form.GridMatrix.RowCount(); ++row)
        for (int col = 1; col < Form.GridMatrix.ColCount(); ++col)
            if (Form.GridMatrix.Marked(col, row))
                lit.push_back(Form.GridMatrix.Cell(0, row) + " " + Form.GridMatrix.Cell(col, 0));
    EXPECT_EQ(lit, std::vector<std::string>{"a :="});
    go(153);
    ASSERT_GE(Form.ListAsm.CurrentLine, 0);
    EXPECT_EQ(Form.ListAsm.Lines[Form.ListAsm.CurrentLine].rfind("\tmov\teax,InpVar", 0), 0u);

    // Back, by phases, to the ends.
    Form.Handle([&] { Form.BtnStepBack.Click(); });
    EXPECT_EQ(Form.EditStep.Text, "152");
    Form.Handle([&] { Form.BtnStepPhaseBack.Click(); });
    EXPECT_EQ(Form.EditStep.Text, "144");
    Form.Handle([&] { Form.BtnStepPhaseBack.Click(); });
    EXPECT_EQ(Form.EditStep.Text, "135");
    Form.Handle([&] { Form.BtnStepPhaseForward.Click(); });
    EXPECT_EQ(Form.EditStep.Text, "144");
    ASSERT_TRUE(Form.PressKeys("Alt+End"));
    EXPECT_EQ(Form.EditStep.Text, "158");
    ASSERT_TRUE(Form.PressKeys("Alt+Home"));
    EXPECT_EQ(Form.EditStep.Text, "1");
    Form.TrackSteps.MoveTo(99);
    EXPECT_EQ(Form.EditStep.Text, "100");
    go(100000);
    EXPECT_EQ(Form.EditStep.Text, "158") << "a number past the end goes to the last step";

    // Playing steps on at each tick until it is paused.
    go(1);
    Form.Handle([&] { Form.BtnStepPlay.Click(); });
    EXPECT_TRUE(Form.TimerSteps.Active);
    EXPECT_EQ(rtl::Cp1251ToUtf8(Form.BtnStepPlay.Caption), "Пауза");
    Form.TimerSteps.Tick();
    Form.TimerSteps.Tick();
    EXPECT_EQ(Form.EditStep.Text, "3");
    Form.BtnStepSpeed.Choose(3);
    EXPECT_EQ(Form.TimerSteps.Interval, 100);
    ASSERT_TRUE(Form.PressKeys("F5"));
    EXPECT_FALSE(Form.TimerSteps.Active);

    // A run adds its steps, with the values; a changed command parts from
    // the tree, and the run page's button goes to where.
    Form.EditInpVar.SetText("4");
    Form.Handle([&] { Form.BtnRun.Click(); });
    ASSERT_TRUE(Form.PressKeys("Alt+End"));
    EXPECT_EQ(rtl::Cp1251ToUtf8(Form.LabelStepCount.Caption), "из 204");
    go(166);
    EXPECT_EQ(step().rfind("выполнение дерева, 8 из 8:", 0), 0u) << step();
    EXPECT_EQ(detail(), "Значения (* — изменено этим шагом): a = 5, b = 9, c = 9, CompileTest = 18*");
    ASSERT_TRUE(EditCommand("\tadd\teax,a\t{ 2:\t+ (InpVar, a) }", "\tsub\teax,a"));
    Form.Handle([&] { Form.BtnRun.Click(); });
    ASSERT_TRUE(Form.BtnToParting.Enabled);
    Form.Handle([&] { Form.BtnToParting.Click(); });
    EXPECT_EQ(rtl::Cp1251ToUtf8(Form.StatusLine.Caption),
              "Этап «asm» расходится с деревом на шаге 7: b = -1, а у дерева 9");
    EXPECT_EQ(step().rfind("выполнение команд, 7 из ", 0), 0u) << step();
    EXPECT_NE(detail().find("b = -1*"), std::string::npos) << detail();

    // A syntax error's steps end where the parse stopped.
    Load(Source("bad.txt", "prog\r\n  s := (1;\r\nend.\r\n"));
    ASSERT_TRUE(Form.PressKeys("Alt+End"));
    EXPECT_EQ(step(), "разбор, 8 из 8: разбор закончен ошибкой: Синтаксическая ошибка в строке 2 поз. 10!");
    EXPECT_FALSE(Form.BtnToParting.Enabled);
}

// The source view is an editor: what the user types is compiled after a
// pause (or at once with F9) without a box and without moving the caret,
// the error's place is marked, and Ctrl+S saves the text.
TEST_F(FormTarvek, TheSourceIsEditedCompiledAsTypedAndSaved) {
    const std::string path = Source("typed.txt", "prog\r\n  a := 1;\r\n  CompileTest := a\r\nend.\r\n");
    Load(path);
    Messages.Boxes.clear();
    const auto type = [&](const std::string& text) {
        rtl::TStringList lines;
        lines.SetText(text);
        Form.ListIdents.Select(9, 0);
        Form.ListIdents.Edit(std::move(lines));
    };
    type("prog\r\n  a := 1;\r\n  CompileTest := a else\r\nend.\r\n");
    EXPECT_TRUE(Form.TimerCompile.Active) << "compiled after a pause";
    EXPECT_TRUE(Form.Compiled->Succeeded()) << "not yet";
    Form.TimerCompile.Tick();
    EXPECT_FALSE(Form.TimerCompile.Active);
    ASSERT_FALSE(Form.Compiled->Succeeded());
    EXPECT_TRUE(Messages.Boxes.empty()) << "no box while typing";
    EXPECT_EQ(Form.ListIdents.SelStart, 9) << "the caret stays";
    EXPECT_EQ(rtl::Cp1251ToUtf8(Form.StatusLine.Caption).rfind("Синтаксическая ошибка в строке 3 поз. 20! — ", 0), 0u)
        << rtl::Cp1251ToUtf8(Form.StatusLine.Caption);
    EXPECT_EQ(Form.ListIdents.ErrorStart, 36) << "the else";
    EXPECT_EQ(Form.ListIdents.ErrorLength, 4);
    EXPECT_EQ(Form.PageControl1.ActivePageIndex, 4) << "the page stays";

    // F9 compiles at once; a success clears the mark and shows no box.
    Form.CompileAsTyped = false;
    type("prog\r\n  a := 2;\r\n  CompileTest := a\r\nend.\r\n");
    EXPECT_FALSE(Form.TimerCompile.Active) << "the option is off";
    ASSERT_TRUE(Form.PressKeys("F9"));
    EXPECT_TRUE(Form.Compiled->Succeeded());
    EXPECT_EQ(Form.ListIdents.ErrorStart, -1);
    EXPECT_TRUE(Messages.Boxes.empty());
    EXPECT_TRUE(Form.SourceEdited);
    // The loaded file's program stays; a typed one replaces the one typed before.
    const int lines = Form.ListAsm.Lines.Count();
    const int typedFrom = Form.LastProgramLine;
    EXPECT_GT(typedFrom, 0);
    ASSERT_TRUE(Form.PressKeys("F9"));
    EXPECT_EQ(Form.ListAsm.Lines.Count(), lines);
    EXPECT_EQ(Form.LastProgramLine, typedFrom);

    // Ctrl+S writes the text under the file's name.
    ASSERT_TRUE(Form.PressKeys("Ctrl+S"));
    EXPECT_FALSE(Form.SourceEdited);
    std::ifstream saved(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), "prog\r\n  a := 2;\r\n  CompileTest := a\r\nend.\r\n");
    // Without a name it asks for one.
    Form.EditFile.SetText("");
    Dialog.Answer = (Dir / "named.txt").string();
    ASSERT_TRUE(Form.PressKeys("Ctrl+S"));
    ASSERT_EQ(Dialog.Asked.size(), 1u);
    EXPECT_TRUE(Dialog.Asked[0].Save);
    EXPECT_TRUE(fs::exists(Dir / "named.txt"));
    EXPECT_EQ(Form.EditFile.Text, (Dir / "named.txt").string());
    // The load button still reads the file, as before.
    Load(path);
    EXPECT_EQ(Messages.Boxes.size(), 1u) << "the load's own box";
}

// A teacher's deliberate fault is the window's alone: told in the title
// and before the status line, the stages compared with the tree of the
// source compiled without it (on the run page and by the steps), and gone
// once switched off. The grammar page's matrix flips a chosen cell.
TEST_F(FormTarvek, ADeliberateFaultIsToldAndComparedWithTheFaultlessTree) {
    const auto cell = [&](int col, int row) { return rtl::Cp1251ToUtf8(Form.GridRun.Cell(col, row)); };
    const auto status = [&] { return rtl::Cp1251ToUtf8(Form.StatusLine.Caption); };
    const auto run = [&] {
        Form.EditInpVar.SetText("3");
        Form.Handle([&] { Form.BtnRun.Click(); });
    };
    const auto verdicts = [&] {
        std::vector<std::string> v;
        for (int row = 1; row < Form.GridRun.RowCount(); ++row) v.push_back(cell(0, row) + ": " + cell(3, row));
        return v;
    };
    Load(Source("faults.txt", "prog\r\n  a := InpVar;\r\n  b := a + 1;\r\n  a := a + a;\r\n  c := a + 1;\r\n"
                              "  d := 2147483647 + 2;\r\n  CompileTest := b - c + d\r\nend.\r\n"));
    EXPECT_EQ(Form.FaultChoices.size(), Faults().size()) << "language A has every fault";
    Messages.Boxes.clear();

    Form.Handle([&] { Form.ChooseFault(TFault::FoldNoWrap, {-1, -1}); });
    EXPECT_TRUE(Messages.Boxes.empty()) << "compiled again as typed, without a box";
    const std::string mark = "Намеренная ошибка: свёртка без переноса через 32 бита: сумма за пределом остаётся на пределе";
    EXPECT_EQ(rtl::Cp1251ToUtf8(Form.Caption), "Tarvek - " + mark);
    EXPECT_EQ(status(), "Ошибка fold-no-wrap | Компиляция успешно выполнена!");
    run();
    EXPECT_EQ(verdicts(), (std::vector<std::string>{
                              "Дерево без ошибки: образец", "Синтаксическое дерево: совпадает",
                              "Триады: общий список: совпадает", "Триады после свёртки: отличается: d",
                              "Триады без лишних операций: отличается: d", "Команды: отличается: d"}));
    Form.Handle([&] { Form.BtnToParting.Click(); });
    EXPECT_NE(status().find(" | Этап «fold» расходится с деревом без ошибки на шаге "), std::string::npos) << status();
    EXPECT_EQ(rtl::Cp1251ToUtf8(Form.LabelStep.Caption).rfind("выполнение после свёртки", 0), 0u)
        << rtl::Cp1251ToUtf8(Form.LabelStep.Caption);

    // '-' on the stack before '+' flipped: b - (c + d), and the tree itself
    // parts from the faultless one.
    int plus = -1, minus = -1;
    for (int col = 1; col < Form.GridMatrix.ColCount(); ++col)
        if (Form.GridMatrix.Cell(col, 0) == "+") plus = col;
    for (int row = 1; row < Form.GridMatrix.RowCount(); ++row)
        if (rtl::Cp1251ToUtf8(Form.GridMatrix.Cell(0, row)) == "- (бинарный)") minus = row;
    ASSERT_TRUE(plus > 0 && minus > 0);
    ASSERT_TRUE(Form.GridMatrix.OnCellAction && Form.GridMatrix.CellActionCaption);
    EXPECT_EQ(rtl::Cp1251ToUtf8(Form.GridMatrix.CellActionCaption()), "Перевернуть эту клетку (намеренная ошибка)");
    EXPECT_EQ(Form.GridMatrix.Cell(plus, minus), ">");
    Form.Handle([&] { Form.GridMatrix.CellAction(plus, minus); });
    EXPECT_EQ(Form.GridMatrix.Cell(plus, minus), "<") << "the page shows the matrix the parser reads";
    EXPECT_EQ(rtl::Cp1251ToUtf8(Form.Caption),
              "Tarvek - Намеренная ошибка: перевёрнута клетка матрицы предшествования: «- (бинарный)» на стеке, «+» на "
              "входе");
    run();
    EXPECT_EQ(cell(3, 2), "отличается: CompileTest") << cell(3, 2);
    Form.Handle([&] { Form.BtnToParting.Click(); });
    EXPECT_NE(status().find("Этап «tree» расходится с деревом без ошибки"), std::string::npos) << status();

    // In English too, then off: the window is itself again.
    Form.SetLanguage(TLanguage::English);
    EXPECT_EQ(Form.Caption, "Tarvek - Deliberate fault: a cell of the precedence matrix flipped: '- (binary)' on the "
                            "stack, '+' in the input");
    EXPECT_EQ(Form.GridMatrix.Cell(plus, minus), "<") << "still flipped on the grammar page";
    Form.SetLanguage(TLanguage::Russian);
    Form.Handle([&] { Form.ChooseFault(TFault::None, {-1, -1}); });
    EXPECT_EQ(Form.Caption, "Tarvek");
    EXPECT_EQ(Form.GridMatrix.Cell(plus, minus), ">");
    EXPECT_EQ(status(), "Компиляция успешно выполнена!");
    run();
    EXPECT_EQ(Form.GridRun.RowCount(), 6) << "no faultless row without a fault";
    for (int row = 2; row < 6; ++row) EXPECT_EQ(cell(3, row), "совпадает") << row;
}

// The run page proves every stage of the last successful compilation once
// it is open; a fault none of the six usual inputs shows gets its
// counterexample, which the button runs, taking the steps to where the
// stages part.
TEST_F(FormTarvek, TheRunPageProvesEveryStageAndRunsACounterexample) {
    const auto proof = [&] {
        std::vector<std::string> v;
        for (int row = 1; row < Form.GridProof.RowCount(); ++row)
            v.push_back(rtl::Cp1251ToUtf8(Form.GridProof.Cell(0, row) + ": " + Form.GridProof.Cell(1, row)));
        return v;
    };
    const auto status = [&] { return rtl::Cp1251ToUtf8(Form.StatusLine.Caption); };
    Load(Source("hidden.txt", "prog if ((InpVar = 12345) and (InpVar < 20000)) CompileTest := 1 end.\r\n"));
    EXPECT_EQ(Form.GridProof.RowCount(), 1) << "made only on its page";
    EXPECT_EQ(rtl::Cp1251ToUtf8(Form.GridProof.Cell(1, 0)), "Доказательство");
    int runPage = 0;
    while (Form.PageControl1.Pages[static_cast<size_t>(runPage)] != &Form.SheetRun) ++runPage;
    Form.PageControl1.ActivePageIndex = runPage;
    Form.PageControl1.OnChange();
    EXPECT_EQ(proof(), (std::vector<std::string>{"Триады: общий список: доказано для всех входов",
                                                 "Триады после свёртки: доказано для всех входов",
                                                 "Триады без лишних операций: доказано для всех входов",
                                                 "Команды: доказано для всех входов"}));
    EXPECT_FALSE(Form.BtnProofRun.Enabled);
    EXPECT_FALSE(Form.GridProof.Marked(1, 4));

    Form.Handle([&] { Form.ChooseFault(TFault::CompareReversed, {-1, -1}); });
    ASSERT_EQ(proof().size(), 5u) << "the tree too, against the faultless one";
    EXPECT_EQ(proof().front(), "Синтаксическое дерево: доказано для всех входов");
    EXPECT_EQ(proof().back(), "Команды: контрпример: 12345");
    EXPECT_TRUE(Form.GridProof.Marked(1, 5));
    ASSERT_TRUE(Form.BtnProofRun.Enabled);
    Form.Handle([&] { Form.BtnProofRun.Click(); });
    EXPECT_EQ(Form.EditInpVar.Text, "12345");
    EXPECT_EQ(rtl::Cp1251ToUtf8(Form.GridRun.Cell(3, 6)), "отличается: CompileTest");
    EXPECT_NE(status().find("Этап «asm» расходится с деревом без ошибки на шаге "), std::string::npos) << status();

    Form.SetLanguage(TLanguage::English);
    EXPECT_EQ(proof().back(), "Commands: counterexample: 12345");
    EXPECT_EQ(Form.GridProof.Cell(1, 0), "Proof");
    EXPECT_EQ(Form.BtnProofRun.Caption, "Run the counterexample");
    Form.SetLanguage(TLanguage::Russian);
    Form.Handle([&] { Form.ChooseFault(TFault::None, {-1, -1}); });
    EXPECT_FALSE(Form.BtnProofRun.Enabled);
}

// The pictures page draws the tree, the control flow of each triad list and
// the scanner's automaton, linked like the other pages; a tree too large is
// folded and a graph too large says so.
TEST_F(FormTarvek, PicturesAreDrawnLinkedAndFoldedWhenLarge) {
    const auto open = [&] {
        Form.PageControl1.ActivePageIndex = 8;
        Form.PageControl1.OnChange();
    };
    const auto notice = [&] { return rtl::Cp1251ToUtf8(Form.LabelPicture.Caption); };
    Load(Source("nested.txt", "prog\r\n  if (InpVar < 0) CompileTest := -1\r\n  else if (InpVar = 0) CompileTest := 0\r\n"
                              "  else CompileTest := 1\r\nend.\r\n"));
    EXPECT_TRUE(Form.Picture.Dot.empty()) << "drawn only on its page";
    open();
    EXPECT_EQ(Form.Picture.Dot.rfind("digraph tree", 0), 0u);
    EXPECT_EQ(rtl::Cp1251ToUtf8(Form.BtnPicture.Caption), "Синтаксическое дерево");
    EXPECT_EQ(Form.BtnPicture.MenuItems.size(), 5u);
    // A node clicked is selected in the tree view, and back.
    Form.Handle([&] { Form.Picture.ClickNode("n5"); });
    EXPECT_EQ(Form.TreeSynt.Selected, Form.Links.ViewNodeOf(5));
    EXPECT_EQ(Form.Picture.Selected, "n5");
    Form.Handle([&] { Form.Links.FromNode(Form.Links.ViewNodeOf(2)); });
    EXPECT_EQ(Form.Picture.Selected, "n2");

    // The flow after folding: a block clicked selects its first triad.
    Form.BtnPicture.Choose(2);
    ASSERT_EQ(Form.Picture.Dot.rfind("digraph flow", 0), 0u);
    EXPECT_NE(Form.Picture.Dot.find("[label=\"нет\"]"), std::string::npos) << "a condition's arrows are marked";
    Form.Handle([&] { Form.Picture.ClickNode("n2"); });
    EXPECT_EQ(Form.ListTriadConst.CurrentLine, 4) << "the block after the first jump begins at triad 5";
    Form.Handle([&] { Form.Links.FromTriad(1, 0); });
    EXPECT_EQ(Form.Picture.Selected, "n0");
    Form.BtnPicture.Choose(4);
    EXPECT_EQ(Form.Picture.Dot.rfind("digraph automaton", 0), 0u);
    EXPECT_NE(Form.Picture.Dot.find("\"Start\", shape=doublecircle"), std::string::npos);

    // 3,000 levels of parentheses: the top levels, and a folded node's
    // subtree on a click.
    std::string deep = "prog\r\n  CompileTest := " + std::string(3000, '(') + "1" + std::string(3000, ')') + "\r\nend.\r\n";
    Load(Source("deep.txt", deep));
    open();
    EXPECT_EQ(Form.Picture.Dot.rfind("digraph automaton", 0), 0u) << "the picture chosen stays";
    Form.BtnPicture.Choose(0);
    EXPECT_EQ(notice().rfind("Дерево велико (узлов: ", 0), 0u) << notice();
    const size_t nodes = static_cast<size_t>(std::count(Form.Picture.Dot.begin(), Form.Picture.Dot.end(), '['));
    EXPECT_LE(nodes, 2u * kPictureMaxNodes + 2);
    const size_t folded = Form.Picture.Dot.find("(+");
    ASSERT_NE(folded, std::string::npos);
    const size_t name = Form.Picture.Dot.rfind("\n  n", folded) + 3;
    const std::string node = Form.Picture.Dot.substr(name, Form.Picture.Dot.find(' ', name) - name);
    Form.Handle([&] { Form.Picture.ClickNode(node); });
    EXPECT_EQ(notice().rfind("Поддерево узла ", 0), 0u) << notice();
    EXPECT_NE(Form.Picture.Dot.find("  u"), std::string::npos) << "the parent above, to go up";

    // Five hundred conditions: too many blocks to draw.
    std::string wide = "prog\r\n";
    for (int i = 0; i < 500; ++i) wide += "  if (InpVar = " + std::to_string(i) + ") CompileTest := 1;\r\n";
    Load(Source("wide.txt", wide + "  CompileTest := 0\r\nend.\r\n"));
    open();
    Form.BtnPicture.Choose(1);
    EXPECT_TRUE(Form.Picture.Dot.empty());
    EXPECT_EQ(notice().rfind("Граф слишком велик для рисунка (блоков: ", 0), 0u) << notice();
}

// The same source under two option sets: without any pass on the left,
// with all on the right, then the same on both.
TEST_F(FormTarvek, TwoOptionSetsAreShownSideBySide) {
    const auto markedRows = [&] {
        int marked = 0;
        for (int row = 1; row < Form.GridSide.RowCount(); ++row) marked += Form.GridSide.Marked(0, row) || Form.GridSide.Marked(2, row);
        return marked;
    };
    const auto label = [&] { return rtl::Cp1251ToUtf8(Form.LabelSide.Caption); };
    Load(Source("repeated.txt", "prog\r\n  a := InpVar;\r\n  b := 2 + 5;\r\n  c := a + b;\r\n  d := a + b;\r\n"
                                "  e := 1;\r\n  CompileTest := c + d + e\r\nend.\r\n"));
    EXPECT_TRUE(Form.LabelSide.Caption.empty()) << "made only on its page";
    Form.PageControl1.ActivePageIndex = 9;
    Form.PageControl1.OnChange();
    ASSERT_EQ(Form.GridSide.ColCount(), 4);
    EXPECT_EQ(rtl::Cp1251ToUtf8(Form.GridSide.Cell(0, 0)), "Слева: триады");
    EXPECT_EQ(rtl::Cp1251ToUtf8(Form.GridSide.Cell(3, 0)), "Справа: команды");
    // Folded on the right only: 2 + 5 is a constant there, and the repeated
    // a + b is gone; each triad has its commands beside it.
    EXPECT_NE(label().find("различаются: "), std::string::npos) << label();
    EXPECT_GT(markedRows(), 0);
    bool plusBesideNothing = false, commandsBeside = false;
    for (int row = 1; row < Form.GridSide.RowCount(); ++row) {
        plusBesideNothing |= Form.GridSide.Cell(0, row).find("+ (2, 5)") != std::string::npos &&
                             Form.GridSide.Cell(2, row).empty() && Form.GridSide.Marked(0, row);
        commandsBeside |= Form.GridSide.Cell(0, row).find(":= ") != std::string::npos && !Form.GridSide.Cell(1, row).empty();
    }
    EXPECT_TRUE(plusBesideNothing) << "the folded triad has no row on the right";
    EXPECT_TRUE(commandsBeside);

    // The same passes on both sides: nothing differs.
    for (int i = 0; i < 5; ++i) Form.Handle([&] { Form.CheckSideLeft[i].Click(); });
    EXPECT_EQ(Form.Side.Passes(0), Form.Side.Passes(1));
    EXPECT_EQ(markedRows(), 0);
    EXPECT_NE(label().find("различаются: 0"), std::string::npos) << label();
    // Short commands only on the right: the triads agree, some commands do not.
    Form.Handle([&] { Form.CheckSideLeft[4].Click(); });
    EXPECT_EQ(markedRows(), 0);
    int commandsMarked = 0;
    for (int row = 1; row < Form.GridSide.RowCount(); ++row) commandsMarked += Form.GridSide.Marked(1, row);
    EXPECT_GT(commandsMarked, 0);

    Form.SetLanguage(TLanguage::English);
    EXPECT_EQ(Form.GridSide.Cell(0, 0), "Left: triads");
    EXPECT_EQ(Form.LabelSide.Caption.rfind("Rows: ", 0), 0u) << Form.LabelSide.Caption;
    Form.SetLanguage(TLanguage::Russian);
}

// Predicting: a step forward onto a step of the phase asked shows its
// question and the answers, and the step only once answered; the verdict,
// the score, playing stopping at a question, and an exercise saved and
// loaded with its phases and options.
TEST_F(FormTarvek, PredictModeAsksBeforeTheStepAndScores) {
    const std::string source = "prog\r\n  a := InpVar;\r\n  b := 2 + 5;\r\n  c := a + b;\r\n  CompileTest := c\r\nend.\r\n";
    Load(Source("predict.txt", source));
    const auto line = [&] { return rtl::Cp1251ToUtf8(Form.LabelStep.Caption); };
    const auto detail = [&] { return rtl::Cp1251ToUtf8(Form.LabelStepDetail.Caption); };
    ASSERT_EQ(Form.BtnPredict.MenuItems.size(), 8u) << "off, all, five phases, save";
    EXPECT_EQ(rtl::Cp1251ToUtf8(Form.BtnPredict.Caption), "Не угадывать");
    EXPECT_FALSE(Form.BtnAnswer.Enabled);
    Form.Handle([&] { Form.BtnPredict.Choose(4); });
    EXPECT_EQ(rtl::Cp1251ToUtf8(Form.BtnPredict.Caption), "Угадывать: свёртка");
    EXPECT_EQ(rtl::Cp1251ToUtf8(Form.LabelScore.Caption), "Счёт: 0 из 0");

    const TTimeline& steps = *Form.Steps.Timeline();
    const long fold = steps.PhaseStart(TPhase::Fold);
    Form.Handle([&] { Form.Steps.GoTo(fold - 1); });
    Form.Handle([&] { Form.BtnStepForward.Click(); });
    ASSERT_TRUE(Form.Steps.Question());
    EXPECT_EQ(Form.Steps.Current(), fold - 1) << "the step waits for the answer";
    EXPECT_EQ(line().rfind("Шаг " + std::to_string(fold + 1) + ", свёртка. Что будет с триадой 1: := (a, InpVar)?", 0), 0u)
        << line();
    EXPECT_EQ(detail(), "Выберите ответ");
    EXPECT_TRUE(Form.BtnAnswer.Enabled);
    EXPECT_EQ(Form.BtnAnswer.MenuItems, Form.Steps.Question()->Choices);
    // A wrong answer: the step, the right answer and why.
    const int right = Form.Steps.Question()->Right;
    Form.Handle([&] { Form.BtnAnswer.Choose(right == 0 ? 1 : 0); });
    EXPECT_EQ(Form.Steps.Current(), fold);
    EXPECT_EQ(detail(), "Неверно: правильный ответ — «останется как есть». триада 1 сохранена: := (a, InpVar)");
    EXPECT_FALSE(Form.BtnAnswer.Enabled);
    // The next, answered right.
    Form.Handle([&] { Form.BtnStepForward.Click(); });
    ASSERT_TRUE(Form.Steps.Question());
    Form.Handle([&] { Form.BtnAnswer.Choose(Form.Steps.Question()->Right); });
    EXPECT_EQ(detail(), "Верно! триада 2 свёрнута в константу 7 и удалена: её операнды — константы");
    EXPECT_EQ(rtl::Cp1251ToUtf8(Form.LabelScore.Caption), "Счёт: 1 из 2");
    // Back and forward again: answered steps are shown at once.
    Form.Handle([&] { Form.BtnStepBack.Click(); });
    Form.Handle([&] { Form.BtnStepForward.Click(); });
    EXPECT_FALSE(Form.Steps.Question());
    EXPECT_EQ(Form.Steps.Current(), fold + 1);
    // Other moves never ask.
    Form.Handle([&] { Form.BtnStepLast.Click(); });
    EXPECT_FALSE(Form.Steps.Question());

    // Playing from the start stops at the next question, in English.
    Form.SetLanguage(TLanguage::English);
    Form.Handle([&] { Form.BtnStepFirst.Click(); });
    Form.Handle([&] { Form.BtnStepPlay.Click(); });
    for (int tick = 0; tick < 10000 && Form.TimerSteps.Active; ++tick) Form.Handle([&] { Form.TimerSteps.OnTimer(); });
    EXPECT_FALSE(Form.TimerSteps.Active);
    EXPECT_EQ(Form.BtnStepPlay.Caption, "Play") << "the button says playing has stopped";
    ASSERT_TRUE(Form.Steps.Question());
    EXPECT_EQ(Form.Steps.Question()->Step, fold + 2);
    EXPECT_EQ(line().rfind("Step " + std::to_string(fold + 3) + ", folding. What becomes of triad 3: ", 0), 0u) << line();
    EXPECT_EQ(Form.LabelScore.Caption, "Score: 1 of 2");
    Form.SetLanguage(TLanguage::Russian);

    // The exercise: the phase asked and the boxes, on the source's first line.
    Form.CheckAsm.SetChecked(false);
    const std::string saved = Source("exercise.txt", "");
    Dialog.Answer = saved;
    Form.Handle([&] { Form.BtnPredict.Choose(7); });
    ASSERT_TRUE(Dialog.Asked.back().Save);
    std::ifstream in(saved, std::ios::binary);
    const std::string written(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(written, "{ exercise: predict=fold; options=delete-c,delete-same }\r\n" + source);
    EXPECT_EQ(rtl::Cp1251ToUtf8(Form.StatusLine.Caption), "Упражнение сохранено в «" + saved + "»");

    Form.Handle([&] { Form.BtnPredict.Choose(0); });
    Form.CheckAsm.SetChecked(true);
    Form.CheckDel_C.SetChecked(false);
    Load(saved);
    EXPECT_EQ(rtl::Cp1251ToUtf8(Form.BtnPredict.Caption), "Угадывать: свёртка") << "the exercise's phase";
    EXPECT_TRUE(Form.CheckDel_C.Checked && !Form.CheckAsm.Checked) << "and its options";
    EXPECT_EQ(Form.ListIdents.Lines[0], "{ exercise: predict=fold; options=delete-c,delete-same }");
    EXPECT_TRUE(Form.Compiled && Form.Compiled->Succeeded()) << "the exercise's source compiles as it is";
}
