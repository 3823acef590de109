// A lexeme is one token of the source and where it stands: Line (from 0),
// Pos (column from 1, or the length an error marker covers) and Offset (a
// caret position in the source view, every line end counted as two).
// Lexemes only refer to identifier nodes and marker texts; they own
// nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "names/FncTree.h"
#include "Language.h"
#include "names/TblElem.h"

// Packed to 17 bytes: a large program has tens of millions of lexemes,
// and x86 reads the fields at any alignment. The value is 32 bits: a
// number, or the index of an identifier node or of a marker's text, which
// the identifier table and the marker texts resolve. So a lexeme owns
// nothing and moves as plain bytes.
class __attribute__((packed)) TLexem {
public:
    // A lexeme of the kind with no value yet.
    TLexem(TLexKind kind, int offset, int line, int pos)
        : FValue(0), FLine(line), FPos(pos), FOffset(offset), FKind(kind) {}

    static TLexem CreateIdent(TVarInfo* info, int offset, int line, int pos) {
        TLexem lexem(lkIdent, offset, line, pos);
        lexem.SetVarInfo(info);
        return lexem;
    }
    static TLexem CreateNumber(int32_t value, int offset, int line, int pos) {
        TLexem lexem(lkNumber, offset, line, pos);
        lexem.SetConstValue(value);
        return lexem;
    }
    // The text is kept once for the process; any thread may make markers.
    static TLexem CreateMarker(std::string_view text, int offset, int line, int pos);

    TLexKind Kind() const { return FKind; }
    int Line() const { return FLine; }
    int Pos() const { return FPos; }
    int Offset() const { return FOffset; }

    // lkNumber: the number.
    int32_t ConstValue() const { return FValue; }
    void SetConstValue(int32_t value) { FValue = value; }
    // lkIdent: the identifier's node, from the identifier table.
    TVarInfo* VarInfo() const { return IdentOfIndex(FValue); }
    void SetVarInfo(TVarInfo* info) { FValue = info->Index; }
    // lkMarker: the marker's text, NUL-terminated.
    const char* MarkerText() const;

private:
    // lkNumber: the number; lkIdent: the identifier's Index; lkMarker: the
    // index of its text.
    int32_t FValue;
    int FLine;
    int FPos;
    int FOffset;
    TLexKind FKind;
};

const std::string& VarName(const TLexem& lexem);
std::string LexemText(const TLexem& lexem);
// The same for a face in a language: a marker's words in that language.
std::string LexemText(const TLexem& lexem, TLanguage language);
