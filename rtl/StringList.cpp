#include "StringList.h"

#include <sys/stat.h>
#if defined(__linux__)
#include <sys/mman.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "FileWriter.h"
#include "ReadAtOnce.h"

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
    CharsLetGo = EndsLetGo = 0;
    Objects.clear();
    TrailingLineBreak = false;
}

void TStringList::DropAll() {
    Chars.resize(0);
    Ends.resize(0);
    CharsLetGo = EndsLetGo = 0;
    Objects.clear();
    TrailingLineBreak = false;
}

void TStringList::KeepLast() {
    const size_t count = Ends.size();
    if (count < 2) return;
    const size_t start = Ends[count - 2];
    const size_t length = Ends[count - 1] - start;
    std::memmove(Chars.data(), Chars.data() + start, length);
    Chars.resize(length);
    Ends.resize(1);
    Ends[0] = length;
    CharsLetGo = EndsLetGo = 0;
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

namespace {

// The whole file (see ReadFileBytes), in a block with room for two bytes
// more.
TPodArray<char> ReadFileChars(const std::string& fileName, size_t maxBytes) {
    std::FILE* f = std::fopen(fileName.c_str(), "rb");
    if (!f) throw std::runtime_error("cannot open " + fileName);
    size_t expected = 0;
    struct stat info {};
    if (::fstat(::fileno(f), &info) == 0 && S_ISREG(info.st_mode)) {
        if (static_cast<uint64_t>(info.st_size) > maxBytes) {
            std::fclose(f);
            throw std::runtime_error("too large: " + fileName);
        }
        expected = static_cast<size_t>(info.st_size);
    }
    TPodArray<char> data;
    // A byte more than the file has, to meet its end in the first read.
    data.reserve(expected + 3);
    data.resize(expected + 1);
    size_t used = 0;
    // A regular file at once (a large one in parts); what it has beyond
    // its size, or the whole file when it gave fewer, as any other.
    if (expected > 0 && ReadAtOnce(::fileno(f), data.data(), expected) &&
        ::fseeko(f, static_cast<off_t>(expected), SEEK_SET) == 0)
        used = expected;
    bool failed = false;
    for (;;) {
        if (used == data.size()) {
            // A file that grows, or a device or pipe that does not end,
            // stops here instead of filling the memory.
            if (used > maxBytes) {
                failed = true;
                break;
            }
            // A byte past the limit tells a file above it.
            data.resize(used + std::min(maxBytes - used, used + (size_t{1} << 16)) + 1);
        }
        const size_t got = std::fread(data.data() + used, 1, data.size() - used, f);
        if (got == 0) break;
        used += got;
    }
    failed = failed || used > maxBytes || std::ferror(f) != 0;
    std::fclose(f);
    if (failed) throw std::runtime_error("cannot read " + fileName);
    data.resize(used);
    return data;
}

}  // namespace

std::string ReadFileBytes(const std::string& fileName, size_t maxBytes) {
    const TPodArray<char> bytes = ReadFileChars(fileName, maxBytes);
    return std::string(bytes.data(), bytes.size());
}

bool TStringList::TakeLines(TPodArray<char>& bytes) {
    const char* const data = bytes.data();
    const size_t n = bytes.size();
    TPodArray<size_t> ends;
    size_t start = 0;
    while (start < n) {
        const void* lf = std::memchr(data + start, '\n', n - start);
        const size_t end = lf ? static_cast<size_t>(static_cast<const char*>(lf) - data) : n;
        const void* cr = std::memchr(data + start, '\r', end - start);
        if (!lf) {
            if (cr) return false;
            break;  // a last line without its line end
        }
        // None, or another before it.
        if (!cr || static_cast<size_t>(static_cast<const char*>(cr) - data) + 1 != end) return false;
        ends.push_back(end + 1);
        start = end + 1;
    }
    Clear();
    TrailingLineBreak = n > 0 && start == n;
    if (start < n) {
        bytes.push_back('\r');
        bytes.push_back('\n');
        ends.push_back(n + 2);
    }
    Chars = std::move(bytes);
    Ends = std::move(ends);
    return true;
}

void TStringList::LoadFromFile(const std::string& fileName) {
    // Read straight into the lines' bytes: a text whose every line ends
    // with CR LF is in their form already, and is not copied again into
    // fresh memory (0.5 s of a 300 MB source's compilation).
    TPodArray<char> bytes = ReadFileChars(fileName, kMaxTextBytes);
    if (!TakeLines(bytes)) SetText({bytes.data(), bytes.size()});
}

namespace {

// Gives back to the system the memory of data's bytes from done up to
// limit, in whole steps; returns where the bytes let go now end.
size_t LetGoOf(const void* data, size_t limit, size_t done) {
#if defined(__linux__)
    constexpr uintptr_t kStep = uintptr_t{2} << 20;  // a large page
    const auto base = reinterpret_cast<uintptr_t>(data);
    const uintptr_t from = std::max((base + kStep - 1) & ~(kStep - 1), base + done);
    const uintptr_t to = (base + limit) & ~(kStep - 1);
    if (to <= from) return done;
    // Pages of this process's own heap block, which it keeps: they read as
    // zeros from now on.
    if (::madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED) != 0) return done;
    return to - base;
#else
    (void)data;
    (void)limit;
    return done;
#endif
}

}  // namespace

bool TStringList::LetGoBefore(int line) {
    if (line <= 0 || line > Count()) return CharsLetGo > 0 || EndsLetGo > 0;
    const auto before = static_cast<size_t>(line - 1);
    // Written only when it changes: another thread reading the lines reads
    // the cache line of the list's own fields.
    if (const size_t chars = LetGoOf(Chars.data(), Ends[before], CharsLetGo); chars != CharsLetGo) CharsLetGo = chars;
    if (const size_t ends = LetGoOf(Ends.data(), before * sizeof(size_t), EndsLetGo); ends != EndsLetGo) EndsLetGo = ends;
    return CharsLetGo > 0 || EndsLetGo > 0;
}

void TStringList::SaveToFile(const std::string& fileName) const {
    TFileWriter file(fileName);
    file.Write(Bytes());
    file.Commit();
}

}  // namespace rtl
