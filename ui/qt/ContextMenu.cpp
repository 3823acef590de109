/*
 * Fills a caller's menu with ready entries: captions come from the shared texts, the keys and the
 * file dialog are set here, and the work is done by the functions passed in.
 */
#include "ContextMenu.h"

#include <QFileDialog>
#include <QKeySequence>

#include "ScreenText.h"

namespace qtui {

void AddCopyEntries(QMenu& menu, QObject* context, std::function<void()> copy, std::function<void()> selectAll,
                    TText copyCaption) {
    menu.addAction(FromWin(UiText(copyCaption)), QKeySequence::Copy, context, std::move(copy));
    if (selectAll) menu.addAction(FromWin(UiText(TText::QtSelectAll)), QKeySequence::SelectAll, context, std::move(selectAll));
}

void AddSaveEntry(QMenu& menu, QWidget* owner, TText caption, const QString& filter,
                  std::function<void(const std::string& file)> save, const QString& proposed) {
    menu.addAction(FromWin(UiText(caption)), owner, [owner, filter, proposed, save = std::move(save)] {
        const QString file =
            QFileDialog::getSaveFileName(owner, {}, proposed, filter, nullptr, QFileDialog::DontUseNativeDialog);
        // An empty name means the dialog was cancelled, and save is not called.
        if (!file.isEmpty()) save(ToBytes(file));
    });
}

}  // namespace qtui
