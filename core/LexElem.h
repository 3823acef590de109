// A lexeme is one token of the source and where it stands: Line (from 0),
// Pos (column from 1, or the length an error marker covers) and Offset (a
// caret position in the source view, every line end counted as two).
// The list owns its lexemes; lexemes only refer to identifier nodes.
// A deque keeps every lexeme at a fixed address while the list grows at
// either end, so syntax-tree leaves may point at them.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "LexType.h"
#include "TblElem.h"

// Packed to 21 bytes: a large program has tens of millions of lexemes,
// and x86 reads the fields at any alignment.
class __attribute__((packed)) TLexem {
public:
    static TLexem CreateKind(TLexKind kind, int Offset, int Line, int Pos) {
        return TLexem(kind, Offset, Line, Pos);
    }
    static TLexem CreateIdent(TVarInfo* info, int Offset, int Line, int Pos) {
        TLexem lexem(lkIdent, Offset, Line, Pos);
        lexem.VarInfo = info;
        return lexem;
    }
    static TLexem CreateNumber(int32_t value, int Offset, int Line, int Pos) {
        TLexem lexem(lkNumber, Offset, Line, Pos);
        lexem.ConstValue = value;
        return lexem;
    }
    static TLexem CreateMarker(std::string_view text, int Offset, int Line, int Pos);

    TLexem(TLexem&& other) noexcept
        : VarInfo(other.VarInfo), Line(other.Line), Pos(other.Pos), Offset(other.Offset), Kind(other.Kind) {
        if (Kind == lkMarker) other.MarkerText = nullptr;
    }
    TLexem& operator=(TLexem&&) = delete;
    TLexem(const TLexem&) = delete;
    ~TLexem() {
        if (Kind == lkMarker) delete[] MarkerText;
    }

    union {
        TVarInfo* VarInfo;   // lkIdent
        int32_t ConstValue;  // lkNumber
        char* MarkerText;    // lkMarker, owned, NUL-terminated
    };
    int Line;
    int Pos;
    int Offset;
    TLexKind Kind;

    // A lexeme of the kind with no value yet.
    TLexem(TLexKind kind, int offset, int line, int pos)
        : VarInfo(nullptr), Line(line), Pos(pos), Offset(offset), Kind(kind) {}
};

class TLexList {
public:
    int Count() const { return static_cast<int>(Items.size()); }
    // An index outside the list throws std::out_of_range.
    TLexem& GetLexem(int index) { return Items.at(index); }
    const TLexem& GetLexem(int index) const { return Items.at(index); }
    TLexem& Add(TLexem&& lexem) { return Items.emplace_back(std::move(lexem)); }
    // Adds a lexeme made in its place, without a value.
    TLexem& Add(TLexKind kind, int offset, int line, int pos) { return Items.emplace_back(kind, offset, line, pos); }
    TLexem& InsertFirst(TLexem&& lexem) { return Items.emplace_front(std::move(lexem)); }
    void Clear() { Items.clear(); }
    // In order, cheaper than indexing one at a time.
    auto begin() { return Items.begin(); }
    auto end() { return Items.end(); }

private:
    std::deque<TLexem> Items;
};

const std::string& VarName(const TLexem& lexem);
std::string LexemText(const TLexem& lexem);
