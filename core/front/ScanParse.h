// Scanning and parsing at the same time: the parser runs on a thread of
// its own and follows the scanner through the lexeme list a chunk behind.
// The list, the tree and the result are exactly those of a scan, then
// (when it succeeds) the end marker added and a parse; on a machine with
// one processor, when no thread can be started, or in a build with
// TARVEK_ONE_THREAD, that is what it does.
//
// What the parser thread touches, and nothing else:
// - the lexeme list, only through its TLexFollower: it reads lexemes the
//   scanner has made visible and never writes one;
// - the symbol stack, which is its own until it is joined (the scanner
//   never looks at it);
// - the start marker's text in the marker table, which is locked (see
//   TLexem::CreateMarker), and the language's rule table and precedence
//   matrix, which are read only;
// - its own result, read by the scanner's thread only after the join;
// - with a watch, whatever the watch's own first comment allows it
//   (triads/TrdStream.h).
// The identifier table is the scanner's: the parser itself reads no name.
#pragma once

#include <exception>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "front/LexList.h"
#include "StringList.h"
#include "front/SyntSymb.h"

struct TScanParse {
    int ErrorLine = 0;    // as the scan returns it; then no parse
    TParseResult Parse;   // as ParseLexemes returns it
};

// TScan is called as scan(lines, list, marker) and returns 0 or the line of
// a lexical error, leaving the error marker in marker (see ScanSource). An
// exception of the scan leaves to the caller, with the stack cleared. A
// watch sees the parse (ParseLexemes).
template <class TScan>
TScanParse ScanAndParse(const rtl::TStringList& lines, TLexList& list, TSymbStack& stack, TScan scan,
                        const TLexem& endMarker, TDepthWatch* watch = nullptr) {
    if (list.Count() != 0) throw std::logic_error("ScanAndParse: the lexeme list must start empty");
    auto oneAfterTheOther = [&]() -> TScanParse {
        std::optional<TLexem> marker;
        if (const int line = scan(lines, list, marker); line != 0) {
            list.InsertFirst(*marker);
            return {line, {}};
        }
        list.Add(endMarker);
        return {0, ParseLexemes(list, stack, nullptr, watch)};
    };
#ifdef TARVEK_ONE_THREAD
    // A build without threads (the web page's).
    return oneAfterTheOther();
#else
    // One processor: the threads would only take turns.
    if (std::thread::hardware_concurrency() < 2) return oneAfterTheOther();

    TParseResult parsed;
    std::exception_ptr parseFailure;
    std::jthread parser;
    try {
        parser = std::jthread([&] {
            try {
                TLexFollower input(list);
                parsed = ParseFollowing(input, list, stack, watch);
            } catch (...) {
                parseFailure = std::current_exception();
            }
        });
    } catch (const std::system_error&) {
        return oneAfterTheOther();  // no thread to be had: the same work on this one
    }
    // Whatever the scan does, the parser gets to the end of what there is
    // and stops before the list or the stack change again.
    struct TStop {
        TLexList& List;
        std::jthread& Parser;
        void Now() {
            if (!Parser.joinable()) return;
            List.Finish();
            Parser.join();
        }
        ~TStop() { Now(); }
    } stop{list, parser};

    std::optional<TLexem> marker;
    int line;
    try {
        line = scan(lines, list, marker);
    } catch (...) {
        stop.Now();
        stack.Clear();
        throw;
    }
    if (line == 0) list.Add(endMarker);
    stop.Now();
    if (line != 0) {
        // The parse of a failed scan is dropped.
        stack.Clear();
        list.InsertFirst(*marker);
        return {line, {}};
    }
    if (parseFailure) std::rethrow_exception(parseFailure);
    return {0, parsed};
#endif
}
