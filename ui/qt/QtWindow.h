// Draws a form's control models as real widgets and feeds the user's
// events back to the form's handlers. Nothing of the form's logic lives
// here: a handler changes models, and the models tell this window what to
// redraw.
#pragma once

#include <QApplication>
#include <QFileSystemWatcher>
#include <QWidget>
#include <map>
#include <memory>
#include <vector>

#include "Form.h"
#include "MessageBox.h"
#include "OpenDialog.h"

namespace qtui {

class TScreenLines;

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

class TQtWindow : public QWidget {
public:
    // designClient: the client size the form's layout was made for.
    TQtWindow(ui::TForm& form, QSize designClient);
    ~TQtWindow() override;

    QWidget* WidgetOf(const ui::TControl& control) const;
    // The text zoom of the views (Ctrl+Plus, Ctrl+Minus, Ctrl+0), in points
    // above their own size; kept in the program's settings.
    int Zoom() const { return ZoomPoints; }
    void SetZoom(int points);

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TContainer {
        QSize Design;
        std::vector<ui::TControl*> Children;
    };

    void Build();
    QWidget* Create(ui::TControl& control, QWidget* parent);
    void Layout(QWidget* container);
    QWidget* ContainerOf(const ui::TControl& control);

    ui::TForm& Form;
    std::map<const ui::TControl*, QWidget*> Widgets;
    std::map<QWidget*, TContainer> Containers;
    std::vector<std::unique_ptr<TScreenLines>> Screens;
    std::vector<std::unique_ptr<ui::TControl>> Hosts;
    // The design widths of each splitter's panes (0 for the middle), until
    // the splitter is first laid out.
    std::map<QWidget*, std::vector<int>> SplitterWidths;
    // The views whose text zooms, with their own point sizes.
    std::vector<std::pair<QWidget*, int>> Zoomed;
    // Watches the loaded file when the stages form asks to reload it.
    QFileSystemWatcher* Watcher = nullptr;
    void WatchLoadedFile();
    int ZoomPoints = 0;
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

}  // namespace qtui
