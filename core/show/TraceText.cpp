/*
 * Turns what the scanner and the parser report, and the finished triads, into tab-separated lines
 * handed one at a time to a sink. A parser step takes two calls: Step composes the line up to its
 * action and holds it, then Shifted, Reduced or Stopped names the action and sends it. Ended
 * writes the closing line by itself. Each parser line adds one entry to LineLexeme, LineTop and
 * LineReduction, so that a line's number indexes all three.
 */
#include "show/TraceText.h"

#include <algorithm>

#include "Cp1251.h"
#include "Language.h"
#include "SysUtils.h"

using rtl::W;

namespace {

std::string CharText(unsigned char c) {
    if (c == ' ') return W("пробел");
    if (c == '\t') return W("табуляция");
    // The scanner reads bytes: one of a character of several (UTF-8), or a
    // letter of Windows-1251, is shown by its number, as a control is.
    if (c < 32 || c >= 127) return rtl::Format("#%d", {static_cast<int>(c)});
    return std::string(1, static_cast<char>(c));
}

std::string StackText(const TSymbStack& stack) {
    std::string text;
    // With 53 symbols on the stack from is 3: the text begins with "…3" and goes on with symbols 3
    // to 52.
    const int from = std::max(0, stack.Count() - TParseTraceLines::kStackShown);
    if (from > 0) text = W("…") + std::to_string(from);
    for (int i = from; i < stack.Count(); ++i) {
        if (!text.empty()) text += ' ';
        text += SymbolText(*stack.Symbol(i));
    }
    return text;
}

}  // namespace

void TScanTraceLines::Step(const TScanStep& step, const TLexList& list) {
    LinePlace.emplace_back(step.Line, step.Pos);
    Emitted += step.Lexemes;
    std::string emitted;
    // A step that emitted nothing skips the loop and leaves the last column empty, but its tab is
    // still written.
    for (int i = step.FirstLexeme; i < step.FirstLexeme + step.Lexemes; ++i) {
        const TLexem& lexem = list.GetLexem(i);
        if (!emitted.empty()) emitted += "; ";
        emitted += LexKindName(lexem.Kind()) + " " + LexemText(lexem);
    }
    Line(rtl::Format("%d\t%d\t%s\t%s\t%s\t%s",
                     {step.Line, step.Pos, CharText(step.Char), std::string(step.Before), std::string(step.After), emitted}));
}

void TParseTraceLines::Step(const TParseStep& step) {
    // The index is built from the first step's list and kept, so one object serves one parse.
    if (!Index) Index.emplace(*step.Lexemes);
    Stack = step.Stack;
    Steps = step.Number;
    std::string relation = step.Relation == ' ' ? W("нет") : std::string(1, step.Relation);
    // The adjusted relation comes first: "<" where the matrix has a blank reads "< (матрица нет)".
    if (step.Relation != step.Matrix)
        relation += W(" (матрица ") + (step.Matrix == ' ' ? W("нет") : std::string(1, step.Matrix)) + ")";
    // The stack becomes text now, so the line shows it as it stood at this step, whatever the
    // action then does to it.
    Pending = std::to_string(step.Number) + "\t" + StackText(*step.Stack) + "\t" + relation + "\t" + LexemText(*step.Input);
    LineLexeme.push_back(Index->Of(step.Input));
    LineTop.push_back(step.Top);
}

void TParseTraceLines::Finish(const std::string& action) {
    Line(Pending + "\t" + action);
    Pending.clear();
}

void TParseTraceLines::Shifted() {
    LineReduction.push_back(-1);
    Finish("shift");
}

void TParseTraceLines::Reduced(int rule, const TSymbol&) {
    LineReduction.push_back(Reductions++);
    Finish(rtl::Format("reduce %d\t%s", {rule, std::string(RuleTable(rule))}));
}

void TParseTraceLines::Stopped(const TLexem&) {
    LineReduction.push_back(-1);
    Finish("stop");
}

// Without a root, errorAt must be set, since the message is made from it. If no step came before,
// Stack and Index are unset, and the line gets an empty stack and -1 for its lexeme.
void TParseTraceLines::Ended(const TSymbol* root, const TLexem* errorAt) {
    const std::string stack = Stack ? StackText(*Stack) : std::string();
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
        // The nop that FinishTriads adds does not go through Append and so records no node; a
        // triad without one ends after its own text.
        const TSymbol* node = static_cast<size_t>(i) < c.TriadNodes.size() ? c.TriadNodes[static_cast<size_t>(i)] : nullptr;
        if (node) {
            text += "\t" + SymbolText(*node) + rtl::Format(" [rule %d]", {node->Rule()});
            if (const TLexem* lexem = NodeLexem(*node))
                text += rtl::Format(W("\t%s (строка %d, позиция %d)"), {LexemText(*lexem), lexem->Line() + 1, lexem->Pos()});
        }
        line(text);
    }
}
