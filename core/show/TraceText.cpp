#include "show/TraceText.h"

#include <algorithm>
#include <charconv>

#include "Cp1251.h"
#include "Language.h"
#include "SysUtils.h"

using rtl::W;

namespace {

// The words of the traces in Windows-1251, converted once: a trace of a
// long source writes them millions of times.
const std::string& Words(int which) {
    static const std::string words[] = {W("пробел"), W("табуляция"), W("…"), W("нет"), W(" (матрица "),
                                        W("\t%s (строка %d, позиция %d)")};
    return words[which];
}
enum { wBlank, wTab, wMore, wNone, wMatrix, wPlace };

void AppendNumber(std::string& text, long long n) {
    char digits[24];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, n);
    text.append(digits, end);
}

void AppendChar(std::string& text, unsigned char c) {
    if (c == ' ') return (void)(text += Words(wBlank));
    if (c == '\t') return (void)(text += Words(wTab));
    // The scanner reads bytes: one of a character of several (UTF-8), or a
    // letter of Windows-1251, is shown by its number, as a control is.
    if (c < 32 || c >= 127) {
        text += '#';
        return AppendNumber(text, c);
    }
    text += static_cast<char>(c);
}

void AppendStack(std::string& text, const TSymbStack& stack) {
    const size_t start = text.size();
    const int from = std::max(0, stack.Count() - TParseTraceLines::kStackShown);
    if (from > 0) {
        text += Words(wMore);
        AppendNumber(text, from);
    }
    for (int i = from; i < stack.Count(); ++i) {
        if (text.size() > start) text += ' ';
        text += SymbolText(*stack.Symbol(i));
    }
}

}  // namespace

void TScanTraceLines::Step(const TScanStep& step, const TLexList& list) {
    LinePlace.emplace_back(step.Line, step.Pos);
    Emitted += step.Lexemes;
    std::string& text = Text;
    text.clear();
    AppendNumber(text, step.Line);
    text += '\t';
    AppendNumber(text, step.Pos);
    text += '\t';
    AppendChar(text, step.Char);
    text += '\t';
    text += step.Before;
    text += '\t';
    text += step.After;
    text += '\t';
    for (int i = step.FirstLexeme; i < step.FirstLexeme + step.Lexemes; ++i) {
        const TLexem& lexem = list.GetLexem(i);
        if (i > step.FirstLexeme) text += "; ";
        text += LexKindName(lexem.Kind());
        text += ' ';
        text += LexemText(lexem);
    }
    Line(text);
}

void TParseTraceLines::Step(const TParseStep& step) {
    if (!Index) Index.emplace(*step.Lexemes);
    Stack = step.Stack;
    Steps = step.Number;
    std::string& text = Pending;
    text.clear();
    AppendNumber(text, step.Number);
    text += '\t';
    AppendStack(text, *step.Stack);
    text += '\t';
    if (step.Relation == ' ') text += Words(wNone);
    else text += step.Relation;
    if (step.Relation != step.Matrix) {
        text += Words(wMatrix);
        if (step.Matrix == ' ') text += Words(wNone);
        else text += step.Matrix;
        text += ')';
    }
    text += '\t';
    text += LexemText(*step.Input);
    LineLexeme.push_back(Index->Of(step.Input));
    LineTop.push_back(step.Top);
}

void TParseTraceLines::Finish(std::string_view action) {
    Pending += '\t';
    Pending += action;
    Line(Pending);
    Pending.clear();
}

void TParseTraceLines::Shifted() {
    LineReduction.push_back(-1);
    Finish("shift");
}

void TParseTraceLines::Reduced(int rule, const TSymbol&) {
    LineReduction.push_back(Reductions++);
    std::string action = "reduce ";
    AppendNumber(action, rule);
    action += '\t';
    action += RuleTable(rule);
    Finish(action);
}

void TParseTraceLines::Stopped(const TLexem&) {
    LineReduction.push_back(-1);
    Finish("stop");
}

void TParseTraceLines::Ended(const TSymbol* root, const TLexem* errorAt) {
    std::string stack;
    if (Stack) AppendStack(stack, *Stack);
    const std::string input = errorAt ? LexemText(*errorAt) : std::string();
    LineLexeme.push_back(errorAt && Index ? Index->Of(errorAt) : -1);
    LineTop.push_back(-1);
    LineReduction.push_back(-1);
    Line(std::to_string(Steps + 1) + "\t" + stack + "\t\t" + input + "\t" +
         (root ? std::string("accept") : "error\t" + SyntaxErrorText(*errorAt)));
}

void TriadBuildLines(const TCompilation& c, const TLineSink& line) {
    const TLexemeIndex index(c.Lexemes);
    std::string text;
    for (int i = 0; i < c.Built.Count(); ++i) {
        text.clear();
        AppendTriadText(text, c.Built.Triad(i), i);
        const TSymbol* node = static_cast<size_t>(i) < c.TriadNodes.size() ? c.TriadNodes[static_cast<size_t>(i)] : nullptr;
        if (node) {
            text += "\t" + SymbolText(*node) + rtl::Format(" [rule %d]", {node->Rule()});
            if (const TLexem* lexem = NodeLexem(*node))
                text += rtl::Format(Words(wPlace), {LexemText(*lexem), lexem->Line() + 1, lexem->Pos()});
        }
        line(text);
    }
}
