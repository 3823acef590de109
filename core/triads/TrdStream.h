// Triads made while the parse goes on, a statement of the program at a
// time, so that a compilation that never shows its lexemes and tree holds
// neither whole: a batch run of a million statements keeps about the
// lexemes between the scanner and the parser, one statement's nodes, and
// the triads (the language says where its program's statements stand on
// the parser's stack: ProgramSequenceDepth in SyntRule.h).
//
// Each time the parse makes a sequence of the program's statements there,
// the statements not yet translated are, one after the other, as the walk
// of the whole tree would take them; the sequence then stands on the stack
// as a node translated already, the arena of nodes is used again from its
// start, and the lexemes before the input are given back to the list. The
// rest (a program of one statement, the program's own node) is translated
// at the end. The triads are then those of BuildTriads on the whole tree,
// or, where anything fails (any error in the source, or a table in which
// BuildTriads would look for unusable names in the whole tree), none: the
// caller compiles the source again the ordinary way, which finds the
// error. A source with an error thus takes two front ends.
//
// Made runs on the parser's thread, while the scanner may still run. What
// it touches, and nothing else:
// - the parser's stack and its arena, the parser's own;
// - the lexemes the parser has been handed, read only, and the list's
//   GiveBackBefore;
// - what Passed does with the source's lines before the input's, which
//   the scanner has left behind;
// - the triad list, which the scanner's thread reads only after the join;
// - the identifier table's nodes named by those lexemes: the scanner made
//   them before the lexemes, and the table's index does not move while it
//   adds others (its room is reserved, TIdentNodes::Reserve, for as many
//   nodes as the source can name).
#pragma once

#include <functional>

#include "front/SyntSymb.h"
#include "triads/TrdBuild.h"

class TTriadStream : public TDepthWatch {
public:
    // passed, when given, hears after each sequence the line (from 0) of
    // the lexeme the parse reads next: the source before it is not read
    // again, unless the source is compiled again the ordinary way.
    explicit TTriadStream(TTriadList& list, std::function<void(int line)> passed = {});
    void Made(TSymbStack& stack, TLexList& list, int input, const TLexem& next) override;
    // After a parse that succeeded, with its root: the rest translated and
    // the list finished (FinishTriads). False when the translation failed
    // on the way or would not be BuildTriads's.
    bool Finish(TSymbol* root);

private:
    TTriadList& List;
    TTriadBuilder Builder;
    std::function<void(int line)> Passed;
    bool Failed = false;
};
