#include "ContextMenu.h"

#include <QFileDialog>
#include <QKeySequence>

#include "ScreenText.h"

namespace qtui {

void AddCopyEntries(QMenu& menu, QObject* context, std::function<void()> copy, std::function<void()> selectAll,
                    const char* copyCaption) {
    menu.addAction(QString::fromUtf8(copyCaption), QKeySequence::Copy, context, std::move(copy));
    if (selectAll) menu.addAction(QString::fromUtf8("Выделить всё"), QKeySequence::SelectAll, context, std::move(selectAll));
}

void AddSaveEntry(QMenu& menu, QWidget* owner, const char* caption, const QString& filter,
                  std::function<void(const std::string& file)> save) {
    menu.addAction(QString::fromUtf8(caption), owner, [owner, filter, save = std::move(save)] {
        const QString file =
            QFileDialog::getSaveFileName(owner, {}, {}, filter, nullptr, QFileDialog::DontUseNativeDialog);
        if (!file.isEmpty()) save(ToBytes(file));
    });
}

}  // namespace qtui
