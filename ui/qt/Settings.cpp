#include "Settings.h"

#include <QApplication>
#include <QSettings>

#include "common/KeyedTable.h"

namespace qtui {

namespace {

struct TSettingRow {
    TSetting Setting;
    const char* Key;
    int Default;
};

constexpr TSettingRow kSettings[] = {
    {TSetting::Zoom, "zoom", 0},
};
static_assert(KeyedInOrder(kSettings, &TSettingRow::Setting, 1));

QSettings ProgramSettings() { return QSettings(QStringLiteral("tarvek"), QApplication::applicationName()); }

}  // namespace

int ReadSetting(TSetting setting) {
    const TSettingRow& row = kSettings[static_cast<int>(setting)];
    return ProgramSettings().value(row.Key, row.Default).toInt();
}

void WriteSetting(TSetting setting, int value) { ProgramSettings().setValue(kSettings[static_cast<int>(setting)].Key, value); }

QByteArray ReadWindowPlace() { return ProgramSettings().value(QStringLiteral("window")).toByteArray(); }

void WriteWindowPlace(const QByteArray& place) { ProgramSettings().setValue(QStringLiteral("window"), place); }

}  // namespace qtui
