// Triad generation for language A: walks the syntax tree depth first, left
// to right, appends the triads in execution order with jumps for if, else
// and while, and performs the semantic checks. The walk keeps its own
// stack of work contexts, one per node being translated, so a program of
// any length or nesting depth is translated without recursion.
#pragma once

#include <vector>

#include "front/LexList.h"
#include "front/SyntSymb.h"
#include "triads/Triads.h"

// BuildTriads is declared in Language.h. Besides the rules on InpVar and
// Result, an identifier is a semantic error where the output program
// cannot carry it: a word of its own there (ignoring case), or a name that
// differs only in case from an earlier one.

// The lexeme a symbol stands for when it is a bare identifier or constant,
// possibly in parentheses; none otherwise.
TLexem* OperandLexem(TSymbol* symbol);
