// Lexeme kinds of language B. Identifiers and constants share the text
// "a": the grammar has one operand terminal for both.
#pragma once

#include <cstdint>

enum TLexKind : uint8_t {
    lkSemicolon = 0,
    lkIf = 1,
    lkThen = 2,
    lkElse = 3,
    lkIdent = 4,
    lkNumber = 5,
    lkAssign = 6,
    lkOr = 7,
    lkXor = 8,
    lkAnd = 9,
    lkLParen = 10,
    lkRParen = 11,
    lkMarker = 12,
};

constexpr int LexKindCount = 13;
