// tarvek-dump [--json | --trace | --select VIEW:ROW...] [--fault NAME] [--keep-const] [--keep-same] [--no-opt-asm] SOURCE: prints
// the stages of one compilation of language A as UTF-8 text, one section
// after another, for scripts, tests and teaching handouts; with
// --timeline SOURCE [INPVAR], every step of the compilation (and of each
// stage's run for the input) in order. Exit status: 0 done, 1 compile
// error, 2 file error.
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


// Turns the command line into one compile request and hands it to a single printer, whose result
// becomes the exit status. The loop only collects choices and stops at the first argument it
// cannot place. Combinations are judged after it, so options may come in any order, though an
// input value must follow the source. The identifier table is set up around the timeline, stage
// and selection printers, while a lone picture request returns before that.
int main(int argc, char** argv) {
    if (rtl::AnswerHelpOrVersion(argc, argv, "tarvek-dump", ConsoleText(TText::TarvekDumpUsage) + "\n")) return rtl::ExitDone;
    TCompileOptions options;
    TDumpFormat format = TDumpFormat::Text;
    bool trace = false, timeline = false;
    std::string dot;
    const char* source = nullptr;
    std::optional<TStartValues> start;
    std::vector<TClick> clicks;
    bool every = false, bad = false;
    for (int i = 1; i < argc && !bad; ++i) {
        const std::string arg = argv[i];
        // Without a following argument this test fails, and the option falls through to the later
        // branches.
        if (arg == "--select" && i + 1 < argc) {
            const std::string click = argv[++i];
            if (click == "all") every = true;
            else if (const std::optional<TClick> c = ParseClick(click)) clicks.push_back(*c);
            else bad = true;
        } else if (arg == "--json") {
            format = TDumpFormat::Json;
        } else if (arg == "--trace") {
            trace = true;
        } else if (arg == "--timeline") {
            timeline = true;
        } else if (arg == "--dot" && i + 1 < argc && IsDotPicture(argv[i + 1])) {
            dot = argv[++i];
        } else if (std::optional<int> exit; FaultOption(argc, argv, i, true, options, exit)) {
            // A value in exit ends the program here with that status; otherwise the loop carries
            // on with the options as they now stand.
            if (exit) return *exit;
        } else if (arg == "--keep-const") {
            options.DeleteConstTriads = false;
        } else if (arg == "--keep-same") {
            options.DeleteSameTriads = false;
        } else if (arg == "--no-opt-asm") {
            options.OptimizeAsm = false;
        } else if (!source && !arg.starts_with("--")) {
            source = argv[i];
        } else if (source && !start && EnteredValue(arg)) {
            // With "--timeline prog 5", prog becomes the source and 5 the InpVar; a second number
            // is refused because start is already set.
            start = TStartValues{{"InpVar", *EnteredValue(arg)}};
        } else {
            bad = true;
        }
    }
    // The source is left out of this test because "--dot automaton" takes none.
    const bool alone = !bad && !trace && !timeline && !every && clicks.empty() && format == TDumpFormat::Text && !start;
    if (const std::optional<int> status = DumpDotAlone(dot, alone, source, options)) return *status;
    // A picture name still set here was combined with something else, so it is refused. JSON may
    // go with a timeline but not with selections.
    if (!source || bad || !dot.empty() || ((!clicks.empty() || every) && (trace || format != TDumpFormat::Text)) ||
        (timeline && (trace || every || !clicks.empty())) || (start && !timeline)) {
        std::fprintf(stderr, "usage: tarvek-dump [--json | --trace | --select VIEW:ROW...] [--fault NAME] [--keep-const] [--keep-same] [--no-opt-asm] SOURCE\n"
                             "       tarvek-dump --timeline [--json] [--fault NAME] [--keep-const] [--keep-same] [--no-opt-asm] SOURCE [INPVAR]\n"
                             "       tarvek-dump --dot tree|cfg:triads|cfg:fold|cfg:same [--fault NAME] [--keep-const] [--keep-same] SOURCE\n"
                             "       tarvek-dump --dot automaton\n");
        return rtl::ExitFileError;
    }
    // Done before the table exists, so a restart would have no set-up to repeat.
    rtl::MayRestartWithLargePages(argv, source);
    InitIdentTable();
    // The timeline is tested first; start stays null when no input was given, which keeps that
    // distinct from an entered 0.
    const int code = timeline                   ? DumpTimeline(source, options, start ? &*start : nullptr, format == TDumpFormat::Json)
                     : clicks.empty() && !every ? DumpStages(source, options, true, format, trace)
                                                : PrintSelections(source, options, true, true, clicks, every);
    FreeIdentTable();
    return code;
}
