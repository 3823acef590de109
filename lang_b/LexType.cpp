#include "LexType.h"

#include <array>

#include "Cp1251.h"

namespace {

struct TLexKindRow {
    TLexKind Kind;
    const char* Text;
    const char* Name;  // UTF-8 here, Windows-1251 once loaded
};

constexpr TLexKindRow kRows[] = {
    {lkSemicolon, ";", "Разделитель"},
    {lkIf, "if", "Ключевое слово"},
    {lkThen, "then", "Ключевое слово"},
    {lkElse, "else", "Ключевое слово"},
    {lkIdent, "a", "Переменная"},
    {lkNumber, "a", "Константа"},
    {lkAssign, ":=", "Знак присвоения"},
    {lkOr, "or", "Ключевое слово"},
    {lkXor, "xor", "Ключевое слово"},
    {lkAnd, "and", "Ключевое слово"},
    {lkLParen, "(", "Открывающая скобка"},
    {lkRParen, ")", "Закрывающая скобка"},
    {lkMarker, "", "Ключевое слово"},
};
static_assert(std::size(kRows) == LexKindCount);

constexpr bool RowsInOrder() {
    for (int i = 0; i < LexKindCount; ++i)
        if (kRows[i].Kind != i) return false;
    return true;
}
static_assert(RowsInOrder());

struct TLexKindTexts {
    std::array<std::string, LexKindCount> Text, Name;
    TLexKindTexts() {
        for (int i = 0; i < LexKindCount; ++i) {
            Text[i] = kRows[i].Text;
            Name[i] = rtl::Utf8ToCp1251(kRows[i].Name);
        }
    }
};

const TLexKindTexts& Texts() {
    static const TLexKindTexts texts;
    return texts;
}

}  // namespace

const std::string& LexKindText(TLexKind kind) { return Texts().Text[kind]; }
const std::string& LexKindName(TLexKind kind) { return Texts().Name[kind]; }
