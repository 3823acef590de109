// Zindel: opens the window. Command-line parameters have no effect.
#include <QApplication>
#include <cstdio>

#include "FormZindel.h"
#include "CommandLine.h"
#include "ExitStatus.h"
#include "LargePages.h"
#include "StagesWindow.h"

constexpr std::string_view kUsage =
    "usage: zindel                 open the window\n"
    "       zindel --help | -h | --version\n"
    "\n"
    "Opens the window of Zindel, which compiles a language B file into triads\n"
    "and shows every stage: the lexemes, the syntax tree, and the triads before\n"
    "and after folding and the removal of repeated operations. Any other\n"
    "parameter has no effect.\n";

int main(int argc, char** argv) {
    if (rtl::AnswerHelpOrVersion(argc, argv, "zindel", kUsage)) return rtl::ExitDone;
    rtl::MayRestartWithLargePages(argv, nullptr);
    if (!qtui::HaveDisplay()) {
        std::fprintf(stderr, "zindel: no display to open the window on (set DISPLAY)\n");
        return rtl::ExitFileError;
    }
    const auto app = qtui::StartApplication("zindel", "Zindel");
    QApplication::setWindowIcon(qtui::ProgramIcon('Z', QColor(30, 130, 80)));
    qtui::TQtMessages messages;
    qtui::TQtOpenDialog dialog;
    TZindelForm form(messages, &dialog);
    form.FormCreate();
    qtui::TStagesWindow window(form, QSize(form.Bounds.Width - 8, form.Bounds.Height - 27));
    messages.Parent = dialog.Parent = &window;
    window.RestorePlace();
    window.show();
    return app->exec();
}
