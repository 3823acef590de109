// Scanning and parsing at the same time: the parser runs on a thread of
// its own and follows the scanner through the lexeme list a chunk behind.
// The list, the tree and the result are exactly those of a scan, then
// (when it succeeds) the end marker added and a parse; on a machine with
// one processor that is what it does.
#pragma once

#include <exception>
#include <optional>
#include <stdexcept>
#include <thread>

#include "LexElem.h"
#include "StringList.h"
#include "SyntSymb.h"

struct TScanParse {
    int ErrorLine = 0;       // as the scan returns it; then no root
    TSymbol* Root = nullptr;  // as ParseLexemes returns it
};

// TScan is called as scan(lines, list, marker) and returns 0 or the line of
// a lexical error, leaving the error marker in marker (see ScanSource). An
// exception of the scan leaves to the caller, with the stack cleared.
template <class TScan>
TScanParse ScanAndParse(const rtl::TStringList& lines, TLexList& list, TSymbStack& stack, TScan scan,
                        const TLexem& endMarker) {
    if (list.Count() != 0) throw std::logic_error("ScanAndParse: the lexeme list must start empty");
    if (std::thread::hardware_concurrency() < 2) {
        // One processor: the threads would only take turns.
        std::optional<TLexem> marker;
        if (const int line = scan(lines, list, marker); line != 0) {
            list.InsertFirst(*marker);
            return {line, nullptr};
        }
        list.Add(endMarker);
        return {0, ParseLexemes(list, stack)};
    }
    TSymbol* root = nullptr;
    std::exception_ptr parseFailure;
    std::thread parser([&] {
        try {
            TLexFollower input(list);
            root = ParseFollowing(input, list, stack);
        } catch (...) {
            parseFailure = std::current_exception();
        }
    });
    // Whatever the scan does, the parser gets to the end of what there is
    // and stops before the list or the stack change again.
    struct TStop {
        TLexList& List;
        std::thread& Parser;
        void Now() {
            if (!Parser.joinable()) return;
            List.Finish();
            Parser.join();
        }
        ~TStop() { Now(); }
    } stop{list, parser};
    // The parse of a failed scan is dropped.
    auto drop = [&] {
        if (root && root->SymbKind() == skTerminal) delete root;
        root = nullptr;
        stack.Clear();
    };

    std::optional<TLexem> marker;
    int line;
    try {
        line = scan(lines, list, marker);
    } catch (...) {
        stop.Now();
        drop();
        throw;
    }
    if (line == 0) list.Add(endMarker);
    stop.Now();
    if (line != 0) {
        drop();
        list.InsertFirst(*marker);
        return {line, nullptr};
    }
    if (parseFailure) std::rethrow_exception(parseFailure);
    return {0, root};
}
