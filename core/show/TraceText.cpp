/*
 * Writes the traces as tab-separated lines. The Append functions add columns to the end of a
 * caller's string; the tracer classes call them as steps are reported and pass each finished line
 * to a sink. The parser's tracer needs its calls in order: Step begins a line, one of Shifted,
 * Reduced or Stopped ends it, and Ended writes the last. Each finished line has one entry in
 * LineLexeme, LineReduction and LineTop, so a line's number indexes all three.
 */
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
    // The enum below indexes this array, so both must keep the same order.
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

void AppendStack(std::string& text, int below, const std::vector<std::string>& shown) {
    // The text already holds earlier columns, so a blank is due only past this start: "…3 a b", or
    // "a b" with nothing below.
    const size_t start = text.size();
    if (below > 0) {
        text += Words(wMore);
        AppendNumber(text, below);
    }
    for (const std::string& symbol : shown) {
        if (text.size() > start) text += ' ';
        text += symbol;
    }
}

}  // namespace

void TScanTraceLines::Step(const TScanStep& step, const TLexList& list) {
    LinePlace.emplace_back(step.Line, step.Pos);
    Emitted += step.Lexemes;
    Text.clear();
    AppendScanTraceLine(Text, step, list);
    Line(Text);
}

void AppendScanTraceLine(std::string& text, const TScanStep& step, const TLexList& list) {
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
    // FirstLexeme 4 with 2 lexemes writes 4 and 5, parted by a semicolon; with 0 the column stays
    // empty.
    for (int i = step.FirstLexeme; i < step.FirstLexeme + step.Lexemes; ++i) {
        const TLexem& lexem = list.GetLexem(i);
        if (i > step.FirstLexeme) text += "; ";
        text += LexKindName(lexem.Kind());
        text += ' ';
        text += LexemText(lexem);
    }
}

void AppendParseStep(std::string& text, int number, int below, const std::vector<std::string>& shown, char relation,
                     char matrix, std::string_view input) {
    AppendNumber(text, number);
    text += '\t';
    AppendStack(text, below, shown);
    text += '\t';
    if (relation == ' ') text += Words(wNone);
    else text += relation;
    // Where the relation is < but the matrix's own is blank, the column reads "< (матрица нет)".
    if (relation != matrix) {
        text += Words(wMatrix);
        if (matrix == ' ') text += Words(wNone);
        else text += matrix;
        text += ')';
    }
    text += '\t';
    text += input;
}

void AppendParseAction(std::string& text, int action) {
    text += '\t';
    if (action == ParseShift) {
        text += "shift";
    } else if (action == ParseStop) {
        text += "stop";
    } else {
        text += "reduce ";
        AppendNumber(text, action);
        text += '\t';
        text += RuleTable(action);
    }
}

void AppendParseEnd(std::string& text, int number, int below, const std::vector<std::string>& shown,
                    std::string_view input, const std::string* error) {
    AppendNumber(text, number);
    text += '\t';
    AppendStack(text, below, shown);
    text += "\t\t";
    text += input;
    text += '\t';
    if (error) {
        text += "error\t";
        text += *error;
    } else {
        text += "accept";
    }
}

// Must match AppendStack byte for byte. With 12 below and 3 symbols of 5 bytes in all, 1 for the
// mark, 2 digits, 5 and 3 blanks make 11; with none below, 5 and 2 blanks make 7.
size_t StackTextLength(int below, size_t shownBytes, int shownCount) {
    const size_t blanks = shownCount > 0 ? static_cast<size_t>(shownCount) - (below > 0 ? 0 : 1) : 0;
    size_t digits = 1;
    for (int n = below / 10; n > 0; n /= 10) ++digits;
    return (below > 0 ? Words(wMore).size() + digits : 0) + shownBytes + blanks;
}

int TParseTraceLines::Shown(const TSymbStack& stack) {
    // A stack of 53 starts at 3, shows 50 and returns 3 as the number below; one of 7 starts at 0.
    const int from = std::max(0, stack.Count() - kStackShown);
    Symbols.resize(static_cast<size_t>(stack.Count() - from));
    for (int i = from; i < stack.Count(); ++i) Symbols[static_cast<size_t>(i - from)] = SymbolText(*stack.Symbol(i));
    return from;
}

void TParseTraceLines::Step(const TParseStep& step) {
    // The index is built once, from the first step's list, so one tracer serves one list.
    if (!Index) Index.emplace(*step.Lexemes);
    // Ended reads the stack through this pointer, so the stack must live until then.
    Stack = step.Stack;
    Steps = step.Number;
    Pending.clear();
    const int below = Shown(*step.Stack);
    AppendParseStep(Pending, step.Number, below, Symbols, step.Relation, step.Matrix, LexemText(*step.Input));
    LineLexeme.push_back(Index->Of(step.Input));
    LineTop.push_back(step.Top);
}

void TParseTraceLines::Finish(int action) {
    AppendParseAction(Pending, action);
    Line(Pending);
    Pending.clear();
}

void TParseTraceLines::Shifted() {
    LineReduction.push_back(-1);
    Finish(ParseShift);
}

void TParseTraceLines::Reduced(int rule, const TSymbol&) {
    // The entry is stored before Finish passes the line on, so the sink can already read it.
    LineReduction.push_back(Reductions++);
    Finish(rule);
}

void TParseTraceLines::Stopped(const TLexem&) {
    LineReduction.push_back(-1);
    Finish(ParseStop);
}

void TParseTraceLines::Ended(const TSymbol* root, const TLexem* errorAt) {
    Symbols.clear();
    const int below = Stack ? Shown(*Stack) : 0;
    LineLexeme.push_back(errorAt && Index ? Index->Of(errorAt) : -1);
    LineTop.push_back(-1);
    LineReduction.push_back(-1);
    const std::string error = root || !errorAt ? std::string() : SyntaxErrorText(*errorAt);
    std::string text;
    // Without a root the error pointer is set even when the message is empty, so the line reads
    // "error", not "accept".
    AppendParseEnd(text, Steps + 1, below, Symbols, errorAt ? LexemText(*errorAt) : std::string(), root ? nullptr : &error);
    Line(text);
}

std::string TriadBuildLine(const TCompilation& c, int i) {
    std::string text;
    AppendTriadText(text, c.Built.Triad(i), i);
    // A triad past the end of TriadNodes, or with a null node, keeps its own text alone.
    const TSymbol* node = static_cast<size_t>(i) < c.TriadNodes.size() ? c.TriadNodes[static_cast<size_t>(i)] : nullptr;
    if (node) {
        text += "\t" + SymbolText(*node) + rtl::Format(" [rule %d]", {node->Rule()});
        // The lexeme's line is raised by 1 for display; its position is shown as stored.
        if (const TLexem* lexem = NodeLexem(*node))
            text += rtl::Format(Words(wPlace), {LexemText(*lexem), lexem->Line() + 1, lexem->Pos()});
    }
    return text;
}

void TriadBuildLines(const TCompilation& c, const TLineSink& line) {
    for (int i = 0; i < c.Built.Count(); ++i) line(TriadBuildLine(c, i));
}
