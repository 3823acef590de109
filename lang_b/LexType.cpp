#include "LexType.h"

#include "common/KeyedTable.h"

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
static_assert(KeyedInOrder(kRows, &TLexKindRow::Kind, LexKindCount));

const TKindTexts<LexKindCount>& Texts() {
    static const TKindTexts<LexKindCount> texts(kRows);
    return texts;
}

}  // namespace

const std::string& LexKindText(TLexKind kind) { return Texts().Text[kind]; }
const std::string& LexKindName(TLexKind kind) { return Texts().Name[kind]; }
