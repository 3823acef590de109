// tarvek-dump [--keep-const] [--keep-same] [--no-opt-asm] SOURCE: prints
// the stages of one compilation of language A as UTF-8 text, one section
// after another, for scripts, tests and teaching handouts. Exit status:
// 0 done, 1 compile error, 2 file error.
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

struct TOptions {
    bool KeepConst = false;
    bool KeepSame = false;
    bool OptimizeAsm = true;
};

// An entry may hold two commands separated by CR LF: one line each.
std::vector<std::string> SplitEntries(const rtl::TStringList& entries) {
    std::vector<std::string> lines;
    for (std::string_view entry : entries) {
        size_t start = 0, end;
        while ((end = entry.find("\r\n", start)) != std::string_view::npos) {
            lines.emplace_back(entry.substr(start, end - start));
            start = end + 2;
        }
        lines.emplace_back(entry.substr(start));
    }
    return lines;
}

int Run(const std::string& fileName, const TOptions& options) {
    TStageDump dump;
    rtl::TStringList source;
    try {
        source.LoadFromFile(fileName);
    } catch (const std::exception&) {
        return dump.Fail(msg::FileReadError(), DumpFileError);
    }

    TLexList lexemes;
    try {
        int line = ScanSource(source, lexemes);
        if (line != 0) {
            const TLexem& marker = lexemes.GetLexem(0);
            return dump.Fail(rtl::Format(msg::BadLexeme(), {LexemText(marker), line}),
                             DumpCompileError);
        }
    } catch (const rtl::EConvertError& e) {
        return dump.Fail(e.what(), DumpCompileError);
    }
    lexemes.Add(TLexem::CreateMarker(msg::EndMarker(), static_cast<int>(source.TextLength()),
                                     source.Count() - 1, 0));
    dump.Section("== lexemes", LexemeLines(lexemes));

    TSymbStack stack;
    TSymbol* root = ParseLexemes(lexemes, stack);
    if (root->SymbKind() == skTerminal) {
        const TLexem& at = *root->Lexem();
        delete root;
        return dump.Fail(rtl::Format(msg::SyntaxError(), {at.Line + 1, at.Pos}), DumpCompileError);
    }
    dump.Section("== tree", TreeLines(*root));

    TTriadList triads;
    if (const TLexem* at = BuildTriads(root, triads))
        return dump.Fail(rtl::Format(msg::SemanticError(), {at->Line + 1, at->Pos}),
                         DumpCompileError);
    dump.Section("== triads", MarkedTriadLines(triads));

    FoldConstants(triads);
    if (!options.KeepConst) triads.DeleteTriadsOfKind(tdConst);
    dump.Section("== fold", MarkedTriadLines(triads));
    RemoveSameTriads(triads);
    if (!options.KeepSame) triads.DeleteTriadsOfKind(tdSame);
    dump.Section("== same", MarkedTriadLines(triads));

    const int temps = AllocateTemps(triads);
    dump.Section("== asm", SplitEntries(OutputProgram(triads, temps, options.OptimizeAsm)));
    dump.Flush();
    return DumpDone;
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
        return DumpFileError;
    }
    InitIdentTable();
    int code = Run(source, options);
    FreeIdentTable();
    return code;
}
