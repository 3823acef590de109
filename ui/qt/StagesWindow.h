// The window of a stages form, with what only it does: it loads its file
// again when another editor saves it (when the form asks, from the source
// view's context menu), and zooms the text of its views with Ctrl+Plus,
// Ctrl+Minus and Ctrl+0, remembered between runs, as are its size and
// place. The source view's context menu also holds the teacher's
// deliberate faults.
#pragma once

#include <QFileSystemWatcher>
#include <QMenu>
#include <utility>
#include <vector>

#include "QtWindow.h"
#include "StagesForm.h"

namespace qtui {

class TStagesWindow : public TQtWindow {
public:
    TStagesWindow(ui::TStagesForm& form, QSize designClient);

    // The text zoom of the views, in points above their own size.
    int Zoom() const { return ZoomPoints; }
    void SetZoom(int points);
    // Opens at the size and place the user left the window at; the first
    // time at the form's own. Closing keeps them.
    void RestorePlace();

protected:
    void FormChanged() override { WatchLoadedFile(); }
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void WatchLoadedFile();
    // The teacher's submenu of deliberate faults: none, or one of the
    // language's, the one on ticked.
    void AddFaultMenu(QMenu& menu);

    ui::TStagesForm& Stages;
    QFileSystemWatcher* Watcher;
    // The views whose text zooms, with their own point sizes.
    std::vector<std::pair<QWidget*, int>> Zoomed;
    int ZoomPoints = 0;
};

}  // namespace qtui
