// The real window of Tarvek on Qt, offscreen: a user types a file name,
// clicks the buttons and answers the boxes; the widgets must show what
// the models hold. Saves a screenshot of every page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHeaderView>
#include <QScrollBar>
#include <QSlider>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QMimeData>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QWheelEvent>
#include <QToolButton>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "FormTarvek.h"
#include "LineList.h"
#include "ScreenText.h"
#include "AppServices.h"
#include "PaneWidths.h"
#include "Settings.h"
#include "PictureWidget.h"
#include "StagesWindow.h"
#include "TreeRows.h"

namespace fs = std::filesystem;

namespace {

// Timers still waiting for a modal window; a test ends them all.
std::vector<QTimer*> Waiting;

// Answers the next modal window of type T once it shows.
template <class T>
void WhenModal(std::function<void(T*)> answer) {
    // Arm this before the action that opens the window: a modal window runs its own event loop
    // inside the call that shows it, so the test's next line is reached only after the answer. The
    // timer has no parent and is owned through Waiting until it fires.
    auto* timer = new QTimer;
    Waiting.push_back(timer);
    // The check runs every 20 ms, inside the modal window's own event loop as well. A modal window
    // of another type is left alone and the polling goes on until one of type T is active.
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer] {
        if (auto* modal = qobject_cast<T*>(QApplication::activeModalWidget())) {
            // The timer is stopped and taken out of Waiting before the answer runs, so an answer
            // that spins the event loop cannot start a second one, and TearDown cannot delete the
            // timer twice. deleteLater is used because the lambda running here belongs to the
            // timer's own connection.
            timer->stop();
            std::erase(Waiting, timer);
            timer->deleteLater();
            answer(modal);
        }
    });
    timer->start(20);
}

// Triggers the entry of the next popup menu with the caption, in it or in
// a submenu, and closes the menu.
void WhenPopup(const QString& caption) {
    // Works like WhenModal, but looks for the active popup, so it too must be armed before the
    // menu is asked for. If no entry has the caption, the menu is still closed and nothing is
    // triggered: the test then fails at its next expectation and does not hang in the menu.
    auto* timer = new QTimer;
    Waiting.push_back(timer);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, caption] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        timer->stop();
        std::erase(Waiting, timer);
        timer->deleteLater();
        // A stack of menus still to search: each submenu met is pushed, and the one pushed last is
        // searched first. The search ends after the menu in which the caption was found.
        std::vector<QMenu*> menus{menu};
        QAction* found = nullptr;
        while (!menus.empty() && !found) {
            QMenu* m = menus.back();
            menus.pop_back();
            for (QAction* a : m->actions()) {
                if (a->menu()) menus.push_back(a->menu());
                if (a->text() == caption) found = a;
            }
        }
        // The menu is closed before the entry is triggered, so whatever the entry does runs
        // without a popup that still grabs the mouse and the keys.
        menu->close();
        if (found) found->trigger();
    });
    timer->start(20);
}

// Closes the next message box with OK and keeps its text.
void AnswerBox(QString& text) {
    // The caller's string is captured by reference and filled only when the box shows, so it has
    // to live until then. The box must have an OK button.
    WhenModal<QMessageBox>([&text](QMessageBox* box) {
        text = box->text();
        box->button(QMessageBox::Ok)->click();
    });
}

// Gives each test a fresh form, a window on it and an empty directory for its sources. Tests act
// on the widgets and then read both the widgets and the form, so a break in either direction of
// the link between them is seen.
class WindowTarvek : public ::testing::Test {
protected:
    void SetUp() override {
        // The process number keeps tests that run side by side out of each other's files. Within
        // one process the same name is used again, after TearDown has removed the directory.
        Dir = fs::temp_directory_path() / ("tarvek_window_" + std::to_string(getpid()));
        fs::create_directories(Dir);
        // The form is created first, since the window is built from it and takes its first size
        // from the form's client size. RestorePlace is not called here, so a size kept by an
        // earlier test does not change where a test starts.
        Form.FormCreate();
        Window = std::make_unique<qtui::TStagesWindow>(Form, QSize(Form.ClientWidth(), Form.ClientHeight()));
        // The message and dialog services are members that exist before any window does, so their
        // parent can only be set now.
        Messages.Parent = Dialog.Parent = Window.get();
        Window->show();
        // Lets the show and layout events run, so that tests can read sizes and positions at once.
        QApplication::processEvents();
    }
    void TearDown() override {
        // A timer whose window never came would answer a window of the next test, and may hold a
        // reference to a string of the finished test. Deleting the timers here keeps them within
        // their own test.
        for (QTimer* timer : Waiting) delete timer;
        Waiting.clear();
        // The window goes before the form it was built on is closed, so no widget is left to react
        // to the closing.
        Window.reset();
        Form.Close();
        fs::remove_all(Dir);
    }

    // Finds the Qt widget that stands for a control of the form. The result is null when the
    // widget is not a T, so a test that is unsure of the type asserts the pointer first. The
    // window owns the widget: the pointer is good only while Window lives.
    template <class T>
    T* Widget(const ui::TControl& control) {
        return dynamic_cast<T*>(Window->WidgetOf(control));
    }
    // Writes a source file for the test and returns its full path. A name used twice in one test
    // overwrites the earlier file.
    std::string Source(const std::string& name, const std::string& bytes) {
        const std::string path = (Dir / name).string();
        // Binary mode keeps the bytes as given: the line ends \r\n and \n are both tested, and so
        // is text that is not UTF-8. The stream is a temporary, so the file is flushed and closed
        // before the path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // Goes through key events, not setText, so the form hears of each change as it would from a
    // user. With an empty path only the deletion is left, which is how a test empties the field.
    void TypeFileName(const std::string& path) {
        QLineEdit* edit = Widget<QLineEdit>(Form.EditFile);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, QString::fromStdString(path));
    }
    // Clicks BtnLoad and answers the box that follows.
    QString Load(const std::string& path) {
        // The box is prepared before the click because the click returns only once the box has
        // been closed; by then text holds its message. If no box came, the result would be empty.
        TypeFileName(path);
        QString text;
        AnswerBox(text);
        QTest::mouseClick(Widget<QPushButton>(Form.BtnLoad), Qt::LeftButton);
        return text;
    }
    // Saves one picture for each tab, named by prefix and index: "tarvek" gives tarvek_page0.png,
    // tarvek_page1.png and so on. The page that was in front is put back at the end, so a test can
    // go on where it was.
    void Screenshots(const std::string& prefix) {
        fs::create_directories(SCREENSHOT_DIR);
        QTabWidget* tabs = Widget<QTabWidget>(Form.PageControl1);
        const int current = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            // Each page really becomes the current one, so a page that fills when first opened is
            // filled by this loop too. The events are run before the grab so that the picture
            // shows the finished layout.
            tabs->setCurrentIndex(i);
            QApplication::processEvents();
            const std::string file = std::string(SCREENSHOT_DIR) + "/" + prefix + "_page" + std::to_string(i) + ".png";
            EXPECT_TRUE(Window->grab().save(QString::fromStdString(file))) << file;
        }
        tabs->setCurrentIndex(current);
    }

    // The order of these members matters: the form is given Messages and Dialog, and the window is
    // given the form. Members are destroyed in reverse, so each outlives what was built on it.
    fs::path Dir;
    qtui::TQtMessages Messages;
    qtui::TQtOpenDialog Dialog;
    TTarvekForm Form{{"tarvek"}, Messages, &Dialog};
    std::unique_ptr<qtui::TStagesWindow> Window;
};

}  // namespace

// Checks the first layout against fixed numbers, then resizes the window to see which edges the
// controls hold on to.
TEST_F(WindowTarvek, OpensWithTheLayout) {
    EXPECT_EQ(Window->windowTitle(), "Tarvek");
    EXPECT_EQ(Window->size(), QSize(Form.ClientWidth(), Form.ClientHeight()));
    EXPECT_EQ(Window->pos(), QPoint(199, 108));
    QTabWidget* tabs = Widget<QTabWidget>(Form.PageControl1);
    ASSERT_TRUE(tabs);
    EXPECT_EQ(tabs->count(), 10);
    EXPECT_EQ(tabs->tabText(5), "Выполнение");
    EXPECT_EQ(tabs->tabText(1), "Таблица лексем");
    EXPECT_EQ(Widget<QLineEdit>(Form.EditFile)->text(), "Tarvek1.txt");
    EXPECT_EQ(Widget<QPushButton>(Form.BtnLoad)->text(), "&Загрузить файл");
    EXPECT_EQ(Widget<QPushButton>(Form.BtnExit)->geometry(), QRect(8, 382, 265, 25));

    // Anchored on all sides: the source view grows with the window.
    QPlainTextEdit* source = Widget<QPlainTextEdit>(Form.ListIdents);
    const QSize before = source->size();
    const int loadX = Widget<QPushButton>(Form.BtnLoad)->x();
    Window->resize(Window->size() + QSize(200, 100));
    QApplication::processEvents();
    EXPECT_EQ(source->size(), before + QSize(200, 100));
    // The window grew by 100 in height: 382 + 100 = 482, with x and size unchanged, so the button
    // is held by the left and bottom edges.
    EXPECT_EQ(Widget<QPushButton>(Form.BtnExit)->geometry(), QRect(8, 482, 265, 25));
    EXPECT_EQ(Widget<QPushButton>(Form.BtnLoad)->x(), loadX + 200) << "anchored top and right";
}

// Follows one source through all the pages: load, listing, lexemes, tree, triads and finally a run
// of the result.
TEST_F(WindowTarvek, CompilesAndShowsEveryStage) {
    const std::string path = Source("Tarvek1.txt",
                                    "{ Пример: сумма }\r\nprog\r\n  a := InpVar + 1;\r\n  b := (a + 2) - (a + 2);\r\n"
                                    "  CompileTest := a + b\r\nend.\r\n");
    EXPECT_EQ(Load(path), "Компиляция успешно выполнена!");
    QTabWidget* tabs = Widget<QTabWidget>(Form.PageControl1);
    // A successful load brings page 4 to the front by itself; typing in the source does not, as a
    // later test checks.
    EXPECT_EQ(tabs->currentIndex(), 4);
    // The listing uses plain \n whatever the source's line ends were, and the same holds for the
    // source view in the next check.
    EXPECT_TRUE(Widget<qtui::TLineList>(Form.ListAsm)->Text().startsWith("program MyTarvek;\n\nvar\n"));
    EXPECT_TRUE(Widget<QPlainTextEdit>(Form.ListIdents)->toPlainText().startsWith("{ Пример: сумма }\nprog"));

    QTableView* grid = Widget<QTableView>(Form.GridLex);
    // The headings come from headerData and are no row of the model, so the rows and the lexemes
    // are equal in number.
    EXPECT_EQ(grid->model()->rowCount(), Form.Compiled->Lexemes.Count());
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), "№ п/п");
    EXPECT_EQ(grid->model()->index(0, 1).data().toString(), "Ключевое слово");
    EXPECT_EQ(grid->model()->index(grid->model()->rowCount() - 1, 2).data().toString(), "Конец строки");
    EXPECT_EQ(grid->columnWidth(1), 194);

    auto* tree = Widget<qtui::TTreeList>(Form.TreeSynt);
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->model()->rowCount(), Form.TreeSynt.Count()) << "every node shown, all expanded";
    const QModelIndex root = tree->model()->index(0, 0);
    EXPECT_EQ(root.data().toString(), "E");
    EXPECT_EQ(tree->model()->index(1, 0).data().toString(), "prog");
    // The tree is a flat list of rows in which the depth is a data role: root 0, its child 1. That
    // is why "prog" is looked for at row 1 and not under the root's index.
    EXPECT_EQ(tree->model()->index(1, 0).data(qtui::TTreeRows::DepthRole).toInt(), 1);
    EXPECT_EQ(tree->currentIndex(), root);
    // Closing the root leaves one row; Right opens it again.
    QTest::keyClick(tree, Qt::Key_Left);
    EXPECT_EQ(tree->model()->rowCount(), 1);
    QTest::keyClick(tree, Qt::Key_Right);
    EXPECT_EQ(tree->model()->rowCount(), Form.TreeSynt.Count());

    // Chains of statements in one column: the tree gets shallower.
    const int deepest = tree->Rows()->WidestDepth();
    tree->SetFlatChains(true);
    EXPECT_LT(tree->Rows()->WidestDepth(), deepest);
    EXPECT_LT(tree->model()->rowCount(), Form.TreeSynt.Count()) << "a chain's links have no rows";
    tree->SetFlatChains(false);
    EXPECT_EQ(tree->currentIndex(), root) << "the selection stays";

    // The source holds a + 2 twice, so this pane would show a "same" entry if the removal had left
    // one behind.
    EXPECT_FALSE(Widget<qtui::TLineList>(Form.ListTriadSame)->Text().contains("same"));
    EXPECT_TRUE(Widget<qtui::TLineList>(Form.ListTriadAll)->Text().startsWith("1:  + (InpVar, 1)\n"));

    // The run page: InpVar typed in, every stage run.
    QLineEdit* input = Widget<QLineEdit>(Form.EditInpVar);
    // Selecting first makes the typed digits replace the value already in the field.
    input->selectAll();
    QTest::keyClicks(input, "41");
    QTest::mouseClick(Widget<QPushButton>(Form.BtnRun), Qt::LeftButton);
    QTableView* runs = Widget<QTableView>(Form.GridRun);
    ASSERT_EQ(runs->model()->rowCount(), 5);
    EXPECT_EQ(runs->model()->headerData(1, Qt::Horizontal).toString(), "CompileTest");
    // With InpVar = 41: a = 41 + 1 = 42, b = (42 + 2) - (42 + 2) = 0, so CompileTest = 42 + 0 =
    // 42. Each of the five rows must give it, since no stage may change the meaning of the
    // program.
    for (int row = 0; row < 5; ++row) EXPECT_EQ(runs->model()->index(row, 1).data().toString(), "42") << row;
    EXPECT_EQ(runs->model()->index(4, 3).data().toString(), "совпадает");
    Screenshots("tarvek");
    // The same pages on a large screen, to look at.
    Window->resize(1280, 800);
    QApplication::processEvents();
    Screenshots("tarvek_large");
}

// Loads three faulty sources in a row into the same window, so each check also shows that the
// marks of the one before are gone.
TEST_F(WindowTarvek, ErrorsSelectTheFaultyCharacters) {
    // A UTF-8 source: the Cyrillic comment takes two bytes a letter, yet the
    // selection must land on "12x".
    const std::string path = Source("bad.txt", "{ Ошибка ниже }\nprog\n  x := 12x end.\n");
    EXPECT_EQ(Load(path), "Неверная лексема \"Недопустимая лексема\" в строке 3!");
    QPlainTextEdit* source = Widget<QPlainTextEdit>(Form.ListIdents);
    EXPECT_EQ(source->textCursor().selectedText(), "12x");
    // Asks the window for its focus widget and not the source for hasFocus, which would also need
    // the window to be the active one.
    EXPECT_EQ(Window->focusWidget(), source) << "the error puts the focus on the source";
    EXPECT_FALSE(Form.ListIdents.Focused) << "asked for once";
    EXPECT_EQ(Widget<QTableView>(Form.GridLex)->model()->rowCount(), 1) << "one empty row";

    // The same in Windows-1251.
    const std::string win = Source("bad1251.txt", "{ \xce\xf8\xe8\xe1\xea\xe0 }\r\nprog\r\n  x := 12x end.\r\n");
    Load(win);
    EXPECT_EQ(source->textCursor().selectedText(), "12x");
    EXPECT_TRUE(source->toPlainText().startsWith("{ Ошибка }"));

    // A syntax error puts the caret before the lexeme.
    const std::string syntax = Source("syntax.txt", "prog\n  x := 1;\n  else end.\n");
    EXPECT_EQ(Load(syntax), "Синтаксическая ошибка в строке 3 поз. 3!");
    QTextCursor caret = source->textCursor();
    EXPECT_FALSE(caret.hasSelection());
    EXPECT_EQ(source->toPlainText().mid(caret.position(), 4), "else");
    Screenshots("tarvek_syntax_error");
}

// After an error the pages of the last success say that they are; the
// notice under the commands shows only then.
TEST_F(WindowTarvek, StalePagesShowTheirNotice) {
    Load(Source("ok.txt", "prog CompileTest := InpVar + 1 end."));
    QLabel* notice = Widget<QLabel>(Form.LabelAsmStale);
    // isHidden tells the label's own state. isVisible would also be false when the label's page is
    // not in front, and so would prove nothing here.
    EXPECT_TRUE(notice->isHidden());
    // The operand after the plus is missing, so this text fails while the pages still hold the
    // result of the load before it.
    Load(Source("bad.txt", "prog CompileTest := InpVar + end."));
    EXPECT_FALSE(notice->isHidden());
    EXPECT_TRUE(notice->text().startsWith("Текст не компилируется"));
    Screenshots("tarvek_stale");
    Load(Source("ok.txt", "prog CompileTest := InpVar + 1 end."));
    EXPECT_TRUE(notice->isHidden());
}

// The file button is tried twice, once with a name typed and once cancelled, and then the load
// button's dependence on the name field.
TEST_F(WindowTarvek, FileDialogAndLoadButton) {
    const std::string path = Source("chosen.txt", "prog CompileTest := InpVar end.");
    // Set before the click below, which stays inside the dialog until it is closed. The path is
    // captured by reference and lives to the end of the test.
    WhenModal<QFileDialog>([&path](QFileDialog* dialog) {
        // "All files" shows names without a dot as well.
        EXPECT_EQ(dialog->nameFilters(), (QStringList{"Text files (*.txt)", "All files (*)"}));
        // The user types the full name and presses Enter.
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_TRUE(name);
        name->setText(QString::fromStdString(path));
        QTest::keyClick(name, Qt::Key_Return);
    });
    QTest::mouseClick(Widget<QPushButton>(Form.BtnFile), Qt::LeftButton);
    EXPECT_EQ(Widget<QLineEdit>(Form.EditFile)->text().toStdString(), path);

    WhenModal<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
    QTest::mouseClick(Widget<QPushButton>(Form.BtnFile), Qt::LeftButton);
    EXPECT_EQ(Widget<QLineEdit>(Form.EditFile)->text().toStdString(), path) << "cancel changes nothing";

    // With an empty path this only clears the field, so there is no file to load. One typed letter
    // is enough to enable the button again: the file need not exist.
    TypeFileName("");
    EXPECT_FALSE(Widget<QPushButton>(Form.BtnLoad)->isEnabled());
    QTest::keyClicks(Widget<QLineEdit>(Form.EditFile), "a");
    EXPECT_TRUE(Widget<QPushButton>(Form.BtnLoad)->isEnabled());
}

// The button must do both: end the form's run and take the window off the screen.
TEST_F(WindowTarvek, ExitButtonClosesTheWindow) {
    QTest::mouseClick(Widget<QPushButton>(Form.BtnExit), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(Form.Terminated);
    EXPECT_FALSE(Window->isVisible());
}

// The pages linked by the user's clicks, a file dropped on the window, the
// text zoom, and Tab through the file page in the form's order.
TEST_F(WindowTarvek, LinksZoomDropAndTabOrder) {
    const std::string path = Source("links.txt", "prog\r\n  a := InpVar + 1;\r\n  b := (a + 2) - (a + 2);\r\n"
                                                 "  if (a < b) CompileTest := b\r\nend.\r\n");
    // Dropped on the window: loaded as if chosen.
    QMimeData data;
    // The events below keep only a pointer to this data, so it is declared outside them and lives
    // until both have been handled.
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
    // In a real drag the drop follows only after the window has accepted the enter event. Here
    // each event is sent by hand, so the acceptance is checked separately.
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Window.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QString box;
    // The drop compiles inside sendEvent and shows the box there, so the answer has to be waiting
    // beforehand.
    AnswerBox(box);
    QApplication::sendEvent(Window.get(), &drop);
    EXPECT_EQ(box, "Компиляция успешно выполнена!");
    EXPECT_EQ(Widget<QLineEdit>(Form.EditFile)->text().toStdString(), path);

    // A click on the repeated a + 2 after folding: the panes follow.
    QTabWidget* tabs = Widget<QTabWidget>(Form.PageControl1);
    // The page must be in front and laid out before a row's rectangle is read, or the click would
    // miss the row.
    tabs->setCurrentIndex(3);
    QApplication::processEvents();
    auto* folded = Widget<qtui::TLineList>(Form.ListTriadConst);
    folded->setFocus();
    // Rows count from 0 and triads from 1: row 3 is triad 4. The triads are 1 for InpVar + 1, 2
    // for the assignment to a, 3 for the first a + 2 and 4 for the second. The click goes to the
    // viewport, since item views take their mouse events there.
    QTest::mouseClick(folded->viewport(), Qt::LeftButton, {}, folded->visualRect(folded->model()->index(3, 0)).center());
    EXPECT_EQ(Form.ListTriadAll.CurrentLine, 3);
    EXPECT_EQ(Form.ListTriadSame.CurrentLine, -1) << "removed as a repeated operation";
    EXPECT_EQ(Widget<qtui::TLineList>(Form.ListTriadAll)->currentIndex().row(), 3);
    // The line linked to the click is marked through the model's background role, so the view
    // needs no drawing of its own for the check.
    EXPECT_EQ(folded->model()->index(3, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 236, 150));
    EXPECT_EQ(Widget<QLabel>(Form.StatusLine)->text(), "Триада 4 удалена как лишняя операция");
    Screenshots("tarvek_links");

    // Ctrl+Plus twice, then Ctrl+0.
    const int size = folded->font().pointSize();
    QTest::keyClick(folded, Qt::Key_Plus, Qt::ControlModifier);
    QTest::keyClick(folded, Qt::Key_Plus, Qt::ControlModifier);
    // Each Ctrl+Plus adds one point, and Zoom counts the steps away from the first size.
    EXPECT_EQ(folded->font().pointSize(), size + 2);
    EXPECT_EQ(Window->Zoom(), 2);
    QTest::keyClick(folded, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(folded->font().pointSize(), size);

    // Tab order: the file page's controls, then the exit button.
    std::vector<QWidget*> order;
    const std::vector<const ui::TControl*> controls{&Form.EditFile,   &Form.BtnFile,      &Form.BtnLoad,
                                                    &Form.ListIdents, &Form.CheckDel_C,   &Form.CheckDelSame,
                                                    &Form.CheckAsm,   &Form.BtnExit};
    QWidget* w = Widget<QWidget>(Form.EditFile);
    // The focus chain is a ring that also holds widgets outside the list. Those are passed over, a
    // control already met is not taken again, and the limit of 200 ends the walk if a control is
    // not in the ring; the size check below then fails.
    for (int i = 0; i < 200 && order.size() < controls.size(); ++i, w = w->nextInFocusChain())
        for (const ui::TControl* c : controls)
            if (Window->WidgetOf(*c) == w && std::find(order.begin(), order.end(), w) == order.end()) order.push_back(w);
    ASSERT_EQ(order.size(), controls.size());
    for (size_t i = 0; i < controls.size(); ++i) EXPECT_EQ(order[i], Window->WidgetOf(*controls[i])) << i;
}

// Clicks the row of a list view at its middle, with the keys held.
void ClickRow(QAbstractItemView* view, int row, Qt::KeyboardModifiers keys = {}) {
    // The rectangle is in viewport coordinates and nothing is scrolled, so the row must already be
    // in view. With Shift held the click extends the selection from the last plain click.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, keys, view->visualRect(view->model()->index(row, 0)).center());
}

// Zooms from one list and checks views on other pages as well, since the zoom belongs to the
// window and not to the view with the focus.
TEST_F(WindowTarvek, ZoomGrowsRowsColumnsAndHeaders) {
    Load(Source("zoom.txt", "prog\r\n  a := InpVar + 1;\r\n  if (a < 3) CompileTest := a\r\nend.\r\n"));
    QTabWidget* tabs = Widget<QTabWidget>(Form.PageControl1);
    tabs->setCurrentWidget(Window->WidgetOf(Form.SheetAsm));
    auto* asmList = Widget<qtui::TLineList>(Form.ListAsm);
    asmList->setFocus();
    // The four steps grow the font well past the first row heights and column widths, so sizes
    // left as they were would fail the checks below.
    for (int i = 0; i < 4; ++i) QTest::keyClick(asmList, Qt::Key_Plus, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(Window->Zoom(), 4);
    // Every view's rows as tall as its text, headers and columns as wide.
    for (const ui::TTextView* list : {&Form.ListAsm, &Form.ListTriadAll}) {
        auto* view = Widget<qtui::TLineList>(*list);
        EXPECT_GE(view->sizeHintForRow(0), view->fontMetrics().height()) << list->Name;
    }
    // Taken as the base class because only the row's size hint and the font are needed, not the
    // tree's own methods.
    auto* tree = Widget<QAbstractItemView>(Form.TreeSynt);
    EXPECT_GE(tree->sizeHintForRow(0), tree->fontMetrics().height());
    auto* lexemes = Widget<QTableView>(Form.GridLex);
    EXPECT_GE(lexemes->rowHeight(0), lexemes->fontMetrics().height());
    const QFontMetrics header = lexemes->horizontalHeader()->fontMetrics();
    EXPECT_GE(lexemes->columnWidth(0), header.horizontalAdvance(QString::fromUtf8("№ п/п")));
    EXPECT_GE(lexemes->horizontalHeader()->sizeHint().height(), header.height());
    tabs->setCurrentWidget(Window->WidgetOf(Form.SheetLexems));
    QApplication::processEvents();
    fs::create_directories(SCREENSHOT_DIR);
    EXPECT_TRUE(Window->grab().save(QString(SCREENSHOT_DIR) + "/tarvek_zoom_lexemes.png"));
    tabs->setCurrentWidget(Window->WidgetOf(Form.SheetAsm));
    QApplication::processEvents();
    EXPECT_TRUE(Window->grab().save(QString(SCREENSHOT_DIR) + "/tarvek_zoom_commands.png"));
    // The zoom is kept in the settings, which tests in one process share, so it is set back before
    // the test ends.
    QTest::keyClick(asmList, Qt::Key_0, Qt::ControlModifier);
}

// Guards against a click that scrolls the list or selects another step when the link between the
// pages answers it.
TEST_F(WindowTarvek, ClickOnATraceStepSelectsThatStep) {
    Load(Source("trace.txt", "prog\r\n  s := 0;\r\n  while (s < InpVar) do s := s + 2;\r\n  CompileTest := s\r\nend.\r\n"));
    Widget<QTabWidget>(Form.PageControl1)->setCurrentWidget(Window->WidgetOf(Form.SheetTrace));
    QApplication::processEvents();
    auto* parse = Widget<qtui::TLineList>(Form.ListParseTrace);
    parse->setFocus();
    // Starts from the top, so that row 6 is in view and the scroll position before the click is
    // known.
    QTest::keyClick(parse, Qt::Key_Home, Qt::ControlModifier);
    const int top = parse->verticalScrollBar()->value();
    ClickRow(parse, 6);
    EXPECT_EQ(parse->verticalScrollBar()->value(), top) << "the list stays where it was clicked";
    EXPECT_EQ(parse->currentIndex().row(), 6);
    ASSERT_EQ(parse->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(parse->selectionModel()->selectedRows()[0].row(), 6);
    EXPECT_EQ(Form.ListParseTrace.CurrentLine, 6);
    // Row 6 from zero is step 7. The form holds the line as bytes, so it is converted before it is
    // compared, and the copied text ends each line with a line break.
    EXPECT_EQ(parse->SelectedText(), qtui::FromBytes(Form.ListParseTrace.Line(6)) + "\n") << "Ctrl+C copies step 7";
}

// The traces' lines are made as they are drawn: their rows are still as
// wide as the widest of them, TABs expanded, so that none is cut.
TEST_F(WindowTarvek, TraceRowsAreAsWideAsTheWidestLine) {
    Load(Source("wide.txt", "prog\r\n  { a comment of some length }\r\n  s := ((((InpVar + 1) - 2) + 3) - 4);\r\n"
                            "  if (s < 3) a_rather_long_name := s else s := -s;\r\n  CompileTest := s\r\nend.\r\n"));
    Widget<QTabWidget>(Form.PageControl1)->setCurrentWidget(Window->WidgetOf(Form.SheetTrace));
    QApplication::processEvents();
    for (const ui::TTextView* view : {&Form.ListScanTrace, &Form.ListParseTrace, &Form.ListTriadBuild}) {
        auto* list = Widget<qtui::TLineList>(*view);
        int widest = 0;
        // Measures each line as the list would draw it and keeps the largest width.
        for (int row = 0; row < list->Rows()->rowCount(); ++row)
            widest = std::max(widest, list->fontMetrics().horizontalAdvance(list->Rows()->RowText(row)));
        // With no rows the widest line would be 0 and the width check would pass without testing
        // anything.
        EXPECT_GT(list->Rows()->rowCount(), 0) << view->Name;
        EXPECT_GE(list->Rows()->RowWidth, widest) << view->Name;
    }
}

// Selects the same three rows by mouse and by keyboard; the copy and the current row must agree
// both times.
TEST_F(WindowTarvek, ShiftSelectsARangeOfLexemes) {
    Load(Source("range.txt", "prog\r\n  a := 1;\r\n  b := 2;\r\n  c := a + b;\r\n  CompileTest := c\r\nend.\r\n"));
    Widget<QTabWidget>(Form.PageControl1)->setCurrentWidget(Window->WidgetOf(Form.SheetLexems));
    QApplication::processEvents();
    auto* table = Widget<QTableView>(Form.GridLex);
    // Copies the selection with Ctrl+C and reads back the first cell of each line, the part before
    // the first TAB. Empty parts are skipped, so a line break at the end adds no entry.
    const auto copiedFirstCells = [table] {
        QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
        QStringList firsts;
        for (const QString& line : QApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts))
            firsts << line.section('\t', 0, 0);
        return firsts.join(',');
    };
    table->setFocus();
    ClickRow(table, 9);
    ClickRow(table, 11, Qt::ShiftModifier);
    // The first column counts from 1, so rows 9 to 11 read 10, 11, 12.
    EXPECT_EQ(copiedFirstCells(), "10,11,12");
    EXPECT_EQ(table->currentIndex().row(), 11);
    // A plain click drops the old range and sets a new starting point; two Shift+Down steps then
    // reach row 11 from row 9.
    ClickRow(table, 9);
    QTest::keyClick(table, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(table, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(copiedFirstCells(), "10,11,12");
    EXPECT_EQ(table->currentIndex().row(), 11);
    // The form's grid counts its heading as row 0, so the model's row 11 is row 12 there.
    EXPECT_EQ(Form.GridLex.SelectedRow, 12) << "the link follows the current row";
}

// Compares the tree with its chains folded into one column against the form's own marks on the
// nodes.
TEST_F(WindowTarvek, FlatChainsShowStatementsInOneColumn) {
    Load(Source("chain.txt", "prog\r\n  a := 1;\r\n  b := 2;\r\n  c := 3;\r\n  CompileTest := a + b + c\r\nend.\r\n"));
    Widget<QTabWidget>(Form.PageControl1)->setCurrentWidget(Window->WidgetOf(Form.SheetSynt));
    QApplication::processEvents();
    auto* tree = Widget<qtui::TTreeList>(Form.TreeSynt);
    // One rows object serves both modes, so this reference stays good across SetFlatChains and
    // shows the new rows at once.
    qtui::TTreeRows& rows = *tree->Rows();
    std::vector<int> chained;
    for (int node = 0; node < Form.TreeSynt.Count(); ++node)
        if (Form.TreeSynt.Node(node).Chained) chained.push_back(node);
    // Without a link in the source the row count would not change and the checks below would mean
    // nothing.
    ASSERT_FALSE(chained.empty());
    const int before = rows.rowCount();
    tree->SetFlatChains(true);
    EXPECT_EQ(rows.rowCount(), before - static_cast<int>(chained.size())) << "no row left for a link of a chain";
    for (int row = 0; row < rows.rowCount(); ++row) EXPECT_FALSE(Form.TreeSynt.Node(rows.NodeAt(row)).Chained) << row;
    // A link still shows: as the row of its chain.
    EXPECT_EQ(rows.RowOf(chained[0]), rows.RowOf(Form.TreeSynt.Node(chained[0]).Parent));
    fs::create_directories(SCREENSHOT_DIR);
    EXPECT_TRUE(Window->grab().save(QString(SCREENSHOT_DIR) + "/tarvek_flat_chains.png"));
    tree->SetFlatChains(false);
    EXPECT_EQ(rows.rowCount(), before);
}

// Checks the texts that Qt supplies itself, the edit menu and the file dialog, which the form's
// own strings do not cover.
TEST_F(WindowTarvek, QtsOwnTextsSpeakTheWindowsLanguage) {
    // The translations have to be installed before the menu and the dialog are made, as these take
    // their texts when they are built. A false result means that no translation was found.
    ASSERT_TRUE(qtui::UseQtTranslations("ru"));
    auto* source = Widget<QPlainTextEdit>(Form.ListIdents);
    // Qt hands the standard menu over to the caller, so the test has to delete it.
    std::unique_ptr<QMenu> menu(source->createStandardContextMenu());
    QStringList entries;
    for (QAction* action : menu->actions()) entries << action->text();
    EXPECT_TRUE(entries.join('|').contains(QString::fromUtf8("Копировать"))) << entries.join('|').toStdString();
    EXPECT_FALSE(entries.join('|').contains("Copy"));
    QFileDialog dialog(Window.get());
    // Only Qt's own dialog takes its labels from the Qt translations; a native one would speak the
    // system's language.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    EXPECT_EQ(dialog.labelText(QFileDialog::LookIn), QString::fromUtf8("Перейти к:"));
}

// Covers both sizes: in a narrow window a corner button lists the pages, in a wide one it goes
// away and the triad panes show their lines whole.
TEST_F(WindowTarvek, EveryPageStaysReachableAndEveryTriadFitsWhenThereIsRoom) {
    Load(Source("fit.txt", "prog\r\n  a := InpVar + 1;\r\n  CompileTest := (a + 2) - (a + 2)\r\nend.\r\n"));
    QTabWidget* tabs = Widget<QTabWidget>(Form.PageControl1);
    auto* all = qobject_cast<QToolButton*>(tabs->cornerWidget(Qt::TopRightCorner));
    ASSERT_NE(all, nullptr);
    EXPECT_TRUE(all->isVisible()) << "the tabs do not all fit at the first size";
    // The signal is sent by hand so that the menu gets its entries without being opened, which
    // would block the test until it was closed.
    emit all->menu()->aboutToShow();
    ASSERT_EQ(all->menu()->actions().size(), tabs->count());
    all->menu()->actions().back()->trigger();
    EXPECT_EQ(tabs->currentIndex(), tabs->count() - 1);

    Window->resize(1100, 700);
    tabs->setCurrentWidget(Window->WidgetOf(Form.SheetTriad));
    QApplication::processEvents();
    // Handling a resize and a change of page can leave further layout work, so a second pass runs
    // before the widths are read.
    QApplication::processEvents();
    EXPECT_FALSE(all->isVisible()) << "every tab fits";
    for (const ui::TTextView* view : {&Form.ListTriadAll, &Form.ListTriadConst, &Form.ListTriadSame}) {
        auto* list = Widget<qtui::TLineList>(*view);
        EXPECT_GE(list->viewport()->width(), list->Rows()->RowWidth) << view->Name << ": no triad is cut";
    }
}

// Every text a student reads in the window: captions, tabs, hints, labels
// and the headers of the tables.
QStringList WindowTexts(QWidget& window) {
    QStringList texts;
    // The search goes through all levels and takes hidden widgets too, so pages that are not in
    // front are included.
    for (QWidget* w : window.findChildren<QWidget*>()) {
        texts << w->toolTip();
        if (auto* b = qobject_cast<QAbstractButton*>(w)) texts << b->text();
        if (auto* g = qobject_cast<QGroupBox*>(w)) texts << g->title();
        if (auto* l = qobject_cast<QLabel*>(w)) texts << l->text();
        if (auto* t = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < t->count(); ++i) texts << t->tabText(i);
        if (auto* v = qobject_cast<QTableView*>(w); v && v->model())
            for (int col = 0; col < v->model()->columnCount(); ++col) {
                texts << v->model()->headerData(col, Qt::Horizontal).toString();
                // The headings of all columns are read above, but the cells only of the first
                // four.
                for (int row = 0; row < v->model()->rowCount() && col < 4; ++row)
                    texts << v->model()->index(row, col).data().toString();
            }
    }
    // In no order, and only what says something: pages shown make widgets
    // of their own (scroll buttons) and change the order.
    texts.removeAll(QString());
    texts.sort();
    return texts;
}

bool HasCyrillic(const QString& text) {
    // 0x400 to 0x4FF is the Cyrillic block of Unicode. One such letter is enough, and an empty
    // text has none.
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x400 && c.unicode() <= 0x4FF; });
}

// The language menu beside the load button switches every text at once and
// is kept for the next start; Russian again gives the texts as they were.
TEST_F(WindowTarvek, TheLanguageMenuSwitchesEveryTextAndIsKept) {
    // A good source is loaded and run before a faulty one, so that run results, pages marked as
    // out of date and an error message are all present when the language changes.
    Load(Source("sum.txt", "prog\r\n  s := 2 + 3;\r\n  CompileTest := s + InpVar\r\nend.\r\n"));
    QTest::mouseClick(Widget<QPushButton>(Form.BtnRun), Qt::LeftButton);
    Load(Source("bad.txt", "prog\r\n  x := 1;\r\n  else end.\r\n"));
    // The side-by-side page and the run page's proof fill when first
    // opened (as the screenshots do).
    Widget<QTabWidget>(Form.PageControl1)->setCurrentWidget(Window->WidgetOf(Form.SheetSide));
    Widget<QTabWidget>(Form.PageControl1)->setCurrentWidget(Window->WidgetOf(Form.SheetRun));
    Widget<QTabWidget>(Form.PageControl1)->setCurrentIndex(0);
    QApplication::processEvents();
    // Taken in Russian as the state to come back to. Source views are not part of it, so what the
    // user typed does not matter.
    const QStringList russian = WindowTexts(*Window);
    auto* language = Widget<QPushButton>(Form.BtnLanguage);
    ASSERT_TRUE(language && language->menu());
    EXPECT_EQ(language->text(), QString::fromUtf8("Язык / Language"));
    // Sends the signal that prepares the menu, checks that the tick is on the entry the form
    // names, then picks an entry: 0 is Russian, 1 is English.
    const auto choose = [&](int item) {
        emit language->menu()->aboutToShow();
        ASSERT_EQ(language->menu()->actions().size(), 2);
        EXPECT_TRUE(language->menu()->actions()[Form.BtnLanguage.MenuTicked]->isChecked());
        language->menu()->actions()[item]->trigger();
        QApplication::processEvents();
    };
    choose(1);
    EXPECT_EQ(InterfaceLanguage(), TLanguage::English);
    EXPECT_EQ(qtui::ReadLanguage(), TLanguage::English) << "kept for the next start";
    // This takes in the language button itself, whose caption was half Russian before the switch.
    for (const QString& text : WindowTexts(*Window)) EXPECT_FALSE(HasCyrillic(text)) << text.toStdString();
    EXPECT_EQ(Widget<QLabel>(Form.StatusLine)->text(), QString::fromUtf8("Syntax error at line 3, column 3! — 'else' cannot follow ';'"));
    std::unique_ptr<QMenu> menu(Widget<QPlainTextEdit>(Form.ListIdents)->createStandardContextMenu());
    EXPECT_EQ(menu->actions().first()->text().contains(QString::fromUtf8("Отменить")), false) << "Qt's own texts follow";
    Screenshots("tarvek_english");
    Window->resize(1280, 800);
    QApplication::processEvents();
    Screenshots("tarvek_english_large");
    EXPECT_TRUE(Load(Source("bad2.txt", "prog x := 1 end")).startsWith("Syntax error at line 1, column ")) << "a new load too";

    // The load above changed the error and the status line. The first faulty source is loaded
    // again, because the texts can equal the saved list only in the same state.
    Load(Source("bad.txt", "prog\r\n  x := 1;\r\n  else end.\r\n"));
    choose(0);
    EXPECT_EQ(qtui::ReadLanguage(), TLanguage::Russian);
    // The first size comes back too, since widgets that appear only at some sizes would add or
    // remove texts.
    Window->resize(Form.ClientWidth(), Form.ClientHeight());
    QApplication::processEvents();
    EXPECT_EQ(WindowTexts(*Window), russian);
}

TEST(PaneWidths, ShareByNeedThenEqually) {
    // Each case gives the width every pane needs, the width there is, and the widths expected.
    struct {
        QList<int> Need;
        int Available;
        QList<int> Widths;
    } cases[] = {
        {{100, 100, 100}, 600, {200, 200, 200}},  // room for all: the rest shared equally
        {{100, 300, 50}, 480, {110, 310, 60}},
        {{100, 900, 100}, 600, {100, 400, 100}},  // short of room: the small ones whole
        {{900, 900, 100}, 600, {250, 250, 100}},
        {{}, 100, {}},
    };
    // When all fit, the rest is split evenly: 100, 300 and 50 need 450 of 480, so each gets 10
    // more. When short, small panes keep their need and the large ones share what is left: for
    // 900, 900 and 100 in 600, that is 500 / 2 = 250 each. No panes give no widths.
    for (const auto& c : cases) EXPECT_EQ(qtui::SharedWidths(c.Need, c.Available), c.Widths) << c.Available;
}

// Closes the window at a new size and opens a second one on a second form, as the next start of
// the program would.
TEST_F(WindowTarvek, OpensWhereTheUserLeftIt) {
    Window->resize(900, 600);
    // Closing is what keeps the size; the second window below reads it only in RestorePlace.
    Window->close();
    QApplication::processEvents();
    TTarvekForm other{{"tarvek"}, Messages, &Dialog};
    other.FormCreate();
    qtui::TStagesWindow again(other, QSize(Form.ClientWidth(), Form.ClientHeight()));
    EXPECT_EQ(again.size(), QSize(Form.ClientWidth(), Form.ClientHeight())) << "the form's own size before the place is read";
    again.RestorePlace();
    EXPECT_EQ(again.size(), QSize(900, 600));
    other.Close();
}

// A listing of 200,000 lines as a student moves through it: the rows are
// found, scrolled to and selected by their height alone, with keys, a
// click with Shift held and the wheel.
TEST(RowList, ALongListingMovesSelectsAndScrolls) {
    ui::TTextView view;
    rtl::TStringList lines;
    const int count = 200000;
    for (int i = 0; i < count; ++i) lines.Add(i == 7 ? std::string(300, 'w') : "line " + std::to_string(i));
    view.SetLines(std::move(lines));
    // The list works on the view declared above it, which therefore outlives it.
    qtui::TLineList list(view, nullptr);
    list.setSelectionMode(QAbstractItemView::ExtendedSelection);
    list.resize(300, 200);
    list.show();
    list.ShowLines();
    QApplication::processEvents();
    const auto row = [&](int r) { return list.model()->index(r, 0); };
    // The rows are equally high, so the height of the first one is enough to work out where any
    // other lies.
    const int height = list.visualRect(row(0)).height();
    ASSERT_GT(height, 0);
    // Whole rows only: a viewport of 190 with rows of 16 gives 11, and the row cut off at the
    // bottom does not count.
    const int shown = list.viewport()->height() / height;
    // indexAt must undo visualRect: the first, the second and the last whole row are each found
    // again from their middle.
    for (int r : {0, 1, shown - 1}) EXPECT_EQ(list.indexAt(list.visualRect(row(r)).center()).row(), r);
    const auto onScreen = [&] {
        const QRect at = list.visualRect(list.currentIndex());
        // bottom() is the last pixel inside the rectangle, so it has to be less than the height
        // and may not equal it.
        return at.top() >= 0 && at.bottom() < list.viewport()->height();
    };

    list.setFocus();
    QTest::keyClick(&list, Qt::Key_End);
    EXPECT_EQ(list.currentIndex().row(), count - 1);
    EXPECT_TRUE(onScreen());
    EXPECT_EQ(list.verticalScrollBar()->value(), list.verticalScrollBar()->maximum());
    QTest::keyClick(&list, Qt::Key_PageUp);
    // A page is the number of whole rows on the screen, so the current row moves up by exactly
    // that many from the last one.
    EXPECT_EQ(list.currentIndex().row(), count - 1 - shown);
    EXPECT_TRUE(onScreen());
    QTest::keyClick(&list, Qt::Key_Home);
    EXPECT_EQ(list.currentIndex().row(), 0);
    EXPECT_EQ(list.verticalScrollBar()->value(), 0);

    ClickRow(&list, 2);
    ClickRow(&list, 5, Qt::ShiftModifier);
    QModelIndexList selected = list.selectionModel()->selectedRows();
    // The selected rows come in no promised order; indexes of one list sort by row, so front and
    // back are then the ends of the range. Rows 2 to 5 make four.
    std::sort(selected.begin(), selected.end());
    ASSERT_EQ(selected.size(), 4);
    EXPECT_EQ(selected.front().row(), 2);
    EXPECT_EQ(selected.back().row(), 5);

    const QPoint middle = list.viewport()->rect().center();
    // 120 is one notch of an ordinary wheel, and the minus sign turns it towards the user, which
    // scrolls down.
    QWheelEvent wheel(middle, list.viewport()->mapToGlobal(middle), {}, {0, -120}, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(list.viewport(), &wheel);
    // The bar started at 0 and counts rows, not pixels, so one notch moves it by the number of
    // lines set for the wheel.
    EXPECT_EQ(list.verticalScrollBar()->value(), QApplication::wheelScrollLines());
    EXPECT_EQ(list.indexAt(QPoint(1, 1)).row(), QApplication::wheelScrollLines()) << "the top row follows the bar";

    // Line 7 is the widest: every row is as wide, and the list scrolls to it.
    EXPECT_GE(list.visualRect(row(0)).width(), list.Rows()->RowWidth);
    EXPECT_GT(list.horizontalScrollBar()->maximum(), 0);
    QTest::keyClick(&list, Qt::Key_Right);
    EXPECT_GT(list.horizontalScrollBar()->value(), 0);
    // Sideways the bar counts pixels, so the rows begin as far left of the edge as its value says.
    EXPECT_EQ(list.visualRect(row(0)).left(), -list.horizontalScrollBar()->value());
}

int main(int argc, char** argv) {
    // The platform plugin is chosen when QApplication is built, so this has to come first.
    // Offscreen lets the tests run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings (the zoom, the language, the window's place) go to a place
    // of this run's own: ctest runs each test in a process of its own, side
    // by side, and one test's zoom must not be another's start.
    QStandardPaths::setTestModeEnabled(true);
    // Lives until main returns, so the settings stay readable for all tests of the run, and the
    // directory is removed afterwards.
    const QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName("Tarvek");
    ::testing::InitGoogleTest(&argc, argv);
    // Tests written below this function run too, since each TEST macro registers its test before
    // main starts.
    return RUN_ALL_TESTS();
}

// The stepping bar under the pages: its keys and buttons move every page to
// the step, the slider follows, and playing steps on by itself.
TEST_F(WindowTarvek, TheStepBarMovesEveryPageAndPlays) {
    Load(Source("steps.txt", "prog\r\n  a := 2 + 3;\r\n  b := InpVar + a;\r\n  c := InpVar + a;\r\n"
                             "  CompileTest := b + c\r\nend.\r\n"));
    QLabel* line = Widget<QLabel>(Form.LabelStep);
    QSlider* slider = Widget<QSlider>(Form.TrackSteps);
    ASSERT_TRUE(line && slider);
    // The slider starts at 0 and the steps at 1, so a maximum of 157 means 158 steps.
    EXPECT_EQ(slider->maximum(), 157) << "a small source's steps are counted at once";
    // The step keys work only while their window is the active one.
    QApplication::setActiveWindow(Window.get());
    QTest::keyClick(Window.get(), Qt::Key_F8);
    QApplication::processEvents();
    EXPECT_EQ(Widget<QLineEdit>(Form.EditStep)->text(), "1");
    EXPECT_TRUE(line->text().startsWith(QString::fromUtf8("сканер, 1 из 79"))) << line->text().toStdString();
    EXPECT_EQ(slider->maximum(), 157);

    // The slider goes to a step; the triad panes show it.
    slider->setValue(146);
    QApplication::processEvents();
    EXPECT_EQ(Widget<QLineEdit>(Form.EditStep)->text(), "147");
    EXPECT_TRUE(line->text().startsWith(QString::fromUtf8("лишние операции, 4 из 8: триада 4 удалена")))
        << line->text().toStdString();
    QTabWidget* tabs = Widget<QTabWidget>(Form.PageControl1);
    tabs->setCurrentIndex(3);
    QApplication::processEvents();
    Screenshots("tarvek_steps");
    Window->resize(1280, 800);
    QApplication::processEvents();
    Screenshots("tarvek_steps_large");
    Window->resize(Form.ClientWidth(), Form.ClientHeight());

    QTest::keyClick(Window.get(), Qt::Key_F8, Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_EQ(Widget<QLineEdit>(Form.EditStep)->text(), "146");
    EXPECT_EQ(slider->value(), 145);
    QTest::mouseClick(Widget<QPushButton>(Form.BtnStepPhaseBack), Qt::LeftButton);
    // Step 147 was the fourth of its phase, so the phase begins at 147 - 3 = 144, and the button
    // goes there from step 146.
    EXPECT_EQ(Widget<QLineEdit>(Form.EditStep)->text(), "144");

    // A scanner step: the lexemes not emitted yet, the tree and the
    // triads are drawn faint.
    Form.EditStep.SetText("40");
    // The text is set on the form's control and not typed, so the action goes through Form.Handle,
    // as do the other direct calls in these tests. The scanner has 79 steps, so step 40 lies
    // within them.
    Form.Handle([&] { Form.EditStep.PressEnter(); });
    QApplication::processEvents();
    Screenshots("tarvek_steps_scan");
    Window->resize(1280, 800);
    QApplication::processEvents();
    Screenshots("tarvek_steps_scan_large");
    Window->resize(Form.ClientWidth(), Form.ClientHeight());

    // A parse step in English, with the stack.
    Form.SetLanguage(TLanguage::English);
    QApplication::processEvents();
    // The parser follows the scanner's 79 steps, so step 84 is its fifth.
    Form.EditStep.SetText("84");
    Form.Handle([&] { Form.EditStep.PressEnter(); });
    QApplication::processEvents();
    EXPECT_TRUE(Widget<QLabel>(Form.LabelStepDetail)->text().startsWith("Stack: ")) << Widget<QLabel>(Form.LabelStepDetail)->text().toStdString();
    tabs->setCurrentIndex(2);
    QApplication::processEvents();
    Screenshots("tarvek_steps_english");
    // Back to Russian, which the captions of the play button are compared with below.
    Form.SetLanguage(TLanguage::Russian);

    // Playing: the clock steps on until paused.
    QTest::mouseClick(Widget<QPushButton>(Form.BtnStepPlay), Qt::LeftButton);
    EXPECT_EQ(Widget<QPushButton>(Form.BtnStepPlay)->text(), QString::fromUtf8("Пауза"));
    // The wait runs the event loop, so the timer can fire. Only a step beyond 84 is asked for, so
    // the check does not depend on how many ticks fit into 1.3 seconds.
    QTest::qWait(1300);
    EXPECT_GT(Widget<QLineEdit>(Form.EditStep)->text().toInt(), 84);
    QTest::keyClick(Window.get(), Qt::Key_F5);
    QApplication::processEvents();
    EXPECT_FALSE(Form.TimerSteps.Active);
    EXPECT_EQ(Widget<QPushButton>(Form.BtnStepPlay)->text(), QString::fromUtf8("Пуск"));
}

// Typing in the source compiles it after a pause: the error is marked in
// the text and its line number, and the caret stays where it was typed.
TEST_F(WindowTarvek, TypingInTheSourceCompilesAndMarksTheError) {
    Load(Source("typed.txt", "prog\r\n  a := 1;\r\n  CompileTest := a\r\nend.\r\n"));
    QTabWidget* tabs = Widget<QTabWidget>(Form.PageControl1);
    tabs->setCurrentIndex(0);
    auto* text = Widget<QPlainTextEdit>(Form.ListIdents);
    ASSERT_TRUE(text);
    EXPECT_FALSE(text->isReadOnly());
    QApplication::setActiveWindow(Window.get());
    QTextCursor cursor = text->textCursor();
    // Block 2 is the third line, "  CompileTest := a", which has 18 characters, so the caret goes
    // to its end.
    cursor.setPosition(text->document()->findBlockByNumber(2).position() + 18);
    text->setTextCursor(cursor);
    text->setFocus();
    QTest::keyClicks(text, " else");
    // The caret is noted before the compilation starts, as marking the error must not move it.
    const int caret = text->textCursor().position();
    // Longer than the pause after which typed text is compiled; the event loop runs meanwhile.
    QTest::qWait(700);
    ASSERT_TRUE(Form.Compiled);
    EXPECT_FALSE(Form.Compiled->Succeeded());
    EXPECT_EQ(text->textCursor().position(), caret) << "the caret stays where the user typed";
    EXPECT_TRUE(Widget<QLabel>(Form.StatusLine)->text().startsWith(QString::fromUtf8("Синтаксическая ошибка в строке 3")));
    bool marked = false;
    // The error is an extra selection and not the user's own one. Other marks may be in the same
    // list, so the test looks for a wavy underline over exactly "else".
    for (const QTextEdit::ExtraSelection& s : text->extraSelections())
        marked |= s.format.underlineStyle() == QTextCharFormat::WaveUnderline && s.cursor.selectedText() == "else";
    EXPECT_TRUE(marked) << "the error underlined";
    Screenshots("tarvek_typed");
    Window->resize(1280, 800);
    QApplication::processEvents();
    Screenshots("tarvek_typed_large");
    Window->resize(Form.ClientWidth(), Form.ClientHeight());
    // Five key presses take back the five characters of " else", the blank included.
    QTest::keyClick(text, Qt::Key_Backspace);
    QTest::keyClick(text, Qt::Key_Backspace);
    QTest::keyClick(text, Qt::Key_Backspace);
    QTest::keyClick(text, Qt::Key_Backspace);
    QTest::keyClick(text, Qt::Key_Backspace);
    // F9 compiles at once, so no wait is needed before the result is read.
    QTest::keyClick(text, Qt::Key_F9);
    QApplication::processEvents();
    EXPECT_TRUE(Form.Compiled->Succeeded());
    EXPECT_EQ(tabs->currentIndex(), 0) << "typing stays on the source";
}

// The teacher's menu in the source view switches a deliberate fault on:
// the title and the status line tell it, the run page compares with the
// faultless tree; the grammar page's matrix flips the cell clicked.
TEST_F(WindowTarvek, TheTeachersMenuSwitchesAFaultOnAndOff) {
    // The source gives the fault something to show: 2147483647 + 2 is past the 32-bit limit and
    // wraps to -2147483647 when folded properly, while with the fault it stays at 2147483647.
    Load(Source("faults.txt", "prog\r\n  a := InpVar;\r\n  b := a + 1;\r\n  a := a + a;\r\n  c := a + 1;\r\n"
                              "  d := 2147483647 + 2;\r\n  CompileTest := b - c + d\r\nend.\r\n"));
    QTabWidget* tabs = Widget<QTabWidget>(Form.PageControl1);
    auto* text = Widget<QPlainTextEdit>(Form.ListIdents);
    auto* status = Widget<QLabel>(Form.StatusLine);
    // The popup's answer is prepared first, then the menu is asked for by the signal that a right
    // click would send.
    const auto choose = [&](QWidget* widget, QPoint at, const QString& caption) {
        WhenPopup(caption);
        emit widget->customContextMenuRequested(at);
        QApplication::processEvents();
    };
    tabs->setCurrentIndex(0);
    choose(text, {20, 20}, QString::fromUtf8("свёртка без переноса через 32 бита: сумма за пределом остаётся на пределе"));
    EXPECT_EQ(Form.FaultOn, TFault::FoldNoWrap);
    EXPECT_TRUE(Window->windowTitle().startsWith(QString::fromUtf8("Tarvek - Намеренная ошибка: свёртка"))) << Window->windowTitle().toStdString();
    EXPECT_TRUE(status->text().startsWith(QString::fromUtf8("Ошибка fold-no-wrap | "))) << status->text().toStdString();
    tabs->setCurrentIndex(5);
    Form.EditInpVar.SetText("3");
    Form.Handle([&] { Form.BtnRun.Click(); });
    Form.Handle([&] { Form.BtnToParting.Click(); });
    QApplication::processEvents();
    Screenshots("tarvek_fault");
    Window->resize(1280, 800);
    QApplication::processEvents();
    Screenshots("tarvek_fault_large");
    Window->resize(Form.ClientWidth(), Form.ClientHeight());

    // '-' before '+' flipped from the matrix itself.
    tabs->setCurrentIndex(7);
    QApplication::processEvents();
    auto* matrix = Widget<QTableView>(Form.GridMatrix);
    // -1 stands for not found. Row 0 and column 0 hold the names of the symbols, so both searches
    // start at 1.
    int plus = -1, minus = -1;
    for (int col = 1; col < Form.GridMatrix.ColCount(); ++col)
        if (Form.GridMatrix.Cell(col, 0) == "+") plus = col;
    // This name has Cyrillic letters, so the cell is converted before comparing; the plain "+"
    // above needs no conversion.
    for (int row = 1; row < Form.GridMatrix.RowCount(); ++row)
        if (qtui::FromWin(Form.GridMatrix.Cell(0, row)) == QString::fromUtf8("- (бинарный)")) minus = row;
    ASSERT_TRUE(matrix && plus > 0 && minus > 0);
    // The form's rows include the headings and the model's do not, so the fixed rows are taken
    // off; the column stays the same.
    const QModelIndex cell = matrix->model()->index(minus - Form.GridMatrix.FixedRows, plus);
    // The cell must be in view, or its rectangle would not be a place in the viewport to open the
    // menu at.
    matrix->scrollTo(cell);
    choose(matrix, matrix->visualRect(cell).center(), QString::fromUtf8("Перевернуть эту клетку (намеренная ошибка)"));
    EXPECT_EQ(Form.FaultOn, TFault::Matrix);
    // "<" makes the parser push the plus before reducing the minus, so b - c + d would group as b
    // - (c + d).
    EXPECT_EQ(matrix->model()->data(cell).toString(), "<");
    EXPECT_TRUE(Window->windowTitle().contains(QString::fromUtf8("«- (бинарный)» на стеке, «+» на входе")))
        << Window->windowTitle().toStdString();
    QApplication::processEvents();
    EXPECT_TRUE(Window->grab().save(QString(SCREENSHOT_DIR) + "/tarvek_fault_matrix.png"));

    tabs->setCurrentIndex(0);
    // The way back is an entry of the same menu; the title and the status line must lose every
    // trace of the fault.
    choose(text, {20, 20}, QString::fromUtf8("Без ошибки"));
    EXPECT_EQ(Form.FaultOn, TFault::None);
    EXPECT_EQ(Window->windowTitle(), "Tarvek");
    EXPECT_FALSE(status->text().contains(QString::fromUtf8("Ошибка fold")));
}

// The pictures page: Graphviz lays the tree, a control flow and the
// automaton out; a click on a drawn node selects it on the other pages,
// and the drawing saves as SVG and PNG.
TEST_F(WindowTarvek, PicturesAreLaidOutClickedAndSaved) {
    Load(Source("nested.txt", "prog\r\n  if (InpVar < 0) CompileTest := -1\r\n  else if (InpVar = 0) CompileTest := 0\r\n"
                              "  else CompileTest := 1\r\nend.\r\n"));
    QTabWidget* tabs = Widget<QTabWidget>(Form.PageControl1);
    tabs->setCurrentIndex(8);
    QApplication::processEvents();
    auto* picture = Widget<qtui::TPictureWidget>(Form.Picture);
    ASSERT_TRUE(picture);
    ASSERT_FALSE(picture->Laid().Svg.isEmpty());
    // Nothing is folded in so small a tree, so the drawing and the tree have equally many nodes.
    EXPECT_EQ(static_cast<int>(picture->Laid().Nodes.size()), Form.TreeSynt.Count()) << "a node a symbol";
    // A click on the drawn node n3 selects it in the tree.
    for (const qtui::TLaidGraph::TNode& node : picture->Laid().Nodes)
        if (node.Name == "n3") {
            // Scrolled into view first, since the position in the scene is turned into viewport
            // coordinates on the next line and a click outside the viewport would not reach the
            // node.
            picture->ensureVisible(node.Box);
            QTest::mouseClick(picture->viewport(), Qt::LeftButton, {}, picture->mapFromScene(node.Box.center()));
        }
    EXPECT_EQ(Form.Picture.Selected, "n3");
    // The number in the node's name is translated by Links into the tree's own numbering, so the
    // two are not compared directly.
    EXPECT_EQ(Form.TreeSynt.Selected, Form.Links.ViewNodeOf(3));
    EXPECT_FALSE(picture->Image().isNull());
    Screenshots("tarvek_picture_tree");
    Form.BtnPicture.Choose(2);
    Form.Handle([&] { Form.Links.FromTriad(1, 4); });
    QApplication::processEvents();
    Screenshots("tarvek_picture_flow");
    Window->resize(1280, 800);
    QApplication::processEvents();
    Screenshots("tarvek_picture_flow_large");
    Form.BtnPicture.Choose(4);
    QApplication::processEvents();
    EXPECT_FALSE(picture->Laid().Svg.isEmpty());
    Screenshots("tarvek_picture_automaton_large");
    Window->resize(Form.ClientWidth(), Form.ClientHeight());

    // 3,000 levels of parentheses are folded, and drawn at once.
    Form.BtnPicture.Choose(0);
    TypeFileName(Source("deep.txt", "prog\r\n  CompileTest := " + std::string(3000, '(') + "1" + std::string(3000, ')') +
                                         "\r\nend.\r\n"));
    QString box;
    AnswerBox(box);
    QTest::mouseClick(Widget<QPushButton>(Form.BtnLoad), Qt::LeftButton);
    tabs->setCurrentIndex(8);
    QElapsedTimer clock;
    clock.start();
    QApplication::processEvents();
    // The drawing has to stay within a bound set by kPictureMaxNodes however deep the source is,
    // which is what keeps the layout quick.
    EXPECT_LT(picture->Laid().Nodes.size(), 2u * kPictureMaxNodes + 2);
    EXPECT_TRUE(Widget<QLabel>(Form.LabelPicture)->text().startsWith(QString::fromUtf8("Дерево велико")));
    Screenshots("tarvek_picture_folded");
    // The time is printed for the reader and not checked, as it depends on the machine. It also
    // covers the screenshots taken above.
    std::fprintf(stderr, "the folded tree drawn in %lld ms\n", static_cast<long long>(clock.elapsed()));
}

// The side-by-side page: a click on a box of the left side compiles again.
TEST_F(WindowTarvek, TwoOptionSetsSideBySide) {
    // 2 + 3 can be folded and a + b is computed twice, so both optimisations have something to do
    // and the two sides can differ.
    Load(Source("repeated.txt", "prog\r\n  a := InpVar;\r\n  b := 7;\r\n  c := (a + b) - 1;\r\n  d := (a + b) - 1;\r\n"
                                "  if (a > 2 + 3) d := d + 1;\r\n  CompileTest := c + d\r\nend.\r\n"));
    Widget<QTabWidget>(Form.PageControl1)->setCurrentIndex(9);
    QApplication::processEvents();
    EXPECT_EQ(Form.GridSide.ColCount(), 4);
    // The caption sums up the comparison; it is kept so that a change in it shows that the left
    // side was compiled again.
    const std::string before = Form.LabelSide.Caption;
    auto* fold = Widget<QCheckBox>(Form.CheckSideLeft[0]);
    ASSERT_TRUE(fold);
    fold->click();
    QApplication::processEvents();
    EXPECT_TRUE(Form.CheckSideLeft[0].Checked);
    EXPECT_NE(Form.LabelSide.Caption, before) << "compiled again with folding on the left";
    Screenshots("tarvek_side_by_side");
    Window->resize(1280, 800);
    QApplication::processEvents();
    Screenshots("tarvek_side_by_side_large");
}

// Predict mode in the window: the mode's menu, the answers' menu, the
// verdict under the step's line.
TEST_F(WindowTarvek, PredictModeAsksInTheStepBar) {
    Load(Source("predict.txt", "prog\r\n  a := InpVar;\r\n  b := 2 + 5;\r\n  c := a + b;\r\n  CompileTest := c\r\nend.\r\n"));
    auto* mode = Widget<QPushButton>(Form.BtnPredict);
    ASSERT_TRUE(mode && mode->menu());
    // Sent by hand so that the menu is filled or updated before its entries are used, without
    // opening it.
    emit mode->menu()->aboutToShow();
    mode->menu()->actions()[5]->trigger();  // the removal of repeated operations
    QApplication::processEvents();
    EXPECT_EQ(mode->text(), QString::fromUtf8("Угадывать: лишние операции"));
    // Goes inside the phase of repeated operations, so that the next step forward is one that the
    // chosen mode asks about.
    Form.Handle([&] { Form.Steps.GoTo(Form.Steps.Timeline()->PhaseStart(TPhase::Same) + 3); });
    QTest::mouseClick(Widget<QPushButton>(Form.BtnStepForward), Qt::LeftButton);
    QApplication::processEvents();
    auto* answer = Widget<QPushButton>(Form.BtnAnswer);
    ASSERT_TRUE(answer && answer->isEnabled() && answer->menu());
    Screenshots("tarvek_predict_question");
    emit answer->menu()->aboutToShow();
    // One menu entry for each choice in the same order, so the index of the right choice also
    // picks the right entry.
    ASSERT_EQ(answer->menu()->actions().size(), static_cast<qsizetype>(Form.Steps.Question()->Choices.size()));
    answer->menu()->actions()[Form.Steps.Question()->Right]->trigger();
    QApplication::processEvents();
    // Once answered, the question cannot be answered again, so the score counts it once.
    EXPECT_FALSE(answer->isEnabled());
    EXPECT_TRUE(Widget<QLabel>(Form.LabelStepDetail)->text().startsWith(QString::fromUtf8("Верно! ")));
    EXPECT_EQ(Widget<QLabel>(Form.LabelScore)->text(), QString::fromUtf8("Счёт: 1 из 1"));
    Screenshots("tarvek_predict_answered");
    Window->resize(1280, 800);
    QApplication::processEvents();
    Screenshots("tarvek_predict_answered_large");
}
