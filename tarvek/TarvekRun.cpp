// tarvek-run [-A1|-A0] [-C1|-C0] [-S1|-S0] [--steps N] [--fault NAME] SOURCE [INPVAR ...]:
// compiles a language A program and runs every stage, for each input (0
// when none is given): the syntax tree, the triads as generated, after
// folding, after the removal of repeated operations, and the output
// program's commands; each must compute what the tree computes. Prints STAGE<TAB>INPVAR<TAB>RESULT<TAB>STEPS for
// each, RESULT the value of CompileTest or "limit", then "agree" or
// "disagree". With a fault (--faults lists them) every stage must compute
// what the tree of a compilation without it computes, printed first as the
// stage "reference", and the first stage that does not is printed as
// parts<TAB>STAGE<TAB>INPVAR. Exit status: 0 every finished stage agrees
// for every input, 1 a compile error, 2 the file cannot be read or an
// unknown option, 4 stages disagree.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "Cp1251.h"
#include "Compile.h"
#include "ExitStatus.h"
#include "LargePages.h"
#include "names/FncTree.h"
#include "prove/ProveTool.h"
#include "show/StageRuns.h"
#include "show/StageText.h"
#include "Texts.h"
#include "SysUtils.h"

namespace {

constexpr int kExitDisagree = 4;


void Print(const std::string& utf8) { std::fwrite(utf8.data(), 1, utf8.size(), stdout); }

}  // namespace

int main(int argc, char** argv) {
    if (rtl::AnswerHelpOrVersion(argc, argv, "tarvek-run", ConsoleText(TText::TarvekRunUsage) + "\n")) return rtl::ExitDone;
    TCompileOptions options;
    long steps = kDefaultRunSteps;
    bool prove = false;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--steps" && i + 1 < argc) {
            steps = std::atol(argv[++i]);
        } else if (arg == "--prove") {
            prove = true;
        } else if (std::optional<int> exit; FaultOption(argc, argv, i, true, options, exit)) {
            if (exit) return *exit;
        } else if (arg.size() == 3 && arg[0] == '-' && (arg[1] == 'A' || arg[1] == 'C' || arg[1] == 'S')) {
            const bool on = arg[2] == '1';
            if (arg[1] == 'A') options.OptimizeAsm = on;
            if (arg[1] == 'C') options.FoldConstants = options.DeleteConstTriads = on;
            if (arg[1] == 'S') options.RemoveSame = options.DeleteSameTriads = on;
        } else {
            break;
        }
    }
    if (i >= argc || steps <= 0) {
        std::fputs((ConsoleText(TText::TarvekRunUsage) + "\n").c_str(), stderr);
        return rtl::ExitFileError;
    }
    const std::string fileName = argv[i++];
    // A large program's run or proof, as a large batch compilation does.
    rtl::MayRestartWithLargePages(argv, fileName.c_str());
    if (prove) {
        if (i < argc) {
            std::fputs((ConsoleText(TText::TarvekRunUsage) + "\n").c_str(), stderr);
            return rtl::ExitFileError;
        }
        InitIdentTable();
        const int status = PrintProof(fileName, options);
        FreeIdentTable();
        return status;
    }
    std::vector<int32_t> inputs;
    for (; i < argc; ++i) {
        try {
            inputs.push_back(static_cast<int32_t>(std::stoll(argv[i])));
        } catch (const std::exception&) {
            std::fprintf(stderr, "tarvek-run: not an integer: %s\n", argv[i]);
            return rtl::ExitFileError;
        }
    }
    if (inputs.empty()) inputs.push_back(0);

    InitIdentTable();
    int status = rtl::ExitDone;
    const std::unique_ptr<TCompilation> c = CompileForRun(fileName, options, status);
    if (!c) {
        FreeIdentTable();
        return status;
    }
    // With a fault, what a compilation without it computes is the reference.
    std::unique_ptr<TCompilation> faultless;
    if (options.Fault != TFault::None) {
        TCompileOptions without = options;
        without.Fault = TFault::None;
        faultless = CompileForRun(fileName, without, status);
        if (!faultless) {
            FreeIdentTable();
            return status;
        }
    }
    const auto print = [](const char* stage, int32_t input, const TRunResult& run) {
        const std::string result = run.Finished ? std::to_string(run.Result) : "limit";
        Print(std::string(stage) + "\t" + std::to_string(input) + "\t" + result + "\t" + std::to_string(run.Steps) + "\n");
    };
    bool agree = true;
    std::string parts;
    for (const int32_t input : inputs) {
        const std::vector<TStageRun> runs = RunStages(*c, {{"InpVar", input}}, steps, {&c->Program, 0});
        const TStageRun& asmRun = runs.back();
        if (!asmRun.Error.empty()) {
            std::fprintf(stderr, "tarvek-run: the commands cannot be run: %s\n", asmRun.Error.c_str());
            agree = false;
        }
        TRunResult reference = runs[0].Run;
        if (faultless) {
            reference = RunStages(*faultless, {{"InpVar", input}}, steps)[0].Run;
            print("reference", input, reference);
        }
        for (const TStageRun& r : runs) {
            print(r.Stage, input, r.Run);
            if (r.Run.Finished && reference.Finished && r.Run.Result != reference.Result) {
                agree = false;
                if (parts.empty()) parts = "parts\t" + std::string(r.Stage) + "\t" + std::to_string(input) + "\n";
            }
        }
    }
    if (faultless) Print(parts);
    Print(agree ? "agree\n" : "disagree\n");
    FreeIdentTable();
    return agree ? rtl::ExitDone : kExitDisagree;
}
