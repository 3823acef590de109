// tarvek-dump SOURCE: prints the stages of one compilation of language A
// as UTF-8 text, one section after another, for scripts, tests and
// teaching handouts. Exit status: 0 done, 1 compile error, 2 file error.
#include <cstdio>
#include <string>
#include <vector>

#include "Cp1251.h"
#include "FncTree.h"
#include "LexAuto.h"
#include "LexElem.h"
#include "Messages.h"
#include "StageText.h"
#include "StringList.h"
#include "SyntSymb.h"
#include "TrdMake.h"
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

int Run(const std::string& fileName) {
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
    dump.Flush();
    return ExitDone;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tarvek-dump SOURCE\n");
        return ExitFileError;
    }
    InitIdentTable();
    int code = Run(argv[1]);
    FreeIdentTable();
    return code;
}
