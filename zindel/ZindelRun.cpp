// zindel-run [--steps N] [--fault NAME] SOURCE [NAME=VALUE ...]: compiles a
// language B program and runs every stage with the variables' start values
// (0 where none is given): the syntax tree, the triads as generated, after
// folding and after the removal of repeated operations. Prints
// STAGE<TAB>NAME<TAB>VALUE for each stage and variable (VALUE "limit" for a
// stage that did not finish in N steps), then "agree" or "disagree". With a
// fault (--faults lists them) every stage must compute what the tree of a
// compilation without it computes, printed first as the stage "reference",
// and the first stage that does not is printed as parts<TAB>STAGE. Exit
// status: 0 every finished stage agrees with the tree, 1 a compile error,
// 2 the file cannot be read or an unknown option, 4 stages disagree.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "SysUtils.h"
#include "Compile.h"
#include "Cp1251.h"
#include "ExitStatus.h"
#include "LargePages.h"
#include "names/FncTree.h"
#include "prove/ProveTool.h"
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
    TCompileOptions options;
    bool prove = false;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--steps" && i + 1 < argc) {
            steps = std::atol(argv[++i]);
        } else if (arg == "--prove") {
            prove = true;
        } else if (std::optional<int> exit; FaultOption(argc, argv, i, false, options, exit)) {
            if (exit) return *exit;
        } else {
            break;
        }
    }
    if (i >= argc || steps <= 0) {
        std::fputs((ConsoleText(TText::ZindelRunUsage) + "\n").c_str(), stderr);
        return rtl::ExitFileError;
    }
    const std::string fileName = argv[i++];
    // A large program's run or proof, as a large batch compilation does.
    rtl::MayRestartWithLargePages(argv, fileName.c_str());
    if (prove) {
        if (i < argc) {
            std::fputs((ConsoleText(TText::ZindelRunUsage) + "\n").c_str(), stderr);
            return rtl::ExitFileError;
        }
        InitIdentTable();
        const int status = PrintProof(fileName, options);
        FreeIdentTable();
        return status;
    }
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
    const std::unique_ptr<TCompilation> c = CompileForRun(fileName, options, status);
    if (!c) {
        FreeIdentTable();
        return status;
    }
    // With a fault, what a compilation without it computes is the reference.
    std::vector<TStageRun> reference;
    if (options.Fault != TFault::None) {
        TCompileOptions without = options;
        without.Fault = TFault::None;
        const std::unique_ptr<TCompilation> faultless = CompileForRun(fileName, without, status);
        if (!faultless) {
            FreeIdentTable();
            return status;
        }
        reference = RunStages(*faultless, start, steps);
        reference.resize(1);
        reference[0].Stage = "reference";
    }
    const std::vector<TStageRun> runs = RunStages(*c, start, steps);
    const TStageRun& tree = reference.empty() ? runs[0] : reference[0];
    bool agree = true;
    std::string parts;
    for (const std::vector<TStageRun>* list : {static_cast<const std::vector<TStageRun>*>(&reference), &runs})
        for (const TStageRun& r : *list) {
            for (const auto& [name, value] : r.Run.Vars)
                Print(std::string(r.Stage) + "\t" + rtl::Cp1251ToUtf8(name) + "\t" +
                      (r.Run.Finished ? std::to_string(value) : "limit") + "\n");
            if (&r != &tree && !FirstDifference(r, tree).empty()) {
                agree = false;
                if (parts.empty()) parts = "parts\t" + std::string(r.Stage) + "\n";
            }
        }
    if (!reference.empty()) Print(parts);
    Print(agree ? "agree\n" : "disagree\n");
    FreeIdentTable();
    return agree ? rtl::ExitDone : kExitDisagree;
}
