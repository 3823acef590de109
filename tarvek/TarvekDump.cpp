// tarvek-dump [--keep-const] [--keep-same] [--no-opt-asm] SOURCE: prints
// the stages of one compilation of language A as UTF-8 text, one section
// after another, for scripts, tests and teaching handouts. Exit status:
// 0 done, 1 compile error, 2 file error.
#include <cstdio>
#include <string>

#include "Compile.h"
#include "ExitStatus.h"
#include "FncTree.h"
#include "LargePages.h"
#include "StageText.h"

int main(int argc, char** argv) {
    TCompileOptions options;
    const char* source = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--keep-const") {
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
        std::fprintf(stderr, "usage: tarvek-dump [--keep-const] [--keep-same] [--no-opt-asm] SOURCE\n");
        return rtl::ExitFileError;
    }
    rtl::MayRestartWithLargePages(argv, source);
    InitIdentTable();
    const int code = DumpStages(source, options, true);
    FreeIdentTable();
    return code;
}
