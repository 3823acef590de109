// Windows-1251 is the text of the compiler; UTF-8 is the text of the
// screen and the console. Conversions happen only at those edges.
#pragma once

#include <string>
#include <string_view>

namespace rtl {

std::string Cp1251ToUtf8(std::string_view text);

// Characters that Windows-1251 cannot hold become '?'.
std::string Utf8ToCp1251(std::string_view text);
// A text written in UTF-8 in the code, as the compiler's texts are kept:
// W("Синтаксис").
inline std::string W(const char* utf8) { return Utf8ToCp1251(utf8); }

bool IsValidUtf8(std::string_view text);

}  // namespace rtl
