#include "LexAuto.h"

#include "common/KeyedTable.h"
#include "front/ScanBase.h"

namespace {

enum class TState : uint8_t {
    Start,  // between lexemes
    // keyword prefixes: the word read so far
    I, T, Th, The, E, El, Els, O, X, Xo, A, An,
    // complete keywords: the keyword read so far
    If, Then, Else, Or, Xor, And,
    AfterColon,  // ":"
    Ident,       // a word that is no keyword prefix any more
    Const,       // digits
    Comment,     // inside braces
    Error,
};

// The states' names, as the trace shows them.
constexpr TStateName<TState> kStateNames[] = {
    {TState::Start, "Start"},
    {TState::I, "I"},
    {TState::T, "T"},
    {TState::Th, "Th"},
    {TState::The, "The"},
    {TState::E, "E"},
    {TState::El, "El"},
    {TState::Els, "Els"},
    {TState::O, "O"},
    {TState::X, "X"},
    {TState::Xo, "Xo"},
    {TState::A, "A"},
    {TState::An, "An"},
    {TState::If, "If"},
    {TState::Then, "Then"},
    {TState::Else, "Else"},
    {TState::Or, "Or"},
    {TState::Xor, "Xor"},
    {TState::And, "And"},
    {TState::AfterColon, "AfterColon"},
    {TState::Ident, "Ident"},
    {TState::Const, "Const"},
    {TState::Comment, "Comment"},
    {TState::Error, "Error"},
};
static_assert(KeyedInOrder(kStateNames, &TStateName<TState>::State, static_cast<int>(TState::Error) + 1, 0));

constexpr int kFirstPrefix = static_cast<int>(TState::I);
constexpr int kFirstKeyword = static_cast<int>(TState::If);
constexpr int kFirstOther = static_cast<int>(TState::AfterColon);

struct TPrefixRow {
    TState State;
    char Letter;
    TState Next;
};

constexpr TPrefixRow kPrefixes[] = {
    {TState::I, 'f', TState::If},     {TState::T, 'h', TState::Th},    {TState::Th, 'e', TState::The},
    {TState::The, 'n', TState::Then}, {TState::E, 'l', TState::El},    {TState::El, 's', TState::Els},
    {TState::Els, 'e', TState::Else}, {TState::O, 'r', TState::Or},    {TState::X, 'o', TState::Xo},
    {TState::Xo, 'r', TState::Xor},   {TState::A, 'n', TState::An},    {TState::An, 'd', TState::And},
};

constexpr TLexKind kKeywords[] = {lkIf, lkThen, lkElse, lkOr, lkXor, lkAnd};
static_assert(std::size(kKeywords) == kFirstOther - kFirstKeyword);

static_assert(KeyedInOrder(kPrefixes, &TPrefixRow::State, kFirstKeyword - kFirstPrefix, kFirstPrefix));

bool IsPrefix(TState s) { return StateIn(s, kFirstPrefix, kFirstKeyword); }
bool IsKeyword(TState s) { return StateIn(s, kFirstKeyword, kFirstOther); }
TLexKind KeywordKind(TState s) { return kKeywords[static_cast<int>(s) - kFirstKeyword]; }

// The kind of a parenthesis or semicolon, or the marker kind for others.
TLexKind DelimiterKind(unsigned char c) {
    switch (c) {
    case '(': return lkLParen;
    case ')': return lkRParen;
    case ';': return lkSemicolon;
    default: return lkMarker;
    }
}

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

class TScanner : public TScanBase<TScanner> {
public:
    using TScanBase::TScanBase;

    int StateIndex() const { return static_cast<int>(State); }
    static const char* StateName(int state) { return kStateNames[state].Name; }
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
    void EmitKeyword() { Emit(KeywordKind(State)); }
    void EmitIdentWord() { EmitIdent(); }
    void EmitConstWord() { EmitConst(); }

    TState State = TState::Start;
};

void TScanner::Step(unsigned char c) {
    switch (State) {
    case TState::Start: return StartState(c);
    case TState::AfterColon:
        if (c == '=') {
            Emit(lkAssign);
            State = TState::Start;
        } else {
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
        if (c == '}') State = TState::Start;
        return;
    case TState::Error: return;
    default: break;
    }
    if (IsKeyword(State)) {
        if (IsWordChar(c))
            State = TState::Ident;
        else
            AfterWord(c, &TScanner::EmitKeyword);
        return;
    }
    const TPrefixRow& row = kPrefixes[static_cast<int>(State) - kFirstPrefix];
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
        State = TState::Error;
    }
}

void TScanner::LineEnd() {
    if (IsKeyword(State)) {
        EmitKeyword();
        State = TState::Start;
    } else if (IsPrefix(State) || State == TState::Ident) {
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

int ScanSource(const rtl::TStringList& lines, TLexList& list) { return ScanWith<TScanner>(lines, list, nullptr, nullptr); }

int ScanSource(const rtl::TStringList& lines, TLexList& list, std::optional<TLexem>& marker, TScanTracer* tracer) {
    return ScanWith<TScanner>(lines, list, &marker, tracer);
}
