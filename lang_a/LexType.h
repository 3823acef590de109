// Lexeme kinds of language A. The kind's text is the terminal symbol the
// grammar rules use; its name is the class shown in the lexeme table.
#pragma once

#include <cstdint>

enum TLexKind : uint8_t {
    lkProg = 0,
    lkFinish = 1,
    lkSemicolon = 2,
    lkIf = 3,
    lkLParen = 4,
    lkRParen = 5,
    lkElse = 6,
    lkBegin = 7,
    lkEnd = 8,
    lkWhile = 9,
    lkDo = 10,
    lkIdent = 11,
    lkNumber = 12,
    lkAssign = 13,
    lkOr = 14,
    lkXor = 15,
    lkAnd = 16,
    lkLess = 17,
    lkGreater = 18,
    lkEqual = 19,
    lkNotEqual = 20,
    lkNot = 21,
    lkMinus = 22,
    lkPlus = 23,
    lkUnaryMinus = 24,
    lkMarker = 25,
};

constexpr int LexKindCount = 26;
