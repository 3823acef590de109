// Scanner of language A: a deterministic automaton that reads the source
// one character at a time, recognises keywords letter by letter and emits
// each lexeme as soon as its end is certain.
#pragma once

#include <optional>

#include "LexList.h"
#include "StringList.h"

// Appends the lexemes of the lines to the list and enters identifiers into
// the identifier table. Returns 0, or the line number (from 1) where
// scanning failed; then an error marker stands at index 0 of the list.
// A constant above 2147483647 throws rtl::EConvertError.
int ScanSource(const rtl::TStringList& lines, TLexList& list);
// The same, but an error marker is left in marker instead of the list.
// A tracer sees every character's step.
class TScanTracer;
int ScanSource(const rtl::TStringList& lines, TLexList& list, std::optional<TLexem>& marker,
               TScanTracer* tracer = nullptr);
