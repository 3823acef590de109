// Grammar of language A as data: the numbered rule strings, the names of
// their left-hand sides, and the operator-precedence matrix indexed by
// lexeme kinds (row: topmost terminal on the stack, column: input lexeme).
// Relations are the characters ' ' (none), '<', '=' and '>'.
#pragma once

#include "LexType.h"

class TSymbStack;

constexpr int RuleCount = 28;
constexpr TLexKind MarkerKind = lkMarker;

// Right-hand side of rule 1..RuleCount.
const char* RuleTable(int rule);
// "B" for the logical rules 10..20, "E" for every other number.
const char* RuleName(int rule);
char PrecedenceMatrix(TLexKind top, TLexKind input);
// Settles the one conflict of the matrix, ")" before else.
char AdjustRelation(char relation, TLexKind top, TLexKind input, const TSymbStack& stack);
