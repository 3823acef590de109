#include "StringList.h"

#include <cerrno>
#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <unistd.h>

namespace rtl {

void TStringList::AddStrings(const TStringList& other) {
    Lines.insert(Lines.end(), other.Lines.begin(), other.Lines.end());
}

void TStringList::AddObject(std::string line, std::string companion) {
    if (!companion.empty()) Objects.emplace_back(Count(), std::move(companion));
    Lines.push_back(std::move(line));
}

const std::string& TStringList::Object(int i) const {
    static const std::string none;
    auto at = std::lower_bound(Objects.begin(), Objects.end(), i,
                               [](const std::pair<int, std::string>& o, int line) { return o.first < line; });
    return at != Objects.end() && at->first == i ? at->second : none;
}

void TStringList::Clear() {
    Lines.clear();
    Objects.clear();
    TrailingLineBreak = false;
}

void TStringList::SetText(std::string_view text) {
    Clear();
    size_t start = 0;
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        char c = text[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        Lines.emplace_back(text.substr(start, i - start));
        i += (c == '\r' && i + 1 < n && text[i + 1] == '\n') ? 2 : 1;
        start = i;
    }
    if (start < n) {
        Lines.emplace_back(text.substr(start));
    } else if (n > 0) {
        TrailingLineBreak = true;
    }
}

std::string TStringList::Text() const {
    std::string text;
    text.reserve(static_cast<size_t>(TextLength()));
    for (size_t i = 0; i < Lines.size(); ++i) {
        if (i > 0) text += "\r\n";
        text += Lines[i];
    }
    if (TrailingLineBreak && !Lines.empty()) text += "\r\n";
    return text;
}

long long TStringList::TextLength() const {
    if (Lines.empty()) return 0;
    long long length = 2 * static_cast<long long>(Lines.size() - 1);
    for (const std::string& line : Lines) length += static_cast<long long>(line.size());
    if (TrailingLineBreak) length += 2;
    return length;
}

std::string ReadFileBytes(const std::string& fileName) {
    std::FILE* f = std::fopen(fileName.c_str(), "rb");
    if (!f) throw std::runtime_error("cannot open " + fileName);
    std::string data;
    char buf[1 << 16];
    size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, got);
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) throw std::runtime_error("cannot read " + fileName);
    return data;
}

void TStringList::LoadFromFile(const std::string& fileName) {
    std::string data = ReadFileBytes(fileName);
    SetText(data);
}

void TStringList::SaveToFile(const std::string& fileName) const {
    std::string temp = fileName + ".tmp" + std::to_string(::getpid());
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot create " + fileName);
    bool ok = true;
    for (const std::string& line : Lines) {
        ok = ok && std::fwrite(line.data(), 1, line.size(), f) == line.size();
        ok = ok && std::fwrite("\r\n", 1, 2, f) == 2;
    }
    ok = std::fclose(f) == 0 && ok;
    if (ok && std::rename(temp.c_str(), fileName.c_str()) == 0) return;
    std::remove(temp.c_str());
    throw std::runtime_error("cannot write " + fileName);
}

}  // namespace rtl
