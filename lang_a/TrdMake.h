// Triad generation for language A: walks the syntax tree depth first, left
// to right, appends the triads in execution order with jumps for if, else
// and while, and performs the semantic checks. The walk keeps its own
// stack of work contexts, one per node being translated, so a program of
// any length or nesting depth is translated without recursion.
#pragma once

#include <vector>

#include "LexList.h"
#include "SyntSymb.h"
#include "Triads.h"

// Appends the triads of the program, a final nop, and marks the jump
// targets. Returns none, or the lexeme of the first semantic error in
// source order (the list then gets no nop). Besides the rules on InpVar
// and Result, an identifier is an error where the output program cannot
// carry it: a word of its own there (ignoring case), or a name that
// differs only in case from an earlier one.
// With nodes, also gives for each triad the node it was made for (none for
// the nop).
TLexem* BuildTriads(TSymbol* root, TTriadList& list, std::vector<const TSymbol*>* nodes = nullptr);

// The lexeme a symbol stands for when it is a bare identifier or constant,
// possibly in parentheses; none otherwise.
TLexem* OperandLexem(TSymbol* symbol);
