// Texts between the compiler's bytes and the screen. Captions and messages
// are Windows-1251; a source file is shown as UTF-8 when it is valid
// UTF-8, otherwise as Windows-1251. Offsets of the compiler count bytes
// and two per line end; the screen counts characters and one per line end.
#pragma once

#include <QString>
#include <string>
#include <string_view>
#include <vector>

#include "StringList.h"

namespace qtui {

QString FromWin(std::string_view text);
// UTF-8 when valid, else Windows-1251.
QString FromBytes(std::string_view text);
std::string ToBytes(const QString& text);

// The lines of a text view as the screen shows them, with the means to
// turn the compiler's offsets into character positions.
class TScreenLines {
public:
    void Assign(const rtl::TStringList& lines);
    const QString& Text() const { return Joined; }
    // Character position in Text() of a compiler offset, and back.
    int Position(long long offset) const;
    long long Offset(int position) const;
    // The lines of a text the user edited, in the bytes the lines were
    // given in (UTF-8 when they all were, else Windows-1251); they are
    // then the lines shown.
    rtl::TStringList Edited(const QString& text);

private:
    QString FromText(std::string_view text) const;

    rtl::TStringList Bytes;               // the lines as loaded
    std::vector<long long> ByteStart;     // offset of each line, line ends as two
    std::vector<int> CharStart;           // position of each line, line ends as one
    bool Utf8 = false;
    QString Joined;
};

}  // namespace qtui
