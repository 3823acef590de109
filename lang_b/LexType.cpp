/*
 * Gives the lexeme kinds of language B their display texts, in a table kept in kind order by a
 * compile-time check. Identifiers and numbers share the text "a", and LexKindNote supplies a
 * distinct note for each of these two.
 */
#include "Language.h"

#include "common/KeyedTable.h"

// Declared extern in Language.h: one table for the program. Names are
// UTF-8 here, Windows-1251 once loaded.
constexpr TLexKindRow LexKindRows[LexKindCount] = {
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
static_assert(KeyedInOrder(LexKindRows, &TLexKindRow::Kind, LexKindCount));

// An empty result means the kind has no note, so callers have to test it before use.
std::optional<TText> LexKindNote(TLexKind kind) {
    switch (kind) {
    case lkIdent: return TText::GrammarVariable;
    case lkNumber: return TText::GrammarConstant;
    default: return std::nullopt;
    }
}
