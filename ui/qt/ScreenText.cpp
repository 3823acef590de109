#include "ScreenText.h"

#include <algorithm>

#include "Cp1251.h"

namespace qtui {

QString FromWin(const std::string& text) { return QString::fromUtf8(rtl::Cp1251ToUtf8(text)); }

QString FromBytes(const std::string& text) {
    return rtl::IsValidUtf8(text) ? QString::fromUtf8(text) : FromWin(text);
}

std::string ToBytes(const QString& text) { return text.toUtf8().toStdString(); }

void TScreenLines::Assign(const rtl::TStringList& lines) {
    Bytes = lines.Lines;
    Utf8 = true;
    for (const std::string& l : Bytes)
        if (!rtl::IsValidUtf8(l)) {
            Utf8 = false;
            break;
        }
    ByteStart.clear();
    CharStart.clear();
    Joined.clear();
    long long bytes = 0;
    int chars = 0;
    for (const std::string& line : Bytes) {
        ByteStart.push_back(bytes);
        CharStart.push_back(chars);
        const QString shown = Utf8 ? QString::fromUtf8(line) : FromWin(line);
        bytes += static_cast<long long>(line.size()) + 2;
        chars += static_cast<int>(shown.size()) + 1;
        if (&line != &Bytes.front()) Joined += QChar('\n');
        Joined += shown;
    }
}

int TScreenLines::Position(long long offset) const {
    if (Bytes.empty() || offset <= 0) return 0;
    const auto next = std::upper_bound(ByteStart.begin(), ByteStart.end(), offset);
    const size_t line = static_cast<size_t>(next - ByteStart.begin()) - 1;
    const std::string& text = Bytes[line];
    const size_t column = std::min<long long>(offset - ByteStart[line], static_cast<long long>(text.size()));
    const std::string head = text.substr(0, column);
    const int headChars = static_cast<int>((Utf8 ? QString::fromUtf8(head) : FromWin(head)).size());
    return std::min(CharStart[line] + headChars, static_cast<int>(Joined.size()));
}

}  // namespace qtui
