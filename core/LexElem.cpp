#include "LexElem.h"

#include <cstring>

#include "SysUtils.h"

static_assert(sizeof(TLexem) == 21);

TLexem TLexem::CreateMarker(std::string_view text, int Offset, int Line, int Pos) {
    TLexem lexem(lkMarker, Offset, Line, Pos);
    lexem.MarkerText = new char[text.size() + 1];
    std::memcpy(lexem.MarkerText, text.data(), text.size());
    lexem.MarkerText[text.size()] = '\0';
    return lexem;
}

const std::string& VarName(const TLexem& lexem) { return lexem.VarInfo->Name; }

std::string LexemText(const TLexem& lexem) {
    switch (lexem.Kind) {
    case lkIdent: return VarName(lexem);
    case lkNumber: return rtl::IntToStr(lexem.ConstValue);
    case lkMarker: return lexem.MarkerText ? lexem.MarkerText : "";
    default: return LexKindText(lexem.Kind);
    }
}
