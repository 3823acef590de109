// zindel-dump [--json | --trace | --select VIEW:ROW...] [--fault NAME] [--keep-const] [--keep-same] SOURCE: prints the stages of one
// compilation of language B as UTF-8 text, in the format of tarvek-dump:
// the lexemes (as Zindel's grid shows them, without the end marker), the
// tree, the triads, and the triads after folding and after the removal of
// repeated operations; with --timeline SOURCE [NAME=VALUE...], every step
// of the compilation (and of each stage's run from those start values) in
// order. Exit status: 0 done, 1 compile error, 2 file error.
#include <cstdio>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "Compile.h"
#include "ExitStatus.h"
#include "common/EnteredValue.h"
#include "names/FncTree.h"
#include "LargePages.h"
#include "show/StageSelection.h"
#include "show/StageText.h"
#include "show/Timeline.h"
#include "Texts.h"


int main(int argc, char** argv) {
    if (rtl::AnswerHelpOrVersion(argc, argv, "zindel-dump", ConsoleText(TText::ZindelDumpUsage) + "\n")) return rtl::ExitDone;
    TCompileOptions options;
    TDumpFormat format = TDumpFormat::Text;
    bool trace = false, timeline = false;
    std::string dot;
    const char* source = nullptr;
    std::optional<TStartValues> start;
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
        else if (arg == "--timeline")
            timeline = true;
        else if (arg == "--dot" && i + 1 < argc && IsDotPicture(argv[i + 1]))
            dot = argv[++i];
        else if (std::optional<int> exit; FaultOption(argc, argv, i, false, options, exit)) {
            if (exit) return *exit;
        } else if (arg == "--keep-const")
            options.DeleteConstTriads = false;
        else if (arg == "--keep-same")
            options.DeleteSameTriads = false;
        else if (!source && !arg.starts_with("--"))
            source = argv[i];
        else if (const size_t equals = arg.find('=');
                 source && equals != std::string::npos && equals > 0 && EnteredValue(arg.substr(equals + 1))) {
            if (!start) start.emplace();
            (*start)[arg.substr(0, equals)] = *EnteredValue(arg.substr(equals + 1));
        } else
            bad = true;
    }
    const bool alone = !bad && !trace && !timeline && !every && clicks.empty() && format == TDumpFormat::Text && !start;
    if (const std::optional<int> status = DumpDotAlone(dot, alone, source, options)) return *status;
    if (!source || bad || !dot.empty() || ((!clicks.empty() || every) && (trace || format != TDumpFormat::Text)) ||
        (timeline && (trace || every || !clicks.empty())) || (start && !timeline)) {
        std::fprintf(stderr, "usage: zindel-dump [--json | --trace | --select VIEW:ROW...] [--fault NAME] [--keep-const] [--keep-same] SOURCE\n"
                             "       zindel-dump --timeline [--json] [--fault NAME] [--keep-const] [--keep-same] SOURCE [NAME=VALUE...]\n"
                             "       zindel-dump --dot tree|cfg:triads|cfg:fold|cfg:same [--fault NAME] [--keep-const] [--keep-same] SOURCE\n"
                             "       zindel-dump --dot automaton\n");
        return rtl::ExitFileError;
    }
    rtl::MayRestartWithLargePages(argv, source);
    InitIdentTable();
    const int status = timeline                   ? DumpTimeline(source, options, start ? &*start : nullptr, format == TDumpFormat::Json)
                       : clicks.empty() && !every ? DumpStages(source, options, false, format, trace)
                                                  : PrintSelections(source, options, false, false, clicks, every);
    FreeIdentTable();
    return status;
}
