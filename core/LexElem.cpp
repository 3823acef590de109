#include "LexElem.h"

#include <cstring>

#include "SysUtils.h"

TLexem TLexem::CreateKind(TLexKind kind, int Offset, int Line, int Pos) {
    return TLexem(kind, Offset, Line, Pos);
}

TLexem TLexem::CreateIdent(TVarInfo* info, int Offset, int Line, int Pos) {
    TLexem lexem(lkIdent, Offset, Line, Pos);
    lexem.VarInfo = info;
    return lexem;
}

TLexem TLexem::CreateNumber(int32_t value, int Offset, int Line, int Pos) {
    TLexem lexem(lkNumber, Offset, Line, Pos);
    lexem.ConstValue = value;
    return lexem;
}

TLexem TLexem::CreateMarker(std::string_view text, int Offset, int Line, int Pos) {
    TLexem lexem(lkMarker, Offset, Line, Pos);
    lexem.MarkerText = new char[text.size() + 1];
    std::memcpy(lexem.MarkerText, text.data(), text.size());
    lexem.MarkerText[text.size()] = '\0';
    return lexem;
}

TLexem::TLexem(TLexem&& other) noexcept
    : VarInfo(other.VarInfo), Line(other.Line), Pos(other.Pos), Offset(other.Offset),
      Kind(other.Kind) {
    if (Kind == lkMarker) other.MarkerText = nullptr;
}

TLexem::~TLexem() {
    if (Kind == lkMarker) delete[] MarkerText;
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
