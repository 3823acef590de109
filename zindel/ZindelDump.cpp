// zindel-dump [--keep-const] [--keep-same] SOURCE: prints the stages of one
// compilation of language B as UTF-8 text, in the format of tarvek-dump:
// the lexemes (as Zindel's grid shows them, without the end marker), the
// tree, the triads, and the triads after folding and after the removal of
// repeated operations. Exit status: 0 done, 1 compile error, 2 file error.
#include <cstdio>
#include <string>

#include "FncTree.h"
#include "LargePages.h"
#include "LexAuto.h"
#include "Messages.h"
#include "StageText.h"
#include "StringList.h"
#include "SyntSymb.h"
#include "SysUtils.h"
#include "TrdMake.h"
#include "TrdOpt.h"

namespace {

struct TOptions {
    bool KeepConst = false;
    bool KeepSame = false;
};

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
        if (int line = ScanSource(source, lexemes); line != 0)
            return dump.Fail(rtl::Format(msg::BadLexeme(), {LexemText(lexemes.GetLexem(0)), line}),
                             DumpCompileError);
    } catch (const rtl::EConvertError& e) {
        return dump.Fail(e.what(), DumpCompileError);
    }
    dump.Section("== lexemes", LexemeLines(lexemes));
    lexemes.Add(TLexem::CreateMarker(msg::EndMarker(), static_cast<int>(source.TextLength()),
                                     source.Count() - 1, 0));

    TSymbStack stack;
    TSymbol* root = ParseLexemes(lexemes, stack);
    if (root->SymbKind() == skTerminal) {
        const int line = root->Lexem()->Line + 1;
        delete root;
        return dump.Fail(rtl::Format(msg::SyntaxError(), {line}), DumpCompileError);
    }
    dump.Section("== tree", TreeLines(*root));

    TTriadList triads;
    if (const TLexem* at = BuildTriads(root, triads))
        return dump.Fail(rtl::Format(msg::SemanticError(), {at->Line + 1}), DumpCompileError);
    dump.Section("== triads", MarkedTriadLines(triads));
    FoldConstants(triads);
    if (!options.KeepConst) triads.DeleteTriadsOfKind(tdConst);
    dump.Section("== fold", MarkedTriadLines(triads));
    RemoveSameTriads(triads);
    if (!options.KeepSame) triads.DeleteTriadsOfKind(tdSame);
    dump.Section("== same", MarkedTriadLines(triads));
    dump.Flush();
    return DumpDone;
}

}  // namespace

int main(int argc, char** argv) {
    rtl::UseLargePages(argv);
    TOptions options;
    const char* source = nullptr;
    bool bad = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--keep-const")
            options.KeepConst = true;
        else if (arg == "--keep-same")
            options.KeepSame = true;
        else if (!source && !arg.starts_with("--"))
            source = argv[i];
        else
            bad = true;
    }
    if (!source || bad) {
        std::fprintf(stderr, "usage: zindel-dump [--keep-const] [--keep-same] SOURCE\n");
        return DumpFileError;
    }
    InitIdentTable();
    const int status = Run(source, options);
    FreeIdentTable();
    return status;
}
