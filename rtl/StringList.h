// A list of 8-bit text lines, as the platform's string list: loaded from
// and saved to files as bytes. A line ends at CR LF, a lone LF or a lone
// CR; a line end at the very end of a file starts no further line.
//
// The lines are kept back to back in one block, each followed by CR LF,
// with the end of every line in a second block: a million lines cost their
// bytes and eight more a line, and saving writes the block as it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "PodArray.h"

namespace rtl {

class TStringList {
public:
    int Count() const { return static_cast<int>(Ends.size()); }
    std::string_view operator[](int i) const {
        const size_t start = i == 0 ? 0 : Ends[i - 1];
        return {Chars.data() + start, Ends[i] - start - 2};
    }
    std::string_view Back() const { return (*this)[Count() - 1]; }

    void Add(std::string_view line);
    // Adds a line with a companion text that stays beside it.
    void AddObject(std::string_view line, std::string companion);
    // The companion text of a line; empty when it has none.
    const std::string& Object(int i) const;
    // Adds a line of at most bound bytes that write puts straight into the
    // list: it gets where the line starts and returns where it ends. A
    // companion, when not empty, stays beside the line.
    template <class TWrite>
    void AddWritten(size_t bound, TWrite write, std::string_view companion = {}) {
        if (!companion.empty()) Objects.emplace_back(Count(), std::string(companion));
        const size_t start = Chars.size();
        Chars.resize(start + bound + 2);
        char* end = write(Chars.data() + start);
        end[0] = '\r';
        end[1] = '\n';
        Chars.resize(static_cast<size_t>(end + 2 - Chars.data()));
        Ends.push_back(Chars.size());
    }
    void AddStrings(const TStringList& other);
    void Clear();
    // Drops every line but the last, keeping the memory for the lines to
    // come.
    void KeepLast();
    // Drops every line, keeping the memory for the lines to come.
    void DropAll();
    // Every line followed by CR LF, as SaveToFile writes them.
    std::string_view Bytes() const { return {Chars.data(), Chars.size()}; }
    // The first count lines, each followed by CR LF.
    std::string_view Head(int count) const { return {Chars.data(), count == 0 ? 0 : Ends[count - 1]}; }
    void Reserve(size_t lines, size_t bytes);

    // Splits a whole text into lines; remembers whether it ended with a line end.
    void SetText(std::string_view text);
    // The lines joined by CR LF, with a final CR LF when the text had one.
    std::string Text() const;
    // Length of Text() without building it: every line end counts two.
    long long TextLength() const;
    std::vector<std::string> ToVector() const;

    // Throws std::runtime_error when the file cannot be read, or holds
    // kMaxTextBytes or more.
    void LoadFromFile(const std::string& fileName);
    // The lines before line (from 0) will not be read again until the list
    // is cleared or loaded anew: the memory of their bytes goes back to the
    // system, whole steps of two megabytes at a time, so that a source read
    // from start to end takes less as it is read. Another thread may read
    // the lines from line on meanwhile. What is let go reads as zeros, a
    // copy of the list included. Says whether any of the list's memory has
    // gone so far.
    bool LetGoBefore(int line);
    // Texts are counted in 32-bit offsets.
    static constexpr size_t kMaxTextBytes = (size_t{1} << 31) - 1;
    // Every line, the last included, ends with CR LF. The text goes to a
    // temporary file beside the target that is then renamed over it, so a
    // failure never leaves a half-written file (see TFileWriter). Throws
    // EFileError.
    void SaveToFile(const std::string& fileName) const;

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string_view;
        const_iterator(const TStringList* list, int index) : List(list), Index(index) {}
        std::string_view operator*() const { return (*List)[Index]; }
        const_iterator& operator++() {
            ++Index;
            return *this;
        }
        bool operator==(const const_iterator& other) const { return Index == other.Index; }

    private:
        const TStringList* List;
        int Index;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, Count()}; }

    bool TrailingLineBreak = false;

private:
    // Takes the bytes as the lines when each line in them ends with CR LF
    // and has no other CR or LF (the last one may end without); false,
    // the bytes as they were, otherwise.
    bool TakeLines(TPodArray<char>& bytes);

    TPodArray<char> Chars;   // every line followed by CR LF
    TPodArray<size_t> Ends;  // offset in Chars just past each line's CR LF
    // How many bytes at the start of Chars and of Ends were let go.
    size_t CharsLetGo = 0, EndsLetGo = 0;
    // Companions of the lines that have one, by line number in increasing
    // order: most lines have none.
    std::vector<std::pair<int, std::string>> Objects;
};

// Reads a whole file as bytes; throws std::runtime_error on failure, or
// once more than maxBytes would have to be read.
std::string ReadFileBytes(const std::string& fileName, size_t maxBytes = SIZE_MAX);

}  // namespace rtl
