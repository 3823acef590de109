// tarvek-dump [--json | --trace] [--keep-const] [--keep-same] [--no-opt-asm] SOURCE: prints
// the stages of one compilation of language A as UTF-8 text, one section
// after another, for scripts, tests and teaching handouts. Exit status:
// 0 done, 1 compile error, 2 file error.
#include <cstdio>
#include <string>

#include "CommandLine.h"
#include "Compile.h"
#include "ExitStatus.h"
#include "names/FncTree.h"
#include "LargePages.h"
#include "show/StageText.h"

constexpr std::string_view kUsage =
    "usage: tarvek-dump [--json | --trace] [--keep-const] [--keep-same] [--no-opt-asm] SOURCE\n"
    "       tarvek-dump --help | -h | --version\n"
    "\n"
    "Prints every stage of one compilation of the language A program SOURCE\n"
    "as UTF-8 text: == lexemes, == tree, == triads, == fold, == same, == asm;\n"
    "or == error and the message where the compilation stops (the message\n"
    "also goes to standard error as FILE:LINE:COLUMN: ошибка: MESSAGE).\n"
    "\n"
    "  --json        one JSON object instead, with the links between the\n"
    "                stages (lexemes, tree, triads, fold, same, asm, error)\n"
    "  --trace       first the steps of the scanner (== scan trace) and of\n"
    "                the parser (== parse trace), see docs/traces.md\n"
    "  --keep-const  keep the folded triads C in the list\n"
    "  --keep-same   keep the triads same of repeated operations\n"
    "  --no-opt-asm  no short commands for 0, 1 and -1\n"
    "\n"
    "Exit status: 0 done, 1 an error in the source, 2 a file that cannot be read.\n";

int main(int argc, char** argv) {
    if (rtl::AnswerHelpOrVersion(argc, argv, "tarvek-dump", kUsage)) return rtl::ExitDone;
    TCompileOptions options;
    TDumpFormat format = TDumpFormat::Text;
    bool trace = false;
    const char* source = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--json") {
            format = TDumpFormat::Json;
        } else if (arg == "--trace") {
            trace = true;
        } else if (arg == "--keep-const") {
            options.DeleteConstTriads = false;
        } else if (arg == "--keep-same") {
            options.DeleteSameTriads = false;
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
        std::fprintf(stderr, "usage: tarvek-dump [--json | --trace] [--keep-const] [--keep-same] [--no-opt-asm] SOURCE\n");
        return rtl::ExitFileError;
    }
    rtl::MayRestartWithLargePages(argv, source);
    InitIdentTable();
    const int code = DumpStages(source, options, true, format, trace);
    FreeIdentTable();
    return code;
}
