#include "LexType.h"

#include "common/KeyedTable.h"

namespace {

struct TLexKindRow {
    TLexKind Kind;
    const char* Text;
    const char* Name;  // UTF-8 here, Windows-1251 once loaded
};

constexpr TLexKindRow kRows[] = {
    {lkProg, "prog", "Ключевое слово"},
    {lkFinish, "end.", "Ключевое слово"},
    {lkSemicolon, ";", "Разделитель"},
    {lkIf, "if", "Ключевое слово"},
    {lkLParen, "(", "Открывающая скобка"},
    {lkRParen, ")", "Закрывающая скобка"},
    {lkElse, "else", "Ключевое слово"},
    {lkBegin, "begin", "Ключевое слово"},
    {lkEnd, "end", "Ключевое слово"},
    {lkWhile, "while", "Ключевое слово"},
    {lkDo, "do", "Ключевое слово"},
    {lkIdent, "a", "Переменная"},
    {lkNumber, "c", "Константа"},
    {lkAssign, ":=", "Знак присвоения"},
    {lkOr, "or", "Ключевое слово"},
    {lkXor, "xor", "Ключевое слово"},
    {lkAnd, "and", "Ключевое слово"},
    {lkLess, "<", "Знак операции"},
    {lkGreater, ">", "Знак операции"},
    {lkEqual, "=", "Знак операции"},
    {lkNotEqual, "<>", "Знак операции"},
    {lkNot, "not", "Ключевое слово"},
    {lkMinus, "-", "Знак операции"},
    {lkPlus, "+", "Знак операции"},
    {lkUnaryMinus, "-", "Знак операции"},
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
