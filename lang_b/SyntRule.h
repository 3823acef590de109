// Grammar of language B as data: 13 rules, all named "E", and the 13 x 13
// precedence matrix indexed by lexeme kinds. The matrix has no conflict.
#pragma once

#include <cstdint>

#include "LexType.h"

// The rules by number, as the rule table and triad generation name them.
enum TRule : uint8_t {
    rProgram = 1, rIfElse = 2, rIf = 3, rAssign = 4, rIfElse2 = 5, rAssign2 = 6, rOr = 7,
    rXor = 8, rChain1 = 9, rAnd = 10, rChain2 = 11, rOperand = 12, rParen = 13,
};

constexpr int RuleCount = 13;
constexpr TLexKind MarkerKind = lkMarker;

// A program is one statement: no sequence of them to translate while the
// parse goes on (triads/TrdStream.h).
constexpr int ProgramSequenceDepth = 0;
constexpr TRule ProgramSequenceRule = rProgram;
