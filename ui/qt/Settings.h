// What the windows keep between runs, one row a setting with its key and
// default, in the program's own settings (QSettings, organisation
// "tarvek", the application's name).
#pragma once

#include <QByteArray>
#include <cstdint>

#include "Texts.h"

namespace qtui {

enum class TSetting : uint8_t {
    Zoom,  // the text zoom of the views, in points above their own size
};

int ReadSetting(TSetting setting);
void WriteSetting(TSetting setting, int value);

// The window's size and place as the user left it (QWidget::saveGeometry),
// empty before the first run.
QByteArray ReadWindowPlace();
void WriteWindowPlace(const QByteArray& place);

// The interface language chosen last; before any choice, the one the
// environment asks for.
TLanguage ReadLanguage();
void WriteLanguage(TLanguage language);

}  // namespace qtui
