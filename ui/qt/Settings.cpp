/*
 * Reads and writes the kept values through a QSettings object made anew for each call, so the
 * application's name has to be set before the first one. Numbers go through the row table; the
 * window's place and the language have keys of their own.
 */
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
// Rows are fetched by the setting's numeric value, so they must stand in the order of the
// enumerators.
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

TLanguage ReadLanguage() {
    const QString code = ProgramSettings().value(QStringLiteral("language")).toString();
    // The argument of value_or is evaluated first, so the environment is asked even when the
    // stored code is known.
    return LanguageOfCode(code.toStdString()).value_or(LanguageFromEnvironment());
}

void WriteLanguage(TLanguage language) {
    ProgramSettings().setValue(QStringLiteral("language"), QString::fromLatin1(LanguageCode(language)));
}

}  // namespace qtui
