#include "AppServices.h"

#include <QFileDialog>
#include <QLibraryInfo>
#include <QTranslator>
#include <QMessageBox>
#include <QPainter>
#include <cstdio>
#include <cstdlib>

#include "ScreenText.h"
#include "Settings.h"

namespace qtui {

void TQtMessages::Show(ui::TMessageKind kind, const std::string& text) {
    const QMessageBox::Icon icon = kind == ui::TMessageKind::Warning ? QMessageBox::Warning
                                   : kind == ui::TMessageKind::Error ? QMessageBox::Critical
                                                                     : QMessageBox::Information;
    QMessageBox box(icon, QApplication::applicationDisplayName(), FromWin(text), QMessageBox::Ok, Parent);
    box.exec();
}

std::optional<std::string> TQtOpenDialog::Execute(const ui::TOpenDialogOptions& options) {
    QFileDialog dialog(Parent);
    QStringList filters;
    const QStringList parts = QString::fromStdString(options.Filter).split('|');
    // A pattern "*.*" is meant for every file: here it is "*", which also
    // shows names without a dot.
    for (int i = 0; i + 1 < parts.size(); i += 2) filters << QString(parts[i]).replace("(*.*)", "(*)");
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(QString::fromStdString(options.DefaultExt));
    dialog.setFileMode(options.FileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setSizeGripEnabled(options.EnableSizing);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return ToBytes(dialog.selectedFiles().first());
}

QIcon ProgramIcon(QChar letter, QColor color) {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(color);
    p.setPen(QPen(color.darker(160), 2));
    p.drawRoundedRect(1, 1, 30, 30, 5, 5);
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(24);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, QString(letter));
    return QIcon(pixmap);
}

namespace {

const char* ProgramName = "";

// Qt ends the program on a fatal message (no display to connect to, no
// platform plugin); it ends here with our line and status instead.
void OnQtMessage(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type != QtFatalMsg) {
        if (type != QtDebugMsg && type != QtInfoMsg)
            std::fprintf(stderr, "%s: %s\n", ProgramName, text.toLocal8Bit().constData());
        return;
    }
    std::fprintf(stderr, "%s: cannot open the window: %s\n", ProgramName, text.toLocal8Bit().constData());
    std::fflush(stderr);
    std::_Exit(2);
}

}  // namespace

std::unique_ptr<QApplication> StartApplication(const char* program, const char* name) {
    ProgramName = program;
    qInstallMessageHandler(OnQtMessage);
    // Qt keeps references to these for the life of the application.
    static int argc = 1;
    static char programName[64];
    std::snprintf(programName, sizeof programName, "%s", program);
    static char* argv[] = {programName, nullptr};
    auto app = std::make_unique<QApplication>(argc, argv);
    QApplication::setApplicationName(name);
    QApplication::setApplicationDisplayName(name);
    // The interface speaks the language chosen last (or the environment's).
    SetInterfaceLanguage(ReadLanguage());
    UseQtTranslations(QString::fromLatin1(LanguageCode(InterfaceLanguage())));
    return app;
}

bool UseQtTranslations(const QString& language) {
    // Qt's own texts (the file dialog, a text's context menu) in the
    // interface's language, from the translations Qt is installed with.
    static QTranslator* installed = nullptr;
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
        installed = nullptr;
    }
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_") + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    installed = translator.release();
    QCoreApplication::installTranslator(installed);
    return true;
}

bool HaveDisplay() {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
}

}  // namespace qtui
