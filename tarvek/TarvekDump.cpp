// tarvek-dump [--keep-const] [--keep-same] [--no-opt-asm] SOURCE: prints the stages of one compilation of language A
// as UTF-8 text, one section after another, for scripts, tests and
// teaching handouts. Exit status: 0 done, 1 compile error, 2 file error.
#include <cstdio>
#include <string>
#include <vector>

#include "Cp1251.h"
#include "FncTree.h"
#include "LargePages.h"
#include "LexAuto.h"
#include "LexElem.h"
#include "Messages.h"
#include "OutputProgram.h"
#include "StageText.h"
#include "StringList.h"
#include "SyntSymb.h"
#include "TrdAsm.h"
#include "TrdMake.h"
#include "TrdOpt.h"
#include "Triads.h"
#include "SysUtils.h"

namespace {

enum TExitCode { ExitDone = 0, ExitCompileError = 1, ExitFileError = 2 };

class TDump {
public:
    void Line(const std::string& text) {
        Out += text;
        Out += '\n';
    }
    void Flush() {
        std::string utf8 = rtl::Cp1251ToUtf8(Out);
        std::fwrite(utf8.data(), 1, utf8.size(), stdout);
        Out.clear();
    }
    int Fail(const std::string& message, TExitCode code) {
        Line("== error");
        Line(message);
        Flush();
        return code;
    }

private:
    std::string Out;
};

void Section(TDump& dump, const char* title, const std::vector<std::string>& lines) {
    dump.Line(title);
    for (const std::string& line : lines) dump.Line(line);
}

struct TOptions {
    bool KeepConst = false;
    bool KeepSame = false;
    bool OptimizeAsm = true;
};

// An entry may hold two commands separated by CR LF: one line each.
std::vector<std::string> SplitEntries(const rtl::TStringList& entries) {
    std::vector<std::string> lines;
    for (const std::string& entry : entries.Lines) {
        size_t start = 0, end;
        while ((end = entry.find("\r\n", start)) != std::string::npos) {
            lines.push_back(entry.substr(start, end - start));
            start = end + 2;
        }
        lines.push_back(entry.substr(start));
    }
    return lines;
}

int Run(const std::string& fileName, const TOptions& options) {
    TDump dump;
    rtl::TStringList source;
    try {
        source.LoadFromFile(fileName);
    } catch (const std::exception&) {
        return dump.Fail(msg::FileReadError(), ExitFileError);
    }

    TLexList lexemes;
    try {
        int line = ScanSource(source, lexemes);
        if (line != 0) {
            const TLexem& marker = lexemes.GetLexem(0);
            return dump.Fail(rtl::Format(msg::BadLexeme(), {LexemText(marker), line}),
                             ExitCompileError);
        }
    } catch (const rtl::EConvertError& e) {
        return dump.Fail(e.what(), ExitCompileError);
    }
    lexemes.Add(TLexem::CreateMarker(msg::EndMarker(), static_cast<int>(source.TextLength()),
                                     source.Count() - 1, 0));
    Section(dump, "== lexemes", LexemeLines(lexemes));

    TSymbStack stack;
    TSymbol* root = ParseLexemes(lexemes, stack);
    if (root->SymbKind == skTerminal) {
        const TLexem& at = *root->Lexem;
        delete root;
        return dump.Fail(rtl::Format(msg::SyntaxError(), {at.Line + 1, at.Pos}), ExitCompileError);
    }
    Section(dump, "== tree", TreeLines(*root));

    TTriadList triads;
    if (const TLexem* at = BuildTriads(root, triads))
        return dump.Fail(rtl::Format(msg::SemanticError(), {at->Line + 1, at->Pos}),
                         ExitCompileError);
    Section(dump, "== triads", MarkedTriadLines(triads));

    FoldConstants(triads);
    if (!options.KeepConst) triads.DeleteTriadsOfKind(tdConst);
    Section(dump, "== fold", MarkedTriadLines(triads));
    RemoveSameTriads(triads);
    if (!options.KeepSame) triads.DeleteTriadsOfKind(tdSame);
    Section(dump, "== same", MarkedTriadLines(triads));

    const int temps = AllocateTemps(triads);
    Section(dump, "== asm", SplitEntries(OutputProgram(triads, temps, options.OptimizeAsm)));
    dump.Flush();
    return ExitDone;
}

}  // namespace

int main(int argc, char** argv) {
    rtl::UseLargePages(argv);
    TOptions options;
    const char* source = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--keep-const") {
            options.KeepConst = true;
        } else if (arg == "--keep-same") {
            options.KeepSame = true;
        } else if (arg == "--no-opt-asm") {
            options.OptimizeAsm = false;
        } else if (!source && !arg.starts_with("--")) {
            source = argv[i];
        } else {
            source = nullptr;
            break;
        }
    }
    if (!source) {
        std::fprintf(stderr, "usage: tarvek-dump [--keep-const] [--keep-same] [--no-opt-asm] SOURCE\n");
        return ExitFileError;
    }
    InitIdentTable();
    int code = Run(source, options);
    FreeIdentTable();
    return code;
}
