// The real window of Zindel on Qt, offscreen; saves a screenshot of every
// page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "FormZindel.h"
#include "LineList.h"
#include "StagesWindow.h"
#include "TreeRows.h"

namespace fs = std::filesystem;

namespace {

// Message boxes are answered at once here: Zindel shows none on success.
class TNoBoxes : public ui::TMessageService {
public:
    // Records the text and returns at once, so no box can block the event loop. The kind is
    // dropped, which is enough because the test checks only that nothing was shown.
    void Show(ui::TMessageKind, const std::string& text) override { Texts.push_back(text); }
    std::vector<std::string> Texts;
};

}  // namespace

// One form and one window serve the whole scenario, so each section starts from the state the one
// before it left. Size, language, fault and predicting are put back after use; the current page is
// not, so sections that need a page choose it themselves.
TEST(WindowZindel, CompilesAndShowsEveryStage) {
    // The process id keeps test runs that go on at the same time out of each other's directory.
    const fs::path dir = fs::temp_directory_path() / ("zindel_window_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string path = (dir / "Zindel.txt").string();
    // The unnamed stream is destroyed at the end of the statement, so the file is complete before
    // the form loads it. Binary mode keeps the \r\n endings as written.
    std::ofstream(path, std::ios::binary) << "{ Пример }\r\nif a and b then\r\n  x := (5 or 2) xor (a and b)\r\nelse y := a;\r\n";

    TNoBoxes messages;
    TZindelForm form(messages);
    form.FormCreate();
    {
        // The inner block destroys the window before form.Close() and before the form it was built
        // on.
        qtui::TStagesWindow window(form, QSize(form.ClientWidth(), form.ClientHeight()));
        window.show();
        QApplication::processEvents();
        EXPECT_EQ(window.windowTitle(), "Zindel");
        auto* edit = dynamic_cast<QLineEdit*>(window.WidgetOf(form.EditFile));
        ASSERT_TRUE(edit);
        // The edit already holds a file name; without clearing it the typed path would be added to
        // that text.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, QString::fromStdString(path));
        QTest::mouseClick(dynamic_cast<QPushButton*>(window.WidgetOf(form.BtnLoad)), Qt::LeftButton);
        EXPECT_TRUE(messages.Texts.empty());

        auto* tabs = dynamic_cast<QTabWidget*>(window.WidgetOf(form.PageControl1));
        EXPECT_EQ(tabs->count(), 9);
        EXPECT_EQ(tabs->currentIndex(), 0);
        // The header is not a model row, so the count is of lexemes alone.
        EXPECT_EQ(dynamic_cast<QTableView*>(window.WidgetOf(form.GridLex))->model()->rowCount(),
                  form.Compiled->SourceLexemes)
            << "the grid has no end-marker row";
        auto* tree = dynamic_cast<qtui::TTreeList*>(window.WidgetOf(form.TreeSynt));
        // rowCount() without a parent counts top-level rows, so the view's model is flat: one row
        // for each node, at whatever depth.
        EXPECT_EQ(tree->model()->rowCount(), form.TreeSynt.Count());
        auto* same = dynamic_cast<qtui::TLineList*>(window.WidgetOf(form.ListTriadSame));
        // 5 or 2 works on bits: 101 or 010 gives 111, so the operation is folded to the constant
        // 7.
        EXPECT_TRUE(same->Text().contains("C (7, 0)"));
        EXPECT_EQ(same->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

        // The run page: start values edited in the table.
        auto* runs = dynamic_cast<QTableView*>(window.WidgetOf(form.GridRun));
        ASSERT_TRUE(runs);
        ASSERT_EQ(runs->model()->rowCount(), 4) << "a, b, x and y";
        // Column 1 holds the start values and takes edits; column 2 is the first result column and
        // must refuse them.
        EXPECT_TRUE(runs->model()->flags(runs->model()->index(0, 1)) & Qt::ItemIsEditable);
        EXPECT_FALSE(runs->model()->flags(runs->model()->index(0, 2)) & Qt::ItemIsEditable);
        EXPECT_TRUE(runs->model()->setData(runs->model()->index(0, 1), "1", Qt::EditRole));
        EXPECT_TRUE(runs->model()->setData(runs->model()->index(1, 1), "1", Qt::EditRole));
        QApplication::processEvents();
        EXPECT_EQ(runs->model()->index(2, 0).data().toString(), "x");
        // With a = 1 and b = 1 the condition a and b is 1, so the first branch runs: 7 xor 1 = 6.
        // All four result columns, 2 to 5, must agree on it.
        for (int col = 2; col < 6; ++col) EXPECT_EQ(runs->model()->index(2, col).data().toString(), "6") << col;

        // Saving a picture does not create its directory, so without this each save would return
        // false.
        fs::create_directories(SCREENSHOT_DIR);
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            // Lets the newly chosen page be laid out and painted before the window is grabbed.
            QApplication::processEvents();
            const std::string file = std::string(SCREENSHOT_DIR) + "/zindel_page" + std::to_string(i) + ".png";
            EXPECT_TRUE(window.grab().save(QString::fromStdString(file)));
        }
        // Stepping: a run's step on the run page, a folding step on the
        // triads, in both languages.
        const auto shoot = [&](const std::string& name) {
            QApplication::processEvents();
            const std::string file = std::string(SCREENSHOT_DIR) + "/" + name + ".png";
            EXPECT_TRUE(window.grab().save(QString::fromStdString(file)));
        };
        form.EditStep.SetText("120");
        form.Handle([&] { form.EditStep.PressEnter(); });
        tabs->setCurrentIndex(3);
        shoot("zindel_steps_triads");
        form.PressKeys("Alt+End");
        tabs->setCurrentIndex(4);
        // Alt+End goes to the last step, which belongs to a run, so the detail line starts with
        // the variables' values.
        EXPECT_TRUE(dynamic_cast<QLabel*>(window.WidgetOf(form.LabelStepDetail))->text().startsWith(QString::fromUtf8("Значения")));
        shoot("zindel_steps_run");
        form.BtnLanguage.Choose(1);
        shoot("zindel_steps_run_english");
        form.BtnLanguage.Choose(0);

        // The same pages on a large screen, to look at.
        window.resize(1280, 800);
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            QApplication::processEvents();
            // A separate file prefix keeps these pictures from overwriting those taken at the
            // normal size.
            const std::string file = std::string(SCREENSHOT_DIR) + "/zindel_large_page" + std::to_string(i) + ".png";
            EXPECT_TRUE(window.grab().save(QString::fromStdString(file)));
        }

        // In English every caption and the run page speak English.
        window.resize(form.ClientWidth(), form.ClientHeight());
        form.BtnLanguage.Choose(1);
        // No events are processed between the choice and this check, so the captions must change
        // within Choose itself.
        EXPECT_EQ(tabs->tabText(4), "Run");
        EXPECT_EQ(runs->model()->headerData(1, Qt::Horizontal).toString(), "Start value");
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            QApplication::processEvents();
            const std::string file = std::string(SCREENSHOT_DIR) + "/zindel_english_page" + std::to_string(i) + ".png";
            EXPECT_TRUE(window.grab().save(QString::fromStdString(file)));
        }
        form.BtnLanguage.Choose(0);
        EXPECT_EQ(tabs->tabText(4), QString::fromUtf8("Выполнение"));

        // The pictures page draws the tree and the automaton.
        tabs->setCurrentIndex(7);
        shoot("zindel_picture_tree");
        form.BtnPicture.Choose(4);
        window.resize(1280, 800);
        shoot("zindel_picture_automaton_large");
        window.resize(form.ClientWidth(), form.ClientHeight());
        EXPECT_FALSE(form.Picture.Dot.empty());

        // A teacher's fault: folding takes b for 0; the title says so and
        // the run page compares with the tree without it.
        form.Handle([&] { form.ChooseFault(TFault::FoldVariable, {-1, -1}); });
        QApplication::processEvents();
        EXPECT_TRUE(window.windowTitle().startsWith(QString::fromUtf8("Zindel - Намеренная ошибка: свёртка")));
        // While a fault is on, the first result column is the tree compiled without it, which the
        // other columns are compared with.
        EXPECT_EQ(runs->model()->headerData(2, Qt::Horizontal).toString(), QString::fromUtf8("Без ошибки"));
        tabs->setCurrentIndex(4);
        shoot("zindel_fault_run");
        window.resize(1280, 800);
        shoot("zindel_fault_run_large");
        window.resize(form.ClientWidth(), form.ClientHeight());
        form.Handle([&] { form.ChooseFault(TFault::None, {-1, -1}); });
        QApplication::processEvents();
        // The whole title is compared, not its beginning, so any rest of the fault's text would
        // fail here.
        EXPECT_EQ(window.windowTitle(), "Zindel");

        // Predicting the parser's next action: the question in the bar.
        form.Handle([&] { form.BtnPredict.Choose(2); });
        // GoTo moves without asking; only a step forward raises a question. Two steps past the
        // phase's start, the next step is still a parser step, the phase chosen for predicting.
        form.Handle([&] { form.Steps.GoTo(form.Steps.Timeline()->PhaseStart(TPhase::Parse) + 2); });
        QTest::mouseClick(dynamic_cast<QPushButton*>(window.WidgetOf(form.BtnStepForward)), Qt::LeftButton);
        QApplication::processEvents();
        // The answer button is enabled only while a question waits.
        EXPECT_TRUE(dynamic_cast<QPushButton*>(window.WidgetOf(form.BtnAnswer))->isEnabled());
        tabs->setCurrentIndex(6);
        shoot("zindel_predict_question");
        form.Handle([&] { form.BtnPredict.Choose(0); });

        // With the option on, a file saved by another editor is loaded
        // again and every stage follows.
        form.ReloadOnChange = true;
        // The option is on before the file is rewritten, so that the write below is a change the
        // window can notice.
        form.Changed();
        std::ofstream(path, std::ios::binary | std::ios::trunc) << "z := 1 or q;\r\n";
        // The reload arrives through the event loop, which this macro keeps running for up to five
        // seconds. The first source has four lines, so a count of one can come only from the new
        // file.
        QTRY_VERIFY_WITH_TIMEOUT(form.ListIdents.Lines.Count() == 1, 5000);
        EXPECT_EQ(std::string(form.ListIdents.Lines[0]), "z := 1 or q;");
        // q is a variable, so the operation stays a triad and is not folded as 5 or 2 was.
        EXPECT_EQ(form.ListTriadAll.Lines[0], "1:\tor (1, q)");
    }
    form.Close();
    fs::remove_all(dir);
}

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings (the zoom, the language, the window's place) go to a place
    // of this run's own: ctest runs each test in a process of its own, side
    // by side, and one test's zoom must not be another's start.
    QStandardPaths::setTestModeEnabled(true);
    const QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName("Zindel");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
