/*
 * Turns a Windows-1251 message into UTF-8 lines on standard error; the kind is ignored.
 */
#include "MessageBox.h"

#include <cstdio>

#include "Cp1251.h"

namespace ui {

void TConsoleMessages::Show(TMessageKind, const std::string& text) {
    std::string lines;
    for (size_t i = 0; i < text.size(); ++i) {
        // Drops the CR of a CR LF pair; a lone CR stays.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        lines += text[i];
    }
    std::string utf8 = rtl::Cp1251ToUtf8(lines) + "\n";
    std::fwrite(utf8.data(), 1, utf8.size(), stderr);
    std::fflush(stderr);
}

}  // namespace ui
