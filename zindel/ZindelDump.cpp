// zindel-dump [--keep-const] [--keep-same] SOURCE: prints the stages of one
// compilation of language B as UTF-8 text, in the format of tarvek-dump:
// the lexemes (as Zindel's grid shows them, without the end marker), the
// tree, the triads, and the triads after folding and after the removal of
// repeated operations. Exit status: 0 done, 1 compile error, 2 file error.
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
    bool bad = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--keep-const")
            options.DeleteConstTriads = false;
        else if (arg == "--keep-same")
            options.DeleteSameTriads = false;
        else if (!source && !arg.starts_with("--"))
            source = argv[i];
        else
            bad = true;
    }
    if (!source || bad) {
        std::fprintf(stderr, "usage: zindel-dump [--keep-const] [--keep-same] SOURCE\n");
        return rtl::ExitFileError;
    }
    rtl::MayRestartWithLargePages(argv, source);
    InitIdentTable();
    const int status = DumpStages(source, options, false);
    FreeIdentTable();
    return status;
}
