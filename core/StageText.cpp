#include "StageText.h"

#include <utility>

#include <cstdio>

#include "Cp1251.h"
#include "SysUtils.h"

std::vector<std::string> LexemeLines(const TLexList& list) {
    std::vector<std::string> lines;
    lines.reserve(list.Count());
    for (int i = 0; i < list.Count(); ++i) {
        const TLexem& lexem = list.GetLexem(i);
        lines.push_back(rtl::Format("%d\t%s\t%s\t%d\t%d\t%d",
                                   {i + 1, LexKindName(lexem.Kind), LexemText(lexem), lexem.Line,
                                    lexem.Pos, lexem.Offset}));
    }
    return lines;
}

std::vector<std::string> TreeLines(const TSymbol& root) {
    std::vector<std::string> lines;
    std::vector<std::pair<const TSymbol*, int>> stack{{&root, 0}};
    while (!stack.empty()) {
        auto [symbol, depth] = stack.back();
        stack.pop_back();
        std::string line(2 * depth, ' ');
        line += SymbolText(*symbol);
        if (symbol->SymbKind() == skNonterminal) {
            line += rtl::Format(" [rule %d]", {symbol->Rule()});
            for (int i = symbol->ChildCount() - 1; i >= 0; --i)
                stack.push_back({symbol->Child(i), depth + 1});
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<std::string> MarkedTriadLines(const TTriadList& list) {
    rtl::TStringList printed;
    list.PrintTriads(printed);
    std::vector<std::string> lines = printed.ToVector();
    for (int i = 0; i < printed.Count(); ++i)
        if (list.Triad(i).IsJumpTarget) lines[i] += " *";
    return lines;
}

void TStageDump::Flush() {
    const std::string utf8 = rtl::Cp1251ToUtf8(Out);
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
    std::fflush(stdout);
    Out.clear();
}
