// Grammar of language A as data: the numbered rule strings, the names of
// their left-hand sides, and the operator-precedence matrix indexed by
// lexeme kinds (row: topmost terminal on the stack, column: input lexeme).
// Relations are the characters ' ' (none), '<', '=' and '>'.
#pragma once

#include <cstdint>

#include "LexType.h"

// The rules by number, as the rule table and triad generation name them.
enum TRule : uint8_t {
    rProgram = 1, rChainE = 2, rSequence = 3, rSemicolon = 4, rIfElse = 5, rIf = 6, rBlock = 7,
    rWhile = 8, rAssign = 9, rOr = 10, rXor = 11, rChainB1 = 12, rAnd = 13, rChainB2 = 14,
    rLess = 15, rGreater = 16, rEqual = 17, rNotEqual = 18, rParenB = 19, rNot = 20,
    rSub = 21, rAdd = 22, rChainE2 = 23, rNeg = 24, rChainE3 = 25, rParenE = 26,
    rIdent = 27, rConst = 28,
};

constexpr int RuleCount = 28;
constexpr TLexKind MarkerKind = lkMarker;
