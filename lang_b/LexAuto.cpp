#include "LexAuto.h"

#include "Cp1251.h"
#include "FncTree.h"
#include "SysUtils.h"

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
static_assert(std::size(kPrefixes) == kFirstKeyword - kFirstPrefix);

constexpr TLexKind kKeywords[] = {lkIf, lkThen, lkElse, lkOr, lkXor, lkAnd};
static_assert(std::size(kKeywords) == kFirstOther - kFirstKeyword);

constexpr bool TablesInOrder() {
    for (int i = 0; i < static_cast<int>(std::size(kPrefixes)); ++i)
        if (static_cast<int>(kPrefixes[i].State) != kFirstPrefix + i) return false;
    return true;
}
static_assert(TablesInOrder());

bool IsPrefix(TState s) {
    int i = static_cast<int>(s);
    return i >= kFirstPrefix && i < kFirstKeyword;
}
bool IsKeyword(TState s) {
    int i = static_cast<int>(s);
    return i >= kFirstKeyword && i < kFirstOther;
}
TLexKind KeywordKind(TState s) { return kKeywords[static_cast<int>(s) - kFirstKeyword]; }

bool IsBlank(unsigned char c) { return c == 9 || c == 10 || c == 13 || c == 32; }
bool IsLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsWordChar(unsigned char c) { return IsLetter(c) || IsDigit(c); }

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

class TScanner {
public:
    explicit TScanner(TLexList& list) : List(list) {}
    int Run(const rtl::TStringList& lines);

private:
    void Step(unsigned char c);
    void StartState(unsigned char c);
    // A character that ends a word (identifier, keyword or constant); the
    // word is emitted by emitWord.
    void AfterWord(unsigned char c, void (TScanner::*emitWord)());
    void LineEnd();

    void MarkHere() {
        MarkCol = Col;
        MarkOffset = static_cast<int>(Counter - 1);
    }
    void Emit(TLexKind kind) {
        List.Add(TLexem::CreateKind(kind, MarkOffset, LineIndex, MarkCol));
        MarkHere();
    }
    void Then(TLexKind kind) {
        List.Add(TLexem::CreateKind(kind, static_cast<int>(Counter), LineIndex, Col));
        MarkHere();
    }
    std::string_view Word() const { return Line.substr(MarkCol - 1, Col - MarkCol + (AtLineEnd ? 1 : 0)); }
    void EmitIdent() {
        List.Add(TLexem::CreateIdent(AddIdent(Word()), MarkOffset, LineIndex, MarkCol));
        MarkHere();
    }
    void EmitConst() {
        List.Add(TLexem::CreateNumber(rtl::StrToInt(Word()), MarkOffset, LineIndex, MarkCol));
        MarkHere();
    }
    void EmitKeyword() { Emit(KeywordKind(State)); }

    TLexList& List;
    std::string_view Line;
    int LineIndex = 0;
    int Col = 0;
    long long Counter = 0;
    int MarkCol = 1;
    int MarkOffset = 0;
    bool AtLineEnd = false;
    TState State = TState::Start;
};

int TScanner::Run(const rtl::TStringList& lines) {
    for (LineIndex = 0; LineIndex < lines.Count(); ++LineIndex) {
        Line = lines[LineIndex];
        MarkCol = 1;
        const int length = static_cast<int>(Line.size());
        for (Col = 1; Col <= length; ++Col) {
            ++Counter;
            if (State == TState::Start) MarkHere();
            Step(static_cast<unsigned char>(Line[Col - 1]));
            if (Col == length) LineEnd();
            if (State == TState::Error) {
                static const std::string text = rtl::Utf8ToCp1251("Недопустимая лексема");
                List.InsertFirst(TLexem::CreateMarker(text, MarkOffset, LineIndex, Col - MarkCol + 1));
                return LineIndex + 1;
            }
        }
        Counter += 2;
    }
    if (State == TState::Comment) {
        static const std::string text = rtl::Utf8ToCp1251("Незакрытый комментарий");
        List.InsertFirst(TLexem::CreateMarker(text, MarkOffset, lines.Count() - 1,
                                              static_cast<int>(Counter - MarkOffset)));
        return lines.Count();
    }
    return 0;
}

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
        if (!IsWordChar(c)) AfterWord(c, &TScanner::EmitIdent);
        return;
    case TState::Const:
        if (!IsDigit(c)) AfterWord(c, &TScanner::EmitConst);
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
        AfterWord(c, &TScanner::EmitIdent);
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
    AtLineEnd = true;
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
    AtLineEnd = false;
}

}  // namespace

int ScanSource(const rtl::TStringList& lines, TLexList& list) {
    TScanner scanner(list);
    return scanner.Run(lines);
}
