// Triad generation for language B: the same walk as language A's, over
// B's rules. A constant to the left of ":=" is a semantic error; B has no
// reserved identifiers.
#pragma once

#include <vector>

#include "LexList.h"
#include "SyntSymb.h"
#include "Triads.h"

// Appends the triads of the program, a final nop, and marks the jump
// targets. Returns none, or the lexeme of the first semantic error.
// With nodes, also gives for each triad the node it was made for (none for
// the nop).
TLexem* BuildTriads(TSymbol* root, TTriadList& list, std::vector<const TSymbol*>* nodes = nullptr);

// The lexeme a symbol stands for when it is a bare identifier or constant,
// possibly in parentheses; none otherwise.
TLexem* OperandLexem(TSymbol* symbol);
