// Scanner of language A: a deterministic automaton that reads the source
// one character at a time, recognises keywords letter by letter and emits
// each lexeme as soon as its end is certain.
#pragma once

#include "Language.h"
#include "StringList.h"
#include "front/LexList.h"

// ScanSource is declared in Language.h.
