/*
 * Stores lines by appending their bytes and a CR LF to Chars and the offset just past it to Ends,
 * so a line is found from two neighbouring offsets without scanning. Add and SetText both go
 * through AddWritten, while AddStrings and KeepLast move whole stretches of bytes and have to
 * correct the offsets themselves. TrailingLineBreak changes no stored byte: it decides whether
 * Text and TextLength count the last CR LF.
 */
#include "StringList.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "FileWriter.h"

namespace rtl {

void TStringList::Add(std::string_view line) {
    AddWritten(line.size(), [&](char* at) { return std::copy(line.begin(), line.end(), at); });
}

void TStringList::AddObject(std::string_view line, std::string companion) {
    // Count() is the number the new line will get, so the companion is recorded before the line is
    // added: with two lines present it is stored under 2.
    if (!companion.empty()) Objects.emplace_back(Count(), std::move(companion));
    Add(line);
}

const std::string& TStringList::Object(int i) const {
    static const std::string none;
    // Companions are added under Count(), so their numbers rise through Objects and a binary
    // search finds them.
    auto at = std::lower_bound(Objects.begin(), Objects.end(), i,
                               [](const std::pair<int, std::string>& o, int line) { return o.first < line; });
    return at != Objects.end() && at->first == i ? at->second : none;
}

void TStringList::AddStrings(const TStringList& other) {
    const size_t base = Chars.size();
    Chars.Append(other.Chars.data(), other.Chars.size());
    Ends.reserve(Ends.size() + other.Ends.size());
    // The other list's offsets count from its own block: with base 10, its ends 4 and 9 become 14
    // and 19.
    for (size_t i = 0; i < other.Ends.size(); ++i) Ends.push_back(base + other.Ends[i]);
}

void TStringList::Clear() {
    Chars.clear();
    Ends.clear();
    Objects.clear();
    TrailingLineBreak = false;
}

void TStringList::KeepLast() {
    const size_t count = Ends.size();
    if (count < 2) return;
    const size_t start = Ends[count - 2];
    // With ends 5, 12 and 20 the last line starts at 12 and is 8 bytes long with its CR LF; it
    // moves to the front and its end becomes 8.
    const size_t length = Ends[count - 1] - start;
    std::memmove(Chars.data(), Chars.data() + start, length);
    Chars.resize(length);
    Ends.resize(1);
    Ends[0] = length;
    // Just the last companion can belong to the last line; it follows that line to number 0.
    if (!Objects.empty() && Objects.back().first == static_cast<int>(count - 1)) {
        std::pair<int, std::string> last = std::move(Objects.back());
        last.first = 0;
        Objects.clear();
        Objects.push_back(std::move(last));
    } else {
        Objects.clear();
    }
}

void TStringList::Reserve(size_t lines, size_t bytes) {
    Ends.reserve(lines);
    // Two bytes more a line, for its CR LF.
    Chars.reserve(bytes + 2 * lines);
}

void TStringList::SetText(std::string_view text) {
    Clear();
    const size_t n = text.size();
    Chars.reserve(n + 2);
    const char* const data = text.data();
    // The next LF is looked for only once the lines before it are taken,
    // so lone CRs cost no more than LFs.
    size_t start = 0;
    size_t lf = 0;
    bool lfKnown = false;
    while (start < n) {
        if (!lfKnown || lf < start) {
            const void* found = std::memchr(data + start, '\n', n - start);
            lf = found ? static_cast<size_t>(static_cast<const char*>(found) - data) : n;
            lfKnown = true;
        }
        const void* cr = std::memchr(data + start, '\r', lf - start);
        const size_t stop = cr ? static_cast<size_t>(static_cast<const char*>(cr) - data) : lf;
        Add(text.substr(start, stop - start));
        // The last line has no line end, so TrailingLineBreak stays false as Clear left it.
        if (stop == n) return;
        start = stop + (data[stop] == '\r' && stop + 1 < n && data[stop + 1] == '\n' ? 2 : 1);
    }
    if (n > 0) TrailingLineBreak = true;
}

std::string TStringList::Text() const {
    if (Ends.empty()) return {};
    return std::string(Chars.data(), static_cast<size_t>(TextLength()));
}

long long TStringList::TextLength() const {
    if (Ends.empty()) return 0;
    return static_cast<long long>(Chars.size()) - (TrailingLineBreak ? 0 : 2);
}

std::vector<std::string> TStringList::ToVector() const { return {begin(), end()}; }

std::string ReadFileBytes(const std::string& fileName, size_t maxBytes) {
    std::FILE* f = std::fopen(fileName.c_str(), "rb");
    if (!f) throw std::runtime_error("cannot open " + fileName);
    std::string data;
    struct stat info {};
    if (::fstat(::fileno(f), &info) == 0 && S_ISREG(info.st_mode)) {
        if (static_cast<uint64_t>(info.st_size) > maxBytes) {
            std::fclose(f);
            throw std::runtime_error("too large: " + fileName);
        }
        data.reserve(static_cast<size_t>(info.st_size));
    }
    char buf[1 << 16];
    size_t got;
    bool failed = false;
    while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) {
        // A file that grows, or a device or pipe that does not end, stops
        // here instead of filling the memory.
        if (got > maxBytes - data.size()) {
            failed = true;
            break;
        }
        // Keeps data within maxBytes, so the subtraction above cannot wrap in the next round.
        data.append(buf, got);
    }
    // fread gives 0 at the end and on an error alike; ferror tells them apart.
    failed = failed || std::ferror(f) != 0;
    std::fclose(f);
    if (failed) throw std::runtime_error("cannot read " + fileName);
    return data;
}

void TStringList::LoadFromFile(const std::string& fileName) {
    SetText(ReadFileBytes(fileName, kMaxTextBytes));
}

void TStringList::SaveToFile(const std::string& fileName) const {
    TFileWriter file(fileName);
    file.Write(Bytes());
    file.Commit();
}

}  // namespace rtl
