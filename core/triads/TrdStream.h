// Triads made while the parse goes on, a statement of the program at a
// time, so that a compilation that never shows its lexemes and tree holds
// neither whole: a batch run of a million statements keeps about the
// lexemes between the scanner and the parser, a batch of statements'
// nodes, and the triads (the language says where its program's statements
// stand on the parser's stack: ProgramSequenceDepth in SyntRule.h).
//
// Each time the parse makes a sequence of the program's statements there,
// the statements not yet translated are taken, one after the other, as the
// walk of the whole tree would take them, and the sequence then stands on
// the stack as a node translated already. Once the statements taken fill
// about kBatchBytes of nodes, they go to a thread of their own, the
// builder, which translates them while the parser makes the next batch in
// the stack's second arena (TSymbStack::SwapArenas); when that one is
// full, the parser waits for the builder to finish the first, gives back
// the lexemes before it and lets the source before it go, and the arenas
// change places again. Where no second thread is to be had, the statements
// are translated at once, on the parser's thread, and the arena is used
// again from its start. The rest (a program of one statement, the
// program's own node) is translated at the end. The triads are then those
// of BuildTriads on the whole tree, or, where anything fails (any error in
// the source, or a table in which BuildTriads would look for unusable
// names in the whole tree), none: the caller compiles the source again the
// ordinary way, which finds the error. A source with an error thus takes
// two front ends.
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
// The builder touches, and nothing else: the statements handed to it and
// the nodes and lexemes below them, read only, which neither the parser
// nor the scanner changes until it is done with them; the builder's own
// frames; the triad list, which the parser's thread does not touch while
// the builder runs; the identifier table's nodes, as above; and the
// hand-over's fields under Lock. The parse's end (Ended) waits for it, so
// once a parse has returned nothing but the parser's own thread or its
// joiner reads what the builder made.
#pragma once

#include <functional>
#include <vector>
#ifndef TARVEK_ONE_THREAD
#include <condition_variable>
#include <exception>
#include <mutex>
#include <stop_token>
#include <thread>
#endif

#include "front/SyntSymb.h"
#include "triads/TrdBuild.h"

class TTriadStream : public TDepthWatch {
public:
    // passed, when given, hears after each batch the line (from 0) of the
    // lexeme the parse was to read next: the source before it is not read
    // again, unless the source is compiled again the ordinary way.
    explicit TTriadStream(TTriadList& list, std::function<void(int line)> passed = {});
    void Made(TSymbStack& stack, TLexList& list, int input, const TLexem& next) override;
    void Ended() noexcept override;
    // After a parse that succeeded, with its root: the rest translated and
    // the list finished (FinishTriads). False when the translation failed
    // on the way or would not be BuildTriads's. An exception the builder
    // met comes out of here or out of the parse.
    bool Finish(TSymbol* root);

    // About the bytes of nodes of one batch: large enough that a hand-over
    // costs nothing next to its translation, small enough that the nodes
    // are still in the caches when the builder reads them, and that the
    // lexemes of two batches stay few. Paired runs at a million statements:
    // on `straight` 256 KB took 1.05 of this and 2 MB 0.92, but 2 MB took
    // 1.03 of the single thread's time on `nested`, `mixed` and `blocks`,
    // where this takes 0.89 to 0.94, and 20 MB more on `mixed`.
    static constexpr size_t kBatchBytes = size_t{1} << 20;

private:
    // Translates statements in order on the calling thread; false when one
    // fails, at once.
    bool RunAll(std::vector<TSymbol>& statements);
    // The same on the parser's thread, which then knows of the failure;
    // the statements are cleared.
    bool Translate(std::vector<TSymbol>& statements);
    // The taken statements translated, their nodes forgotten and their
    // lexemes and lines let go.
    void TranslateNow(TSymbStack& stack, TLexList& list, int input, int line);

    TTriadList& List;
    // The builder's fields and the parser's in cache lines of their own.
    alignas(64) TTriadBuilder Builder;
    std::function<void(int line)> Passed;
    // The parser's: a failure met so far, and the statements taken since
    // the last hand-over.
    alignas(64) bool Failed = false;
    std::vector<TSymbol> Taken;
#ifndef TARVEK_ONE_THREAD
    // Waits for the builder to finish its batch, then hands it the taken
    // statements. Without a builder, translates them at once.
    void HandOver(TSymbStack& stack, TLexList& list, int input, int line);
    void Build(std::stop_token stop);

    // Whether a builder thread is started once a batch is full: not on one
    // processor, nor once one could not be had.
    bool MayThread = std::thread::hardware_concurrency() >= 2;

    // The hand-over, under Lock. The batch itself is the builder's while
    // Working, the parser's otherwise; the lexeme and line the parse was to
    // read after it are the parser's.
    alignas(64) std::mutex Lock;
    std::condition_variable_any Changed;
    std::vector<TSymbol> Batch;
    bool Working = false;
    bool BatchFailed = false;
    std::exception_ptr Failure;
    int BatchInput = -1;
    int BatchLine = 0;
    // Last, so that it is joined before the rest goes.
    std::jthread Worker;
#endif
};
