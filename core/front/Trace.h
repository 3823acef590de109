// Traces of the front end, for a student who wants to see how a stage
// works, not only what it made: every step of the scanner's automaton,
// and every step of the operator-precedence parser. A tracer is handed to
// the compile routine (TCompileOptions); without one, the scanner and the
// parser are built without the calls, so tracing costs nothing otherwise.
#pragma once

#include <cstdint>

#include "front/LexList.h"
#include "front/SyntSymb.h"

// One character's step of the scanner: where it stands (line from 0,
// column from 1), the character, the automaton's state before and after
// (named as the scanner's code names them), and the lexemes the step
// emitted, by their indices in the list.
struct TScanStep {
    int Line, Pos;
    unsigned char Char;
    const char* Before;
    const char* After;
    int FirstLexeme, Lexemes;
};

class TScanTracer {
public:
    virtual ~TScanTracer() = default;
    virtual void Step(const TScanStep& step, const TLexList& list) = 0;
};

// One step of the parser, seen before its action: the stack, the topmost
// terminal's kind and the input lexeme, the matrix's relation between them
// (' ' for none) and the relation the language's adjustment made of it.
struct TParseStep {
    int Number;  // from 1
    const TLexList* Lexemes;  // the list being parsed
    const TSymbStack* Stack;
    TLexKind Top;
    const TLexem* Input;
    char Matrix, Relation;
};

class TParseTracer {
public:
    virtual ~TParseTracer() = default;
    // A step, before its action; then what it did: a shift, a reduction by
    // the rule, or a stop at the input (no relation, or no rule matched).
    virtual void Step(const TParseStep& step) = 0;
    virtual void Shifted() = 0;
    virtual void Reduced(int rule, const TSymbol& made) = 0;
    virtual void Stopped(const TLexem& at) = 0;
    // The end: the root, or the lexeme where the parse stopped.
    virtual void Ended(const TSymbol* root, const TLexem* errorAt) = 0;
};
