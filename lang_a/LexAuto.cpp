/*
 * Splits source text into lexemes with a state machine fed one character at a time. Step
 * dispatches on the current state: keyword prefixes are table rows, complete keywords go to
 * KeywordState, and identifiers and constants end in WordEnd. A lexeme is emitted when the
 * character after it, or the line end, shows that it is over, so one character may both close a
 * word and produce a lexeme of its own. Whether an operand is expected next is kept in the state
 * itself, which is how the two kinds of minus are told apart.
 */
#include "LexAuto.h"

#include <array>
#include <cstring>

#include "common/KeyedTable.h"
#include "front/ScanBase.h"

namespace {

// The order of the states matters: the keyword prefixes stand together, then the complete
// keywords, and the tables below list their rows in the same order.
TARVEK_SCANNER_STATES(
    Start,            // after an operand, ")" or ";": a "-" is binary
    OperandExpected,  // after an operator, "(" or a keyword: a "-" is unary
    // keyword prefixes: the word read so far
    I, N, No, E, El, Els, En, P, Pr, Pro, O, B, Be, Beg, Begi, X, Xo, A, An, W, Wh, Whi, Whil, D,
    // complete keywords: the keyword read so far
    If, Not, Else, Prog, Or, Begin, Xor, And, While, Do, End,
    AfterLess,       // "<"
    AfterColon,      // ":"
    Ident,           // a word that is no keyword prefix any more
    Const,           // digits
    CommentStart,    // "{" read where an operand had been read
    CommentOperand,  // "{" read where an operand is expected
    Error);

// Marks the ranges by their borders: prefixes start at I, keywords at If, and AfterLess is the
// first state past the keywords. A new keyword state has to go inside its range.
constexpr TKeywordStates<TState> kTrie{TState::I, TState::If, TState::AfterLess};

// One keyword prefix and the letters that carry it further. A zero Letter2 means there is no
// second continuation, and Next2 is then not used.
struct TPrefixRow {
    TState State;
    char Letter;
    TState Next;
    char Letter2;  // only the prefix "e" has a second continuation
    TState Next2;
};

// For "end" the path is E, then En through the second letter of the E row, then End. A word
// character that fits no continuation makes the word an identifier, see Step.
constexpr TPrefixRow kPrefixes[] = {
    {TState::I, 'f', TState::If, 0, TState::Error},
    {TState::N, 'o', TState::No, 0, TState::Error},
    {TState::No, 't', TState::Not, 0, TState::Error},
    {TState::E, 'l', TState::El, 'n', TState::En},
    {TState::El, 's', TState::Els, 0, TState::Error},
    {TState::Els, 'e', TState::Else, 0, TState::Error},
    {TState::En, 'd', TState::End, 0, TState::Error},
    {TState::P, 'r', TState::Pr, 0, TState::Error},
    {TState::Pr, 'o', TState::Pro, 0, TState::Error},
    {TState::Pro, 'g', TState::Prog, 0, TState::Error},
    {TState::O, 'r', TState::Or, 0, TState::Error},
    {TState::B, 'e', TState::Be, 0, TState::Error},
    {TState::Be, 'g', TState::Beg, 0, TState::Error},
    {TState::Beg, 'i', TState::Begi, 0, TState::Error},
    {TState::Begi, 'n', TState::Begin, 0, TState::Error},
    {TState::X, 'o', TState::Xo, 0, TState::Error},
    {TState::Xo, 'r', TState::Xor, 0, TState::Error},
    {TState::A, 'n', TState::An, 0, TState::Error},
    {TState::An, 'd', TState::And, 0, TState::Error},
    {TState::W, 'h', TState::Wh, 0, TState::Error},
    {TState::Wh, 'i', TState::Whi, 0, TState::Error},
    {TState::Whi, 'l', TState::Whil, 0, TState::Error},
    {TState::Whil, 'e', TState::While, 0, TState::Error},
    {TState::D, 'o', TState::Do, 0, TState::Error},
};

// A complete keyword, the lexeme it yields and the state that follows if the line stops right
// after it.
struct TKeywordRow {
    TState State;
    TLexKind Kind;
    TState AtLineEnd;  // where the keyword leaves the automaton at a line end
};

// AtLineEnd is used by LineEnd alone; a blank after the keyword is handled in KeywordState, which
// singles out only "end". So after "begin" a line end leads to Start, but a blank leads to
// OperandExpected.
constexpr TKeywordRow kKeywords[] = {
    {TState::If, lkIf, TState::OperandExpected},
    {TState::Not, lkNot, TState::OperandExpected},
    {TState::Else, lkElse, TState::Start},
    {TState::Prog, lkProg, TState::Start},
    {TState::Or, lkOr, TState::OperandExpected},
    {TState::Begin, lkBegin, TState::Start},
    {TState::Xor, lkXor, TState::OperandExpected},
    {TState::And, lkAnd, TState::OperandExpected},
    {TState::While, lkWhile, TState::OperandExpected},
    {TState::Do, lkDo, TState::OperandExpected},
    {TState::End, lkEnd, TState::Start},
};

// Rows are found by state through kTrie, so a table that does not fit the state ranges must stop
// the build.
static_assert(kTrie.PrefixTable(kPrefixes));
static_assert(kTrie.KeywordTable(kKeywords));

// The characters that are a lexeme by themselves: the lexeme, the one it
// is where an operand is expected (lkMarker where it may not stand there),
// and the state after it.
struct TPunctuationRow {
    char Char;
    TLexKind Kind;
    TLexKind WhereOperandExpected;
    TState Next;
};

// In "a-b" the minus is lkMinus, in "(-b" it is lkUnaryMinus. A "+" right after "(" meets lkMarker
// and becomes an error.
constexpr TPunctuationRow kPunctuation[] = {
    {'(', lkLParen, lkLParen, TState::OperandExpected},
    {')', lkRParen, lkRParen, TState::Start},
    {'+', lkPlus, lkMarker, TState::OperandExpected},
    {'-', lkMinus, lkUnaryMinus, TState::OperandExpected},
    {'=', lkEqual, lkMarker, TState::OperandExpected},
    {'>', lkGreater, lkMarker, TState::OperandExpected},
    {';', lkSemicolon, lkMarker, TState::Start},
};

// The row of each character, -1 for none.
constexpr std::array<int8_t, 256> kPunctuationOf = [] {
    std::array<int8_t, 256> of{};
    // Zero is a valid row, that of "(", so empty entries need -1.
    of.fill(-1);
    for (size_t i = 0; i < std::size(kPunctuation); ++i)
        of[static_cast<unsigned char>(kPunctuation[i].Char)] = static_cast<int8_t>(i);
    return of;
}();

// The row of the character, or none.
const TPunctuationRow* Punctuation(unsigned char c) {
    // The unsigned character keeps the index within the 256 entries.
    const int row = kPunctuationOf[c];
    return row < 0 ? nullptr : &kPunctuation[row];
}


// The prefix state a word starting with this letter enters, or Ident.
TState FirstLetterState(unsigned char c) {
    // Only lower-case letters lead into the keyword prefixes, so "If" or "WHILE" is scanned as an
    // identifier.
    switch (c) {
    case 'a': return TState::A;
    case 'b': return TState::B;
    case 'd': return TState::D;
    case 'e': return TState::E;
    case 'i': return TState::I;
    case 'n': return TState::N;
    case 'o': return TState::O;
    case 'p': return TState::P;
    case 'w': return TState::W;
    case 'x': return TState::X;
    default: return TState::Ident;
    }
}

class TScanner : public TScanBase<TScanner, TState, kStateNames> {
public:
    using TScanBase::TScanBase;

    bool InStartState() const { return State == TState::Start || State == TState::OperandExpected; }
    bool Failed() const { return State == TState::Error; }
    bool InComment() const { return State == TState::CommentStart || State == TState::CommentOperand; }
    void Step(unsigned char c);
    void LineEnd();
    // Returns the first character from at on that could change the state, so that a run of
    // characters on which Step would do nothing can be passed over at once. Its classes must agree
    // with Step: skipping a character that Step acts on would lose a lexeme. States not listed
    // skip nothing.
    const char* Unchanged(const char* at, const char* end) const {
        switch (State) {
        case TState::Start:
        case TState::OperandExpected: return SkipClasses(at, end, ccBlank);
        case TState::Ident: return SkipClasses(at, end, ccLetter | ccDigit);
        case TState::Const: return SkipClasses(at, end, ccDigit);
        case TState::CommentStart:
        case TState::CommentOperand: {
            // Nothing inside a comment matters but the closing brace; without one the rest of the
            // range is skipped and the comment stays open.
            const void* close = std::memchr(at, '}', static_cast<size_t>(end - at));
            return close ? static_cast<const char*>(close) : end;
        }
        default: return at;
        }
    }

private:
    void StartState(unsigned char c, bool operandExpected);
    void WordEnd(unsigned char c, bool constant);
    void KeywordState(unsigned char c);
    void AfterLess(unsigned char c);
    void EmitWord(bool constant) { constant ? EmitConst() : EmitIdent(); }

};

// Takes one character. States with a rule of their own return from the switch; what falls through
// is a complete keyword or a keyword prefix.
void TScanner::Step(unsigned char c) {
    switch (State) {
    case TState::Start: return StartState(c, false);
    case TState::OperandExpected: return StartState(c, true);
    case TState::AfterLess: return AfterLess(c);
    case TState::AfterColon:
        if (c == '=') {
            Emit(lkAssign);
            State = TState::OperandExpected;
        } else {
            State = TState::Error;
        }
        return;
    case TState::Ident:
        if (IsWordChar(c)) return;
        return WordEnd(c, false);
    case TState::Const:
        if (IsDigit(c)) return;
        return WordEnd(c, true);
    case TState::CommentStart:
        if (c == '}') State = TState::Start;
        return;
    case TState::CommentOperand:
        if (c == '}') State = TState::OperandExpected;
        return;
    case TState::Error: return;
    default: break;
    }
    if (kTrie.IsKeyword(State)) return KeywordState(c);

    // The keyword letters are tried before the general word test, since they are word characters
    // too. From Els, "e" completes "else", "x" makes the word an identifier, and ";" ends it as
    // the identifier "els".
    const TPrefixRow& row = kPrefixes[kTrie.PrefixRow(State)];
    if (c == static_cast<unsigned char>(row.Letter)) {
        State = row.Next;
    } else if (row.Letter2 && c == static_cast<unsigned char>(row.Letter2)) {
        State = row.Next2;
    } else if (IsWordChar(c)) {
        State = TState::Ident;
    } else {
        WordEnd(c, false);
    }
}

// Handles a character that starts something new. Words and constants only set the state here and
// are emitted when they end, while punctuation is emitted at once.
void TScanner::StartState(unsigned char c, bool operandExpected) {
    if (IsBlank(c)) return;
    if (IsLetter(c)) {
        State = FirstLetterState(c);
        return;
    }
    if (IsDigit(c)) {
        State = TState::Const;
        return;
    }
    if (const TPunctuationRow* row = Punctuation(c)) {
        const TLexKind kind = operandExpected ? row->WhereOperandExpected : row->Kind;
        // In the punctuation table lkMarker is no lexeme but the sign that the character may not
        // stand here.
        if (kind == lkMarker) {
            State = TState::Error;
            return;
        }
        Emit(kind);
        State = row->Next;
        return;
    }
    switch (c) {
    case '{': State = operandExpected ? TState::CommentOperand : TState::CommentStart; return;
    case '<': State = operandExpected ? TState::Error : TState::AfterLess; return;
    case ':': State = operandExpected ? TState::Error : TState::AfterColon; return;
    default: State = TState::Error; return;
    }
}

// A character that ends an identifier or a constant (not a word character
// for an identifier, not a digit for a constant).
void TScanner::WordEnd(unsigned char c, bool constant) {
    // A word or constant has just been read, so what follows is taken as standing after an
    // operand: "a-1" yields the identifier, a binary minus and then the constant. A letter
    // straight after digits, as in "12a", matches no case and is an error.
    if (IsBlank(c)) {
        EmitWord(constant);
        State = TState::Start;
        return;
    }
    if (const TPunctuationRow* row = Punctuation(c)) {
        EmitWord(constant);
        // The word is emitted first and the punctuation second, which keeps the lexemes in source
        // order.
        Then(row->Kind);
        State = row->Next;
        return;
    }
    switch (c) {
    case ':': EmitWord(constant); State = TState::AfterColon; return;
    case '<': EmitWord(constant); State = TState::AfterLess; return;
    case '{': EmitWord(constant); State = TState::CommentStart; return;
    default: State = TState::Error; return;
    }
}

void TScanner::KeywordState(unsigned char c) {
    const TKeywordRow& row = kKeywords[kTrie.KeywordRow(State)];
    const bool isEnd = State == TState::End;
    // The keyword was only the beginning of a longer word: "dog" passes through Do and becomes an
    // identifier.
    if (IsWordChar(c)) {
        State = TState::Ident;
        return;
    }
    if (IsBlank(c)) {
        // After "end" nothing can be an operand: a blank leads where the
        // line end leads, so "end ;" is accepted like "end;".
        Emit(row.Kind);
        State = isEnd ? TState::Start : TState::OperandExpected;
        return;
    }
    if (const TPunctuationRow* after = Punctuation(c)) {
        // A minus after a keyword is unary; every other character is what
        // it is after an operand.
        Emit(row.Kind);
        Then(after->WhereOperandExpected == lkUnaryMinus ? lkUnaryMinus : after->Kind);
        State = after->Next;
        return;
    }
    switch (c) {
    case '<': Emit(row.Kind); State = TState::AfterLess; return;
    case '{':
        Emit(row.Kind);
        State = isEnd ? TState::CommentStart : TState::CommentOperand;
        return;
    case '.':
        // The dot belongs to the lexeme, so "end." gives one lkFinish and no lkEnd. With a blank
        // between them, lkEnd is emitted at the blank and the dot is then an error.
        if (isEnd) {
            Emit(lkFinish);
            State = TState::Start;
        } else {
            State = TState::Error;
        }
        return;
    default: State = TState::Error; return;
    }
}

// The "<" is held back until the next character, as it may be the first half of "<>". With a blank
// between, "< >" is a less-than followed by a ">" where an operand is expected, which is an error.
void TScanner::AfterLess(unsigned char c) {
    if (c == '>') {
        Emit(lkNotEqual);
        State = TState::OperandExpected;
        return;
    }
    if (IsBlank(c)) {
        Emit(lkLess);
        State = TState::OperandExpected;
        return;
    }
    if (c == '-' || c == '(') {
        Emit(lkLess);
        Then(c == '-' ? lkUnaryMinus : lkLParen);
        State = TState::OperandExpected;
        return;
    }
    if (IsDigit(c) || IsLetter(c) || c == '{') {
        Emit(lkLess);
        // The character already belongs to the next lexeme, so the state is the one it would have
        // started: in "a<not" the "n" leads to N and the keyword is still recognised.
        State = IsDigit(c) ? TState::Const : IsLetter(c) ? FirstLetterState(c) : TState::CommentOperand;
        return;
    }
    State = TState::Error;
}

// Closes what is pending, so no word runs over into the next line. A lone ":" is an error, as its
// "=" has to follow directly. Comment states are left as they are, so a comment may span lines.
void TScanner::LineEnd() {
    if (kTrie.IsKeyword(State)) {
        const TKeywordRow& row = kKeywords[kTrie.KeywordRow(State)];
        Emit(row.Kind);
        State = row.AtLineEnd;
    } else if (kTrie.IsPrefix(State) || State == TState::Ident || State == TState::Const) {
        EmitWord(State == TState::Const);
        State = TState::Start;
    } else if (State == TState::AfterLess) {
        Emit(lkLess);
        State = TState::OperandExpected;
    } else if (State == TState::AfterColon) {
        State = TState::Error;
    }
}

}  // namespace

// The scan loop is in TScanBase, which is given TScanner as a template argument and so can call
// its Step, Unchanged and LineEnd without virtual functions.
int ScanSource(const rtl::TStringList& lines, TLexList& list, std::optional<TLexem>& marker, TScanTracer* tracer) {
    return TScanner::Scan(lines, list, marker, tracer);
}
