// A list of 8-bit text lines, as the platform's string list: loaded from
// and saved to files as bytes. A line ends at CR LF, a lone LF or a lone
// CR; a line end at the very end of a file starts no further line.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rtl {

class TStringList {
public:
    int Count() const { return static_cast<int>(Lines.size()); }
    const std::string& operator[](int i) const { return Lines[i]; }
    std::string& operator[](int i) { return Lines[i]; }

    void Add(std::string line) { Lines.push_back(std::move(line)); }
    // Adds a line with a companion text that stays beside it.
    void AddObject(std::string line, std::string companion);
    // The companion text of a line; empty when it has none.
    const std::string& Object(int i) const;
    void AddStrings(const TStringList& other);
    void Clear();

    // Splits a whole text into lines; remembers whether it ended with a line end.
    void SetText(std::string_view text);
    // The lines joined by CR LF, with a final CR LF when the text had one.
    std::string Text() const;
    // Length of Text() without building it: every line end counts two.
    long long TextLength() const;

    // Throws std::runtime_error when the file cannot be read.
    void LoadFromFile(const std::string& fileName);
    // Every line, the last included, ends with CR LF. The text goes to a
    // temporary file beside the target that is then renamed over it, so a
    // failure never leaves a half-written file. Throws std::runtime_error.
    void SaveToFile(const std::string& fileName) const;

    std::vector<std::string> Lines;
    // Companions of the lines that have one, by line number in increasing
    // order: most lines have none.
    std::vector<std::pair<int, std::string>> Objects;
    bool TrailingLineBreak = false;
};

// Reads a whole file as bytes; throws std::runtime_error on failure.
std::string ReadFileBytes(const std::string& fileName);

}  // namespace rtl
