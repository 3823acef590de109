// Run-time helpers the compiler needs from its platform: text formatting,
// decimal conversion, file-name helpers and the date-and-time text.
// Every text here is an 8-bit string (Windows-1251 inside the compiler).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

namespace rtl {

// The one conversion failure a source text can cause; its message is
// "'<text>' is not a valid integer value".
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One argument of Format: a text or an integer.
struct FmtArg {
    FmtArg(std::string_view s) : Text(s), IsText(true) {}
    FmtArg(const char* s) : Text(s), IsText(true) {}
    FmtArg(const std::string& s) : Text(s), IsText(true) {}
    FmtArg(int v) : Number(v) {}
    FmtArg(long v) : Number(v) {}
    FmtArg(long long v) : Number(v) {}
    FmtArg(unsigned v) : Number(v) {}

    std::string_view Text;
    long long Number = 0;
    bool IsText = false;
};

// Fills %s, %d, indexed %0:s / %1:d placeholders and %% in order.
std::string Format(std::string_view fmt, std::initializer_list<FmtArg> args);

// Decimal text to a 32-bit integer: an optional sign and digits.
// Throws EConvertError for anything else or a value out of range.
int32_t StrToInt(std::string_view text);
std::string IntToStr(long long value);
// The same text, appended.
void AppendInt(std::string& out, long long value);
// The same text written at `at`, which has room for IntCharsRoom
// characters; returns the end of the text.
constexpr size_t IntCharsRoom = 20;
char* IntToChars(char* at, long long value);

// "dir/name.txt" with ".asm" -> "dir/name.asm"; adds the extension when
// the name has none. Only the last path component is looked at.
std::string ChangeFileExt(std::string_view name, std::string_view ext);
bool FileExists(const std::string& name);

// Current local date and time as "dd.mm.yyyy hh:nn:ss", independent of
// the locale.
std::string DateTimeText();

// Whether two names name one file: the same device and inode when both
// exist, otherwise the same path once the folders are resolved.
bool SameFile(const std::string& a, const std::string& b);

// A file name (bytes, as the system gives them) as Windows-1251 text: the
// name converted where it is UTF-8 that Windows-1251 can hold, otherwise
// its bytes as they are.
std::string FileNameText(const std::string& name);

}  // namespace rtl
