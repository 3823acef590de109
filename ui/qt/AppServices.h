// What a window program asks of the platform: message boxes, the open-file
// dialog, its icon, and the application itself.
#pragma once

#include <QApplication>
#include <QIcon>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>

#include "MessageBox.h"
#include "OpenDialog.h"

namespace qtui {

// Real modal message boxes with one OK button.
class TQtMessages : public ui::TMessageService {
public:
    void Show(ui::TMessageKind kind, const std::string& text) override;
    QWidget* Parent = nullptr;
};

// A real open-file dialog.
class TQtOpenDialog : public ui::TOpenDialogService {
public:
    std::optional<std::string> Execute(const ui::TOpenDialogOptions& options) override;
    QWidget* Parent = nullptr;
};

// A small icon of our own: the letter, white, on a field of the colour.
QIcon ProgramIcon(QChar letter, QColor color);

// Whether a window can be opened: a display, or a platform chosen by the
// environment (such as offscreen).
bool HaveDisplay();

// The application of a window program, named name. It is given none of the
// program's parameters: they are the program's own, and none of them may
// choose Qt's platform or options. A display that does not answer ends the
// program with one line on standard error (program: ...) and status 2,
// instead of Qt's abort.
std::unique_ptr<QApplication> StartApplication(const char* program, const char* name);

// Qt's own texts (dialogs, context menus) in the language ("ru", "en"), in
// place of any loaded before; false when Qt has no translation for it.
bool UseQtTranslations(const QString& language);

}  // namespace qtui
