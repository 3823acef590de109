/*
 * Renders the stages of a compilation as lines of text and prints them under "==" headings.
 * DumpStages loads the source and passes an observer to Compile, which hands over lexemes, tree
 * and triad lists as they are made; the output program is added after Compile returns. Text
 * gathers in the dump as Windows-1251 and becomes UTF-8 when flushed.
 */
#include "StageText.h"

#include <utility>

#include <cstdio>

#include "Cp1251.h"
#include "Messages.h"
#include "SysUtils.h"

// Gives one tab-separated row for each of the first count lexemes. The row number starts at 1,
// while line, position and offset appear as stored. A count beyond the list makes GetLexem throw.
std::vector<std::string> LexemeLines(const TLexList& list, int count) {
    std::vector<std::string> lines;
    lines.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const TLexem& lexem = list.GetLexem(i);
        lines.push_back(rtl::Format("%d\t%s\t%s\t%d\t%d\t%d",
                                   {i + 1, LexKindName(lexem.Kind()), LexemText(lexem), lexem.Line(),
                                    lexem.Pos(), lexem.Offset()}));
    }
    return lines;
}

std::vector<std::string> TreeLines(const TSymbol& root) {
    std::vector<std::string> lines;
    // An explicit stack replaces recursion, so a very deep tree cannot exhaust the call stack.
    std::vector<std::pair<const TSymbol*, int>> stack{{&root, 0}};
    while (!stack.empty()) {
        auto [symbol, depth] = stack.back();
        stack.pop_back();
        std::string line(2 * depth, ' ');
        line += SymbolText(*symbol);
        if (symbol->SymbKind() == skNonterminal) {
            line += rtl::Format(" [rule %d]", {symbol->Rule()});
            // Children are pushed from last to first so that the leftmost is popped next, which
            // prints the tree in preorder.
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
    // Relies on PrintTriads giving one entry per triad in list order, since line i is marked from
    // triad i.
    for (int i = 0; i < printed.Count(); ++i)
        if (list.Triad(i).IsJumpTarget) lines[i] += " *";
    return lines;
}

void TStageDump::Flush() {
    const std::string utf8 = rtl::Cp1251ToUtf8(Out);
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
    std::fflush(stdout);
    // Emptied so that a later flush does not print the same text again.
    Out.clear();
}

std::vector<std::string> ProgramLines(const rtl::TStringList& entries) {
    std::vector<std::string> lines;
    for (std::string_view entry : entries) {
        size_t start = 0, end;
        while ((end = entry.find("\r\n", start)) != std::string_view::npos) {
            lines.emplace_back(entry.substr(start, end - start));
            start = end + 2;
        }
        // What follows the last line break is added even when empty: "a\r\nb" gives two lines,
        // "a\r\n" gives "a" and an empty line, and an empty entry gives one empty line.
        lines.emplace_back(entry.substr(start));
    }
    return lines;
}

namespace {

// Prints each stage as soon as it exists.
class TDumpObserver : public TCompileObserver {
public:
    TDumpObserver(TStageDump& dump, bool endMarkerRow) : Dump(dump), EndMarkerRow(endMarkerRow) {}
    void Lexemes(const TCompilation& c) override {
        Dump.Section("== lexemes", LexemeLines(c.Lexemes, EndMarkerRow ? c.Lexemes.Count() : c.SourceLexemes));
    }
    void Tree(const TCompilation& c) override { Dump.Section("== tree", TreeLines(*c.Root)); }
    void Triads(TStage stage, const TTriadList& triads) override {
        // Any stage other than Triads and Fold is headed "== same".
        Dump.Section(stage == TStage::Triads ? "== triads" : stage == TStage::Fold ? "== fold" : "== same",
                     MarkedTriadLines(triads));
    }

private:
    TStageDump& Dump;
    const bool EndMarkerRow;
};

}  // namespace

int DumpStages(const std::string& fileName, const TCompileOptions& options, bool endMarkerRow) {
    TStageDump dump;
    rtl::TStringList source;
    try {
        source.LoadFromFile(fileName);
    } catch (const std::exception&) {
        return dump.Fail(msg::FileReadError(), rtl::ExitFileError);
    }
    TDumpObserver see(dump, endMarkerRow);
    const std::unique_ptr<TCompilation> c = Compile(source, options, &see);
    if (!c->Succeeded()) return dump.Fail(c->Error.Message, rtl::ExitCompileError);
    // A compilation told to stop at an earlier stage still succeeds but has no program to show.
    if (c->Reached == TStage::Program) dump.Section("== asm", ProgramLines(c->Program));
    dump.Flush();
    return rtl::ExitDone;
}
