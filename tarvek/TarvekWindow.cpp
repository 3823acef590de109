// The window of Tarvek, in a library that the program loads only when it
// opens the window.
#include <cstdio>

#include <QApplication>

#include "ExitStatus.h"
#include "FormTarvek.h"
#include "StagesWindow.h"

extern "C" int TarvekRunWindow(int, char**, const char* path) {
    if (!qtui::HaveDisplay()) {
        std::fprintf(stderr, "tarvek: no display to open the window on (set DISPLAY, or give a source file)\n");
        return rtl::ExitFileError;  // as for a file that cannot be read
    }
    const auto app = qtui::StartApplication("tarvek", "Tarvek");
    QApplication::setWindowIcon(qtui::ProgramIcon('T', QColor(40, 90, 170)));
    qtui::TQtMessages messages;
    qtui::TQtOpenDialog dialog;
    TTarvekForm form({path}, messages, &dialog);
    form.FormCreate();
    qtui::TStagesWindow window(form, QSize(form.ClientWidth(), form.ClientHeight()));
    messages.Parent = dialog.Parent = &window;
    window.RestorePlace();
    window.show();
    return app->exec();
}
