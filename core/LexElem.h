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
#include "FncTree.h"
#include "TblElem.h"

// Packed to 17 bytes: a large program has tens of millions of lexemes,
// and x86 reads the fields at any alignment. The value is 32 bits: a
// number, or the index of an identifier node or of a marker's text, which
// the identifier table and the marker texts resolve. So a lexeme owns
// nothing and moves as plain bytes.
class __attribute__((packed)) TLexem {
public:
    static TLexem CreateKind(TLexKind kind, int Offset, int Line, int Pos) {
        return TLexem(kind, Offset, Line, Pos);
    }
    static TLexem CreateIdent(TVarInfo* info, int Offset, int Line, int Pos) {
        TLexem lexem(lkIdent, Offset, Line, Pos);
        lexem.SetVarInfo(info);
        return lexem;
    }
    static TLexem CreateNumber(int32_t value, int Offset, int Line, int Pos) {
        TLexem lexem(lkNumber, Offset, Line, Pos);
        lexem.ConstValue = value;
        return lexem;
    }
    static TLexem CreateMarker(std::string_view text, int Offset, int Line, int Pos);

    // lkIdent: the identifier's node, from the identifier table.
    TVarInfo* VarInfo() const { return IdentOfIndex(VarIndex); }
    void SetVarInfo(TVarInfo* info) { VarIndex = info->Index; }
    // lkMarker: the marker's text, NUL-terminated.
    const char* MarkerText() const;

    union {
        int32_t VarIndex;     // lkIdent
        int32_t ConstValue;   // lkNumber
        int32_t MarkerIndex;  // lkMarker
    };
    int Line;
    int Pos;
    int Offset;
    TLexKind Kind;

    // A lexeme of the kind with no value yet.
    TLexem(TLexKind kind, int offset, int line, int pos)
        : VarIndex(0), Line(line), Pos(pos), Offset(offset), Kind(kind) {}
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
