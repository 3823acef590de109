// Scanner of language B: an automaton built like language A's, with one
// start state. Parentheses and semicolons always carry the offset just
// after their character.
#pragma once

#include "Language.h"
#include "StringList.h"
#include "front/LexList.h"

// ScanSource is declared in Language.h.
