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

// A program "prog S1; S2; ... end." is a chain of sequences "E;E" at the
// third place of the stack, above the start marker and "prog". A handle
// that takes the nonterminal there starts with it: "prog" has no '>' in
// its row and is '=' only to "end.". The rules of such handles are the
// sequence, "E;" and the program, each of which translates that node
// first and nothing before it; any other has no rule (a syntax error).
// So the statements of the chain may be translated as soon as a sequence
// is made there (triads/TrdStream.h), its nonterminal children in order.
constexpr int ProgramSequenceDepth = 3;
constexpr TRule ProgramSequenceRule = rSequence;
