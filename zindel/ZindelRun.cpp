// zindel-run [--steps N] SOURCE [NAME=VALUE ...]: compiles a language B
// program and runs every stage with the variables' start values (0 where
// none is given): the syntax tree, the triads as generated, after folding
// and after the removal of repeated operations. Prints
// STAGE<TAB>NAME<TAB>VALUE for each stage and variable (VALUE "limit" for a
// stage that did not finish in N steps), then "agree" or "disagree". Exit
// status: 0 every finished stage agrees with the tree, 1 a compile error,
// 2 the file cannot be read, 4 stages disagree.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "Compile.h"
#include "Cp1251.h"
#include "ExitStatus.h"
#include "names/FncTree.h"
#include "show/StageText.h"
#include "Texts.h"
#include "show/StageRuns.h"

namespace {

constexpr int kExitDisagree = 4;


void Print(const std::string& utf8) { std::fwrite(utf8.data(), 1, utf8.size(), stdout); }

}  // namespace

int main(int argc, char** argv) {
    if (rtl::AnswerHelpOrVersion(argc, argv, "zindel-run", ConsoleText(TText::ZindelRunUsage) + "\n")) return rtl::ExitDone;
    long steps = kDefaultRunSteps;
    int i = 1;
    if (i + 1 < argc && std::string(argv[i]) == "--steps") {
        steps = std::atol(argv[i + 1]);
        i += 2;
    }
    if (i >= argc || steps <= 0) {
        std::fputs((ConsoleText(TText::ZindelRunUsage) + "\n").c_str(), stderr);
        return rtl::ExitFileError;
    }
    const std::string fileName = argv[i++];
    TStartValues start;
    for (; i < argc; ++i) {
        const std::string given = argv[i];
        const size_t equals = given.find('=');
        try {
            if (equals == std::string::npos || equals == 0) throw std::invalid_argument(given);
            start[given.substr(0, equals)] = static_cast<int32_t>(std::stoll(given.substr(equals + 1)));
        } catch (const std::exception&) {
            std::fprintf(stderr, "zindel-run: not NAME=VALUE: %s\n", argv[i]);
            return rtl::ExitFileError;
        }
    }

    InitIdentTable();
    int status = rtl::ExitDone;
    const std::unique_ptr<TCompilation> c = CompileForRun(fileName, {}, status);
    if (!c) {
        FreeIdentTable();
        return status;
    }
    const std::vector<TStageRun> runs = RunStages(*c, start, steps);
    bool agree = true;
    for (const TStageRun& r : runs) {
        for (const auto& [name, value] : r.Run.Vars)
            Print(std::string(r.Stage) + "\t" + rtl::Cp1251ToUtf8(name) + "\t" +
                  (r.Run.Finished ? std::to_string(value) : "limit") + "\n");
        if (!FirstDifference(r, runs[0]).empty()) agree = false;
    }
    Print(agree ? "agree\n" : "disagree\n");
    FreeIdentTable();
    return agree ? rtl::ExitDone : kExitDisagree;
}
