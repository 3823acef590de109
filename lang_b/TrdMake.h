// Triad generation for language B: the same walk as language A's, over
// B's rules. A constant to the left of ":=" is a semantic error; B has no
// reserved identifiers.
#pragma once

#include <vector>

#include "front/LexList.h"
#include "front/SyntSymb.h"
#include "triads/Triads.h"

// BuildTriads is declared in Language.h.

// The lexeme a symbol stands for when it is a bare identifier or constant,
// possibly in parentheses; none otherwise.
TLexem* OperandLexem(TSymbol* symbol);
