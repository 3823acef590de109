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
#include "common/KeyedTable.h"
#include "names/FncTree.h"
#include "front/ConstantTooLarge.h"
#include "front/LexList.h"
#include "StringList.h"
#include "SysUtils.h"
#include "Texts.h"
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

// The names of an automaton's states, as the trace shows them, read at
// compile time from the text of the states' enumeration (see
// TARVEK_SCANNER_STATES): the names in order, each its own string.
template <size_t N>
struct TStateNames {
    static constexpr size_t kLongest = 24;
    char Names[N][kLongest] = {};

    explicit constexpr TStateNames(std::string_view list) {
        size_t state = 0, at = 0;
        for (const char c : list) {
            if (c == ',') {
                ++state;
                at = 0;
            } else if (!IsBlank(static_cast<unsigned char>(c))) {
                Names[state][at++] = c;  // a longer name does not compile
            }
        }
    }
    const char* operator[](int state) const { return Names[state]; }
};

// How many names a list of them separated by commas holds.
constexpr size_t NameCount(std::string_view list) {
    size_t commas = 0;
    for (const char c : list) commas += c == ',';
    return commas + 1;
}

// The states of a language's automaton, each with a line of comment: the
// enumeration TState and kStateNames, the names of its states in order.
#define TARVEK_SCANNER_STATES(...)                 \
    enum class TState : uint8_t { __VA_ARGS__ };   \
    constexpr TStateNames<NameCount(#__VA_ARGS__)> kStateNames(#__VA_ARGS__)

// Where an automaton's keyword states stand among its states, by the
// values of the states' enumeration: the prefixes of keywords from
// FirstPrefix, the whole keywords from FirstKeyword, the other states from
// FirstOther. Row i of a table of prefixes (keywords) is for the i-th
// prefix (keyword), and names its state.
template <class TState>
struct TKeywordStates {
    TState FirstPrefix, FirstKeyword, FirstOther;

    constexpr int Keywords() const { return Index(FirstOther) - Index(FirstKeyword); }
    constexpr int PrefixRow(TState s) const { return Index(s) - Index(FirstPrefix); }
    constexpr int KeywordRow(TState s) const { return Index(s) - Index(FirstKeyword); }
    constexpr bool IsPrefix(TState s) const { return PrefixRow(s) >= 0 && Index(s) < Index(FirstKeyword); }
    constexpr bool IsKeyword(TState s) const { return KeywordRow(s) >= 0 && Index(s) < Index(FirstOther); }

    // Whether a table has a row for each prefix (keyword), in order.
    template <class TRow, size_t N>
    constexpr bool PrefixTable(const TRow (&rows)[N]) const {
        return KeyedInOrder(rows, &TRow::State, static_cast<size_t>(Index(FirstKeyword) - Index(FirstPrefix)),
                            static_cast<size_t>(Index(FirstPrefix)));
    }
    template <class TRow, size_t N>
    constexpr bool KeywordTable(const TRow (&rows)[N]) const {
        return KeyedInOrder(rows, &TRow::State, static_cast<size_t>(Keywords()), static_cast<size_t>(Index(FirstKeyword)));
    }

private:
    static constexpr int Index(TState s) { return static_cast<int>(s); }
};

// The automaton's states are TState, its first Start; kNames names them
// all, in order (TARVEK_SCANNER_STATES).
template <class TAutomaton, class TState, const auto& kNames>
class TScanBase {
public:
    explicit TScanBase(TLexList& list) : List(list) {}

    int StateIndex() const { return static_cast<int>(State); }
    static const char* StateName(int state) { return kNames[state]; }

    // A language's scan (ScanSource, Language.h) by its automaton.
    static int Scan(const rtl::TStringList& lines, TLexList& list, std::optional<TLexem>& marker,
                    TScanTracer* tracer) {
        if (tracer) return TAutomaton(list).Run(lines, &marker, TScanTrace{*tracer});
        return TAutomaton(list).Run(lines, &marker);
    }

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
                    PlaceMarker(TLexem::CreateMarker(Tx(TText::ScanBadLexemeMarker), MarkOffset, LineIndex, Col - MarkCol + 1), marker);
                    return LineIndex + 1;
                }
            }
            Counter += 2;
        }
        if (self.InComment()) {
            // The mark stays on the brace that opened the comment.
            PlaceMarker(TLexem::CreateMarker(Tx(TText::ScanOpenCommentMarker), MarkOffset, lines.Count() - 1, static_cast<int>(Counter - MarkOffset)),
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
    TState State = TState::Start;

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
    // Throws EConstantTooLarge above 2147483647.
    void EmitConst() {
        int32_t value = 0;
        try {
            value = rtl::StrToInt(Word());
        } catch (const rtl::EConvertError& e) {
            throw EConstantTooLarge(e.what(), MarkOffset, static_cast<int>(Word().size()));
        }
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
