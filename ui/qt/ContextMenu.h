// The entries the views' context menus share, built in one place: copy
// and select all with their keys, and saving through a file dialog.
#pragma once

#include <QMenu>
#include <QString>
#include <functional>
#include <string>

#include "Texts.h"
namespace qtui {

// "Копировать" with Ctrl+C (or another caption), and "Выделить всё" with
// Ctrl+A when selectAll is given.
void AddCopyEntries(QMenu& menu, QObject* context, std::function<void()> copy, std::function<void()> selectAll = {},
                    TText copyCaption = TText::QtCopy);

// An entry that asks for a file to save into, with the dialog's filter
// (and a name proposed), and hands the chosen file's name over as bytes.
void AddSaveEntry(QMenu& menu, QWidget* owner, TText caption, const QString& filter,
                  std::function<void(const std::string& file)> save, const QString& proposed = {});

}  // namespace qtui
