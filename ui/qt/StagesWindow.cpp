/*
 * Adds file watching, text zoom and a context menu to the window of a stages form. The base class
 * builds the widgets first; the constructor then finds the views among them and notes their font
 * sizes before the stored zoom is applied. Changes made through Form.Handle come back as
 * FormChanged, which brings the watcher in line with the loaded file. Zoom keys arrive through
 * eventFilter and are stored at once, while the window's place is stored on closing.
 */
#include "StagesWindow.h"

#include <QAbstractItemView>
#include <QActionGroup>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <algorithm>
#include <climits>
#include <memory>

#include "AppServices.h"
#include "LineList.h"
#include "ScreenText.h"
#include "Settings.h"
#include "Texts.h"

namespace qtui {

TStagesWindow::TStagesWindow(ui::TStagesForm& form, QSize designClient)
    : TQtWindow(form, designClient), Stages(form), Watcher(new QFileSystemWatcher(this)) {
    QObject::connect(Watcher, &QFileSystemWatcher::fileChanged, this, [this](const QString& file) {
        // Saved by another editor: every stage again, as if loaded.
        if (!Stages.ReloadOnChange || ToBytes(file) != Stages.LoadedFile) return;
        Form.Handle([&] { Stages.BtnLoad.Click(); });
    });
    // The option sits in the source view's context menu.
    if (auto* source = qobject_cast<QPlainTextEdit*>(WidgetOf(Stages.ListIdents))) {
        source->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(source, &QWidget::customContextMenuRequested, source, [this, source](QPoint at) {
            // createStandardContextMenu leaves the menu to its caller. It is made anew for each
            // request, so the ticks show the present state, and exec keeps this function waiting
            // until the menu closes.
            std::unique_ptr<QMenu> menu(source->createStandardContextMenu());
            menu->addSeparator();
            QAction* reload = menu->addAction(FromWin(UiText(TText::QtReloadOnChange)));
            reload->setCheckable(true);
            reload->setChecked(Stages.ReloadOnChange);
            // Connected after setChecked, so that setting the first tick does not count as the
            // user's choice.
            QObject::connect(reload, &QAction::toggled, source, [this](bool on) {
                Stages.ReloadOnChange = on;
                // This change does not pass through Form.Handle, so the watcher is updated here.
                WatchLoadedFile();
            });
            // The text after the tab is shown in the shortcut column; it is only a label and binds
            // no key.
            QAction* typed = menu->addAction(FromWin(UiText(TText::QtCompileAsTyped)) + QStringLiteral("\tF9"));
            typed->setCheckable(true);
            typed->setChecked(Stages.CompileAsTyped);
            QObject::connect(typed, &QAction::toggled, source, [this](bool on) { Stages.CompileAsTyped = on; });
            AddFaultMenu(*menu);
            menu->exec(source->viewport()->mapToGlobal(at));
        });
    }
    for (QWidget* w : findChildren<QWidget*>())
        if (qobject_cast<QAbstractItemView*>(w) || qobject_cast<QPlainTextEdit*>(w))
            Zoomed.emplace_back(w, w->font().pointSize());
    SetZoom(ReadSetting(TSetting::Zoom));
    // A language chosen in the window is kept, and Qt's own texts follow it.
    form.OnLanguageChanged = [] {
        WriteLanguage(InterfaceLanguage());
        UseQtTranslations(QString::fromLatin1(LanguageCode(InterfaceLanguage())));
    };
}

void TStagesWindow::AddFaultMenu(QMenu& menu) {
    if (Stages.FaultChoices.empty() || !Stages.ChooseFault) return;
    QMenu* faults = menu.addMenu(FromWin(UiText(TText::FaultMenu)));
    // The group lets one entry be ticked at a time. It belongs to the submenu and goes with it.
    auto* group = new QActionGroup(faults);
    const auto add = [&](TFault fault, const std::string& caption) {
        QAction* action = faults->addAction(FromWin(caption));
        action->setCheckable(true);
        action->setChecked(Stages.FaultOn == fault);
        group->addAction(action);
        // Uses triggered, as toggled would also fire for the entry that loses its tick. The fault
        // is captured by value because the helper has returned by the time of the click.
        QObject::connect(action, &QAction::triggered, faults,
                         [this, fault] { Form.Handle([&] { Stages.ChooseFault(fault, {-1, -1}); }); });
    };
    add(TFault::None, UiText(TText::FaultNone));
    faults->addSeparator();
    for (TFault fault : Stages.FaultChoices) add(fault, UiText(FaultInfo(fault).Line));
}

void TStagesWindow::WatchLoadedFile() {
    const QString file = QString::fromStdString(Stages.LoadedFile);
    const QStringList watched = Watcher->files();
    if (!Stages.ReloadOnChange || file.isEmpty()) {
        // Qt warns when removePaths gets an empty list, hence the test.
        if (!watched.isEmpty()) Watcher->removePaths(watched);
        return;
    }
    // An editor that saves by renaming leaves a new file: watched again.
    if (watched != QStringList{file}) {
        if (!watched.isEmpty()) Watcher->removePaths(watched);
        // Qt drops a path whose file was removed or renamed, so files() is then empty and differs
        // from the wanted list. If the file is not there yet, adding fails and the next call tries
        // again.
        Watcher->addPath(file);
    }
}

void TStagesWindow::RestorePlace() {
    const QByteArray place = ReadWindowPlace();
    if (!place.isEmpty()) restoreGeometry(place);
}

void TStagesWindow::closeEvent(QCloseEvent* event) {
    // Saved before the base class handles the event, so the place is kept whatever comes of the
    // close.
    WriteWindowPlace(saveGeometry());
    TQtWindow::closeEvent(event);
}

void TStagesWindow::SetZoom(int points) {
    // The stored setting passes through here too, so a value out of range is brought back into it.
    ZoomPoints = std::clamp(points, -4, 24);
    for (auto [widget, size] : Zoomed) {
        QFont font = widget->font();
        // The floor of 4 points matters for small fonts: a 7 point view at zoom -4 would come to 3
        // and gets 4.
        font.setPointSize(std::max(size + ZoomPoints, 4));
        widget->setFont(font);
        if (auto* list = dynamic_cast<TLineList*>(widget)) list->ShowLines();
    }
}

bool TStagesWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        // Ctrl+Plus (or Ctrl+=), Ctrl+Minus and Ctrl+0 zoom the text of the views.
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & Qt::ControlModifier) {
            const int k = key->key();
            // The equals key counts as plus because many keyboards have both on one key. INT32_MIN
            // stands for any other key, which goes on to the base class.
            const int zoom = k == Qt::Key_Plus || k == Qt::Key_Equal ? ZoomPoints + 1
                             : k == Qt::Key_Minus                    ? ZoomPoints - 1
                             : k == Qt::Key_0                        ? 0
                                                                     : INT32_MIN;
            if (zoom != INT32_MIN) {
                SetZoom(zoom);
                // Stores the clamped value: at 24, Ctrl+Plus asks for 25 and 24 is written.
                WriteSetting(TSetting::Zoom, ZoomPoints);
                return true;
            }
        }
    }
    return TQtWindow::eventFilter(watched, event);
}

}  // namespace qtui
