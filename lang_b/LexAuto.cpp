/*
 * Splits source text of language B into lexemes with a character automaton whose whole memory of
 * the current word is its state. Step takes one character and LineEnd closes what a line leaves
 * open. Keywords are recognised letter by letter through a table of prefix states; a word that
 * strays from them becomes an identifier. A word is emitted only when the character after it, or
 * the line end, shows that it is complete. Error is final: no character and no line end leads out
 * of it.
 */
#include "LexAuto.h"

#include "common/KeyedTable.h"
#include "front/ScanBase.h"

namespace {

// The order matters: kTrie marks off the prefix states and the keyword states as two adjoining
// runs, and the tables below are indexed by position within them.
TARVEK_SCANNER_STATES(
    Start,  // between lexemes
    // keyword prefixes: the word read so far
    I, T, Th, The, E, El, Els, O, X, Xo, A, An,
    // complete keywords: the keyword read so far
    If, Then, Else, Or, Xor, And,
    AfterColon,  // ":"
    Ident,       // a word that is no keyword prefix any more
    Const,       // digits
    Comment,     // inside braces
    Error);

// The first prefix state, the first keyword state, and the first state after the keywords.
constexpr TKeywordStates<TState> kTrie{TState::I, TState::If, TState::AfterColon};

struct TPrefixRow {
    TState State;
    char Letter;
    TState Next;
};

// One row per prefix state, in state order, with the single letter that continues it. "then" runs
// T, Th, The, Then.
constexpr TPrefixRow kPrefixes[] = {
    {TState::I, 'f', TState::If},     {TState::T, 'h', TState::Th},    {TState::Th, 'e', TState::The},
    {TState::The, 'n', TState::Then}, {TState::E, 'l', TState::El},    {TState::El, 's', TState::Els},
    {TState::Els, 'e', TState::Else}, {TState::O, 'r', TState::Or},    {TState::X, 'o', TState::Xo},
    {TState::Xo, 'r', TState::Xor},   {TState::A, 'n', TState::An},    {TState::An, 'd', TState::And},
};

// Same order as the keyword states If to And, since KeywordKind indexes it by the state's place
// among them.
constexpr TLexKind kKeywords[] = {lkIf, lkThen, lkElse, lkOr, lkXor, lkAnd};
static_assert(static_cast<int>(std::size(kKeywords)) == kTrie.Keywords());

static_assert(kTrie.PrefixTable(kPrefixes));

TLexKind KeywordKind(TState s) { return kKeywords[kTrie.KeywordRow(s)]; }

// The kind of a parenthesis or semicolon, or the marker kind for others.
TLexKind DelimiterKind(unsigned char c) {
    // lkMarker serves as the answer "no delimiter", which StartState and AfterWord test for.
    switch (c) {
    case '(': return lkLParen;
    case ')': return lkRParen;
    case ';': return lkSemicolon;
    default: return lkMarker;
    }
}

// Only lowercase letters open a keyword; a word beginning with 'I' goes straight to Ident and
// stays an identifier.
TState FirstLetterState(unsigned char c) {
    switch (c) {
    case 'i': return TState::I;
    case 't': return TState::T;
    case 'e': return TState::E;
    case 'o': return TState::O;
    case 'x': return TState::X;
    case 'a': return TState::A;
    default: return TState::Ident;
    }
}

class TScanner : public TScanBase<TScanner, TState, kStateNames> {
public:
    using TScanBase::TScanBase;

    bool InStartState() const { return State == TState::Start; }
    bool Failed() const { return State == TState::Error; }
    bool InComment() const { return State == TState::Comment; }
    void Step(unsigned char c);
    void LineEnd();

private:
    void StartState(unsigned char c);
    // A character that ends a word (identifier, keyword or constant); the
    // word is emitted by emitWord.
    void AfterWord(unsigned char c, void (TScanner::*emitWord)());
    // Reads the kind from State, so it has to run before State is changed.
    void EmitKeyword() { Emit(KeywordKind(State)); }
    void EmitIdentWord() { EmitIdent(); }
    void EmitConstWord() { EmitConst(); }

};

void TScanner::Step(unsigned char c) {
    switch (State) {
    case TState::Start: return StartState(c);
    case TState::AfterColon:
        if (c == '=') {
            Emit(lkAssign);
            State = TState::Start;
        } else {
            // Even a blank between ':' and '=' is an error.
            State = TState::Error;
        }
        return;
    case TState::Ident:
        if (!IsWordChar(c)) AfterWord(c, &TScanner::EmitIdentWord);
        return;
    case TState::Const:
        if (!IsDigit(c)) AfterWord(c, &TScanner::EmitConstWord);
        return;
    case TState::Comment:
        // Braces do not nest: the first '}' ends the comment, whatever '{' came before it.
        if (c == '}') State = TState::Start;
        return;
    case TState::Error: return;
    default: break;
    }
    // A complete keyword followed by another word character is an identifier after all: "ift" goes
    // from If to Ident.
    if (kTrie.IsKeyword(State)) {
        if (IsWordChar(c))
            State = TState::Ident;
        else
            AfterWord(c, &TScanner::EmitKeyword);
        return;
    }
    // The states handled above have all returned, so State is a prefix here and has a row. A word
    // ending on a prefix, such as "th;", is emitted as an identifier.
    const TPrefixRow& row = kPrefixes[kTrie.PrefixRow(State)];
    if (c == static_cast<unsigned char>(row.Letter))
        State = row.Next;
    else if (IsWordChar(c))
        State = TState::Ident;
    else
        AfterWord(c, &TScanner::EmitIdentWord);
}

void TScanner::StartState(unsigned char c) {
    if (IsBlank(c)) return;
    if (IsLetter(c)) {
        State = FirstLetterState(c);
    } else if (IsDigit(c)) {
        State = TState::Const;
    } else if (TLexKind kind = DelimiterKind(c); kind != lkMarker) {
        Then(kind);
    } else if (c == ':') {
        State = TState::AfterColon;
    } else if (c == '{') {
        State = TState::Comment;
    } else {
        State = TState::Error;
    }
}

// The word is emitted before the delimiter, which keeps the lexemes in source order, and before
// State changes, which EmitKeyword relies on.
void TScanner::AfterWord(unsigned char c, void (TScanner::*emitWord)()) {
    if (IsBlank(c)) {
        (this->*emitWord)();
        State = TState::Start;
    } else if (TLexKind kind = DelimiterKind(c); kind != lkMarker) {
        (this->*emitWord)();
        Then(kind);
        State = TState::Start;
    } else if (c == ':' || c == '{') {
        (this->*emitWord)();
        State = c == ':' ? TState::AfterColon : TState::Comment;
    } else {
        // The word is dropped, not emitted. "12a" ends here, because a letter may not follow a
        // constant directly.
        State = TState::Error;
    }
}

// No word runs on into the next line. Comment has no branch here, so a comment may span lines,
// while a ':' at the end of a line is an error.
void TScanner::LineEnd() {
    if (kTrie.IsKeyword(State)) {
        EmitKeyword();
        State = TState::Start;
    } else if (kTrie.IsPrefix(State) || State == TState::Ident) {
        EmitIdent();
        State = TState::Start;
    } else if (State == TState::Const) {
        EmitConst();
        State = TState::Start;
    } else if (State == TState::AfterColon) {
        State = TState::Error;
    }
}

}  // namespace

int ScanSource(const rtl::TStringList& lines, TLexList& list, std::optional<TLexem>& marker, TScanTracer* tracer) {
    return TScanner::Scan(lines, list, marker, tracer);
}
