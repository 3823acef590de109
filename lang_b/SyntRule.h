// Grammar of language B as data: 13 rules, all named "E", and the 13 x 13
// precedence matrix indexed by lexeme kinds. The matrix has no conflict.
#pragma once

#include "LexType.h"

class TSymbStack;

constexpr int RuleCount = 13;
constexpr TLexKind MarkerKind = lkMarker;

const char* RuleTable(int rule);
const char* RuleName(int rule);
char PrecedenceMatrix(TLexKind top, TLexKind input);
char AdjustRelation(char relation, TLexKind top, TLexKind input, const TSymbStack& stack);
