// What the scanners of both languages share: the character classes, the
// reading position with its running offset counter and the mark, the ways
// to emit lexemes, and the main loop over the lines with its error
// markers. A language's automaton derives from TScanBase and gives Step
// (the transition for one character), LineEnd (the step after a line's
// last character), and says which of its states are a start state, the
// error state and a comment.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Cp1251.h"
#include "names/FncTree.h"
#include "front/LexList.h"
#include "StringList.h"
#include "SysUtils.h"
#include "front/Trace.h"

constexpr bool IsBlank(unsigned char c) { return c == 9 || c == 10 || c == 13 || c == 32; }
constexpr bool IsLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
constexpr bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
constexpr bool IsWordChar(unsigned char c) { return IsLetter(c) || IsDigit(c); }

// The character classes above as bits of one table, for loops that test a
// class at every character.
enum : uint8_t { ccBlank = 1, ccLetter = 2, ccDigit = 4 };
struct TCharClasses {
    uint8_t Of[256] = {};
    constexpr TCharClasses() {
        for (int c = 0; c < 256; ++c)
            Of[c] = static_cast<uint8_t>((IsBlank(c) ? ccBlank : 0) | (IsLetter(c) ? ccLetter : 0) |
                                         (IsDigit(c) ? ccDigit : 0));
    }
};
inline constexpr TCharClasses CharClasses;

// The first character from at on, before end, outside the classes.
inline const char* SkipClasses(const char* at, const char* end, uint8_t classes) {
    while (at != end && (CharClasses.Of[static_cast<unsigned char>(*at)] & classes)) ++at;
    return at;
}

// A scan that nobody watches: the calls compile to nothing.
struct TNoScanTrace {
    static constexpr bool Enabled = false;
    void Step(const TScanStep&, const TLexList&) {}
};

struct TScanTrace {
    static constexpr bool Enabled = true;
    TScanTracer& To;
    void Step(const TScanStep& step, const TLexList& list) { To.Step(step, list); }
};

template <class TAutomaton>
class TScanBase {
public:
    explicit TScanBase(TLexList& list) : List(list) {}

    // Scans the lines; returns 0 or the line number (from 1) of the error,
    // with the error marker inserted at index 0 of the list, or, given
    // somewhere to keep it, left there for the caller to insert. A trace
    // sees every character's step: the automaton then takes each one
    // singly (StateIndex and StateName say where it stands).
    template <class TTrace = TNoScanTrace>
    int Run(const rtl::TStringList& lines, std::optional<TLexem>* marker = nullptr, TTrace trace = {}) {
        TAutomaton& self = static_cast<TAutomaton&>(*this);
        for (LineIndex = 0; LineIndex < lines.Count(); ++LineIndex) {
            Line = lines[LineIndex];
            MarkCol = 1;
            const int length = static_cast<int>(Line.size());
            for (Col = 1; Col <= length; ++Col) {
                if (!TTrace::Enabled && Col < length) {
                    // Characters whose step would change nothing are passed
                    // over at once; a line's last character always takes its
                    // step, which ends the line.
                    const char* at = Line.data() + Col - 1;
                    const int same = static_cast<int>(self.Unchanged(at, Line.data() + length - 1) - at);
                    Col += same;
                    Counter += same;
                }
                ++Counter;
                if (self.InStartState()) MarkHere();
                [[maybe_unused]] const int before = TTrace::Enabled ? self.StateIndex() : 0;
                [[maybe_unused]] const int emitted = TTrace::Enabled ? List.Count() : 0;
                self.Step(static_cast<unsigned char>(Line[Col - 1]));
                if (Col == length) {
                    AtLineEnd = true;
                    self.LineEnd();
                    AtLineEnd = false;
                }
                if constexpr (TTrace::Enabled)
                    trace.Step({LineIndex, Col, static_cast<unsigned char>(Line[Col - 1]), TAutomaton::StateName(before),
                                TAutomaton::StateName(self.StateIndex()), emitted, List.Count() - emitted},
                               List);
                if (self.Failed()) {
                    static const std::string text = rtl::Utf8ToCp1251("Недопустимая лексема");
                    PlaceMarker(TLexem::CreateMarker(text, MarkOffset, LineIndex, Col - MarkCol + 1), marker);
                    return LineIndex + 1;
                }
            }
            Counter += 2;
        }
        if (self.InComment()) {
            // The mark stays on the brace that opened the comment.
            static const std::string text = rtl::Utf8ToCp1251("Незакрытый комментарий");
            PlaceMarker(TLexem::CreateMarker(text, MarkOffset, lines.Count() - 1, static_cast<int>(Counter - MarkOffset)),
                        marker);
            return lines.Count();
        }
        return 0;
    }

    // Where the run of characters from at (before end) stops that the
    // automaton's state lets pass without a change; a language that knows
    // no such runs passes none.
    const char* Unchanged(const char* at, const char*) const { return at; }

protected:
    void PlaceMarker(const TLexem& lexem, std::optional<TLexem>* keep) {
        if (keep)
            keep->emplace(lexem);
        else
            List.InsertFirst(lexem);
    }
    void MarkHere() {
        MarkCol = Col;
        MarkOffset = static_cast<int>(Counter - 1);
    }
    // A lexeme of the kind at the mark.
    void Emit(TLexKind kind) {
        List.Add(kind, MarkOffset, LineIndex, MarkCol);
        MarkHere();
    }
    // A lexeme for the current character, placed just after it.
    void Then(TLexKind kind) {
        List.Add(kind, static_cast<int>(Counter), LineIndex, Col);
        MarkHere();
    }
    // The word from the mark up to the character before the current one,
    // or through the current one at a line end.
    std::string_view Word() const { return Line.substr(MarkCol - 1, Col - MarkCol + (AtLineEnd ? 1 : 0)); }
    void EmitIdent() {
        List.Add(lkIdent, MarkOffset, LineIndex, MarkCol).SetVarInfo(AddIdent(Word()));
        MarkHere();
    }
    // Throws rtl::EConvertError above 2147483647.
    void EmitConst() {
        const int32_t value = rtl::StrToInt(Word());
        List.Add(lkNumber, MarkOffset, LineIndex, MarkCol).SetConstValue(value);
        MarkHere();
    }

private:
    TLexList& List;
    std::string_view Line;
    int LineIndex = 0;
    int Col = 0;
    long long Counter = 0;  // offset of the current character, plus one
    int MarkCol = 1;
    int MarkOffset = 0;
    bool AtLineEnd = false;
};

// A row of the names of an automaton's states, as the trace shows them.
template <class TState>
struct TStateName {
    TState State;
    const char* Name;
};

// Whether the state is one from first up to end, by the values of the
// states' enumeration (its keyword prefixes, its keywords).
template <class TState>
constexpr bool StateIn(TState s, int first, int end) {
    const int i = static_cast<int>(s);
    return i >= first && i < end;
}

// Both ways into a language's scanner (Language.h), over its automaton.
template <class TScanner>
int ScanWith(const rtl::TStringList& lines, TLexList& list, std::optional<TLexem>* marker, TScanTracer* tracer) {
    if (tracer) return TScanner(list).Run(lines, marker, TScanTrace{*tracer});
    return TScanner(list).Run(lines, marker);
}
