/*
 * Formats text, converts decimal numbers both ways and answers questions about file names. Format
 * and IntToStr send their numbers through AppendInt to IntToChars, which writes into a buffer of
 * the caller's and adds no terminating null. SameFile falls back on ResolvedPath when either file
 * cannot be looked up.
 */
#include "SysUtils.h"

#include <climits>
#include <charconv>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <sys/stat.h>
#include <vector>

#include "Cp1251.h"

namespace rtl {

std::string Format(std::string_view fmt, std::initializer_list<FmtArg> args) {
    std::vector<const FmtArg*> list;
    for (const FmtArg& a : args) list.push_back(&a);
    std::string out;
    out.reserve(fmt.size() + 16);
    size_t next = 0;
    for (size_t i = 0; i < fmt.size(); ++i) {
        char c = fmt[i];
        if (c != '%' || i + 1 >= fmt.size()) {
            out += c;
            continue;
        }
        size_t j = i + 1;
        if (fmt[j] == '%') {
            out += '%';
            i = j;
            continue;
        }
        // Optional index "n:".
        size_t k = j;
        size_t index = 0;
        while (k < fmt.size() && fmt[k] >= '0' && fmt[k] <= '9') index = index * 10 + (fmt[k++] - '0');
        bool indexed = k > j && k < fmt.size() && fmt[k] == ':';
        if (indexed) {
            j = k + 1;
            // An index also moves the position for what follows: after %1:s a plain %s takes
            // argument 2.
            next = index;
        }
        // An unknown letter leaves the % as text and the scan goes on just after it, so %x comes
        // out as %x.
        if (j >= fmt.size() || (fmt[j] != 's' && fmt[j] != 'd')) {
            out += c;
            continue;
        }
        // A placeholder without an argument prints nothing but still counts. The argument's own
        // type decides how it is printed, not the letter.
        if (next < list.size()) {
            const FmtArg& a = *list[next];
            if (a.IsText)
                out += a.Text;
            else
                AppendInt(out, a.Number);
        }
        ++next;
        i = j;
    }
    return out;
}

int32_t StrToInt(std::string_view text) {
    auto fail = [&]() -> int32_t {
        throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
    };
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == text.size()) return fail();
    long long value = 0;
    // The negative range reaches one further. Checking after each digit also keeps value far below
    // the limit of long long, however many digits follow.
    const long long limit = negative ? 2147483648LL : 2147483647LL;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c < '0' || c > '9') return fail();
        value = value * 10 + (c - '0');
        if (value > limit) return fail();
    }
    return static_cast<int32_t>(negative ? -value : value);
}

std::string IntToStr(long long value) {
    std::string text;
    AppendInt(text, value);
    return text;
}

void AppendInt(std::string& out, long long value) {
    char digits[IntCharsRoom];
    out.append(digits, IntToChars(digits, value));
}

char* IntToChars(char* at, long long value) {
    // Most numbers here are triad indices and small constants: in 32 bits
    // the digits cost a multiplication each, where 64 bits cost several.
    if (value < 0 || value > 0xFFFFFFFFLL) return std::to_chars(at, at + IntCharsRoom, value).ptr;
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    uint32_t u = static_cast<uint32_t>(value);
    int length = 1;
    // Ten digits are the most that 32 bits can need; stopping at length 10 keeps a wrapped power
    // from being compared.
    for (uint32_t power = 10; length < 10 && u >= power; power *= 10) ++length;
    char* const end = at + length;
    char* p = end;
    // Pairs go in from the right: 12345 has length 5, gets 45, then 23, and the 1 left over is
    // written as a single digit.
    while (u >= 100) {
        const uint32_t pair = u % 100 * 2;
        u /= 100;
        *--p = kPairs[pair + 1];
        *--p = kPairs[pair];
    }
    if (u >= 10) {
        *--p = kPairs[u * 2 + 1];
        *--p = kPairs[u * 2];
    } else {
        *--p = static_cast<char>('0' + u);
    }
    return end;
}

std::string ChangeFileExt(std::string_view name, std::string_view ext) {
    size_t slash = name.find_last_of("/\\");
    size_t start = slash == std::string_view::npos ? 0 : slash + 1;
    size_t dot = name.rfind('.');
    std::string result(name);
    // A dot inside a folder name does not count: a.b/c with .asm gives a.b/c.asm.
    if (dot != std::string_view::npos && dot >= start) result.resize(dot);
    result += ext;
    return result;
}

bool FileExists(const std::string& name) {
    struct stat st {};
    return ::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string DateTimeText() {
    std::time_t now = std::time(nullptr);
    std::tm tm {};
    localtime_r(&now, &tm);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%02d.%02d.%04d %02d:%02d:%02d", tm.tm_mday, tm.tm_mon + 1,
                  tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

namespace {

// The path with its folder resolved, for a file that may not exist yet.
std::string ResolvedPath(const std::string& name) {
    char resolved[PATH_MAX];
    if (::realpath(name.c_str(), resolved)) return resolved;
    // realpath fails for a path whose last part does not exist, so the folder alone is resolved
    // and the name put back; a folder that cannot be resolved either leaves the name unchanged.
    const size_t slash = name.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : name.substr(0, slash);
    const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    if (!::realpath(folder.c_str(), resolved)) return name;
    return std::string(resolved) + "/" + base;
}

}  // namespace

bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa {}, sb {};
    // Device and inode also match for two hard links to one file, which their paths could not
    // show.
    if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    return ResolvedPath(a) == ResolvedPath(b);
}

std::string FileNameText(const std::string& name) {
    if (!IsValidUtf8(name)) return name;
    std::string text = Utf8ToCp1251(name);
    // The way back must give the same bytes; a character Windows-1251 lacks would not survive it,
    // and then the name stays as it was.
    return Cp1251ToUtf8(text) == name ? text : name;
}

}  // namespace rtl
