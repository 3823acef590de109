// zindel-dump [--json | --trace | --select VIEW:ROW...] [--keep-const] [--keep-same] SOURCE: prints the stages of one
// compilation of language B as UTF-8 text, in the format of tarvek-dump:
// the lexemes (as Zindel's grid shows them, without the end marker), the
// tree, the triads, and the triads after folding and after the removal of
// repeated operations. Exit status: 0 done, 1 compile error, 2 file error.
#include <cstdio>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "Compile.h"
#include "ExitStatus.h"
#include "names/FncTree.h"
#include "LargePages.h"
#include "show/StageSelection.h"
#include "show/StageText.h"
#include "Texts.h"


int main(int argc, char** argv) {
    if (rtl::AnswerHelpOrVersion(argc, argv, "zindel-dump", ConsoleText(TText::ZindelDumpUsage) + "\n")) return rtl::ExitDone;
    TCompileOptions options;
    TDumpFormat format = TDumpFormat::Text;
    bool trace = false;
    const char* source = nullptr;
    bool bad = false;
    std::vector<TClick> clicks;
    bool every = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--select" && i + 1 < argc) {
            const std::string click = argv[++i];
            if (click == "all") every = true;
            else if (const std::optional<TClick> c = ParseClick(click); c && c->View != svAsm) clicks.push_back(*c);
            else bad = true;
        } else if (arg == "--json")
            format = TDumpFormat::Json;
        else if (arg == "--trace")
            trace = true;
        else if (arg == "--keep-const")
            options.DeleteConstTriads = false;
        else if (arg == "--keep-same")
            options.DeleteSameTriads = false;
        else if (!source && !arg.starts_with("--"))
            source = argv[i];
        else
            bad = true;
    }
    if (!source || bad || ((!clicks.empty() || every) && (trace || format != TDumpFormat::Text))) {
        std::fprintf(stderr, "usage: zindel-dump [--json | --trace | --select VIEW:ROW...] [--keep-const] [--keep-same] SOURCE\n");
        return rtl::ExitFileError;
    }
    rtl::MayRestartWithLargePages(argv, source);
    InitIdentTable();
    const int status = clicks.empty() && !every ? DumpStages(source, options, false, format, trace)
                                                : PrintSelections(source, options, false, false, clicks, every);
    FreeIdentTable();
    return status;
}
