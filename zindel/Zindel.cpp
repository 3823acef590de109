// Zindel: opens the window. Command-line parameters have no effect.
#include <QApplication>
#include <cstdio>

#include "FormZindel.h"
#include "CommandLine.h"
#include "ExitStatus.h"
#include "LargePages.h"
#include "StagesWindow.h"
#include "Texts.h"


int main(int argc, char** argv) {
    if (rtl::AnswerHelpOrVersion(argc, argv, "zindel", ConsoleText(TText::ZindelUsage) + "\n")) return rtl::ExitDone;
    rtl::MayRestartWithLargePages(argv, nullptr);
    // Tested before StartApplication, because a QApplication that cannot reach a display ends the
    // process itself, without this message or exit status.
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
    qtui::TStagesWindow window(form, QSize(form.ClientWidth(), form.ClientHeight()));
    // The form takes both services before the window exists, so their parent is filled in only
    // now; declared earlier, they also outlive the form and the window.
    messages.Parent = dialog.Parent = &window;
    window.RestorePlace();
    window.show();
    return app->exec();
}
