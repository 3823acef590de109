/*
 * Holds the table that gives each lexeme kind its grammar symbol and class name, and picks the
 * note that tells apart the two kinds written with the same "-".
 */
#include "Language.h"

#include "common/KeyedTable.h"

// Declared extern in Language.h: one table for the program. Names are
// UTF-8 here, Windows-1251 once loaded.
constexpr TLexKindRow LexKindRows[LexKindCount] = {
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
// The rows must stand in the order of the TLexKind values, one for each, so that a kind can serve
// as the row index; a misplaced row stops the build.
static_assert(KeyedInOrder(LexKindRows, &TLexKindRow::Kind, LexKindCount));

// Only the two minus kinds have a note, because their symbol alone does not say which is meant;
// other kinds give no value.
std::optional<TText> LexKindNote(TLexKind kind) {
    switch (kind) {
    case lkMinus: return TText::GrammarBinary;
    case lkUnaryMinus: return TText::GrammarUnary;
    default: return std::nullopt;
    }
}
