/*
 * Decodes program bytes into Qt strings and maps places between the two. Assign picks one encoding
 * for a whole text and fills two tables of line starts, which Position and Offset then search by
 * bisection, so both answer for the lines last assigned. Edited goes the other way: it encodes the
 * screen's text and assigns the result.
 */
#include "ScreenText.h"

#include <QStringList>
#include <algorithm>

#include "Cp1251.h"

namespace qtui {

QString FromWin(std::string_view text) { return QString::fromStdString(rtl::Cp1251ToUtf8(text)); }

QString FromBytes(std::string_view text) {
    return rtl::IsValidUtf8(text) ? QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))
                                  : FromWin(text);
}

std::string ToBytes(const QString& text) { return text.toUtf8().toStdString(); }

void TScreenLines::Assign(const rtl::TStringList& lines) {
    Bytes = lines;
    // One invalid line turns the whole text to Windows-1251, so the lines of one text are not
    // decoded in different ways.
    Utf8 = true;
    for (std::string_view l : Bytes)
        if (!rtl::IsValidUtf8(l)) {
            Utf8 = false;
            break;
        }
    ByteStart.clear();
    CharStart.clear();
    Joined.clear();
    long long bytes = 0;
    int chars = 0;
    for (int i = 0; i < Bytes.Count(); ++i) {
        const std::string_view line = Bytes[i];
        ByteStart.push_back(bytes);
        CharStart.push_back(chars);
        const QString shown = FromText(line);
        bytes += static_cast<long long>(line.size()) + 2;
        chars += static_cast<int>(shown.size()) + 1;
        if (i > 0) Joined += QChar('\n');
        Joined += shown;
    }
}

rtl::TStringList TScreenLines::Edited(const QString& text) {
    rtl::TStringList lines;
    for (const QString& line : text.split(QChar('\n'))) {
        const std::string utf8 = line.toUtf8().toStdString();
        lines.Add(Utf8 ? utf8 : rtl::Utf8ToCp1251(utf8));
    }
    const bool utf8 = Utf8;
    Assign(lines);
    // Assign judges the encoding afresh, and a Windows-1251 text whose last Cyrillic letter was
    // deleted would pass as UTF-8; the earlier choice is put back so that later typing keeps its
    // bytes.
    Utf8 = utf8 || Bytes.Count() == 0;
    return lines;
}

QString TScreenLines::FromText(std::string_view text) const {
    return Utf8 ? QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())) : FromWin(text);
}

int TScreenLines::Position(long long offset) const {
    if (Bytes.Count() == 0 || offset <= 0) return 0;
    const auto next = std::upper_bound(ByteStart.begin(), ByteStart.end(), offset);
    // ByteStart[0] is 0 and offset is positive here, so next is past the first entry. Lines "ab"
    // and "cd" start at bytes 0 and 4, characters 0 and 3: offset 5 gives 3 + 1 = 4, and offset 3,
    // inside the first line end, is held at 2.
    const size_t line = static_cast<size_t>(next - ByteStart.begin()) - 1;
    const std::string_view text = Bytes[static_cast<int>(line)];
    const size_t column = std::min<long long>(offset - ByteStart[line], static_cast<long long>(text.size()));
    const int headChars = static_cast<int>(FromText(text.substr(0, column)).size());
    return std::min(CharStart[line] + headChars, static_cast<int>(Joined.size()));
}

long long TScreenLines::Offset(int position) const {
    if (Bytes.Count() == 0 || position <= 0) return 0;
    const auto next = std::upper_bound(CharStart.begin(), CharStart.end(), position);
    const size_t line = static_cast<size_t>(next - CharStart.begin()) - 1;
    const std::string_view text = Bytes[static_cast<int>(line)];
    const QString shown = FromText(text);
    const int chars = std::min(position - CharStart[line], static_cast<int>(shown.size()));
    // UTF-8 has to be encoded again to count its bytes; in Windows-1251 a character is one byte.
    const long long head = Utf8 ? shown.left(chars).toUtf8().size() : chars;
    return ByteStart[line] + head;
}

}  // namespace qtui
