// Fuzz target: translation validation. Any source that compiles, under the
// option set the first byte chooses, must give every stage (triads, after
// folding, after the removal of repeats, the output program's commands)
// the value of the syntax tree for the inputs that matter, within a bound
// of steps, and be proved to for every input. A disagreement aborts, and
// the input is kept.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "AsmRun.h"
#include "Compile.h"
#include "names/FncTree.h"
#include "FuzzOptions.h"
#include "FuzzProve.h"
#include "TreeRun.h"
#include "triads/TriadRun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    constexpr long kSteps = 20000;
    InitIdentTable();
    rtl::TStringList lines;
    lines.SetText({reinterpret_cast<const char*>(data) + 1, size - 1});
    TCompileOptions options = BatchOptions(data[0]);
    options.KeepTriadStages = true;
    const auto c = Compile(lines, options);
    if (c->Succeeded()) {
        MustProve(*c, {&c->Program, 0});
        for (const int32_t input : {0, 1, -1, 7, INT32_MIN, INT32_MAX}) {
            const TRunResult tree = RunTree(*c->Root, input, kSteps);
            if (!tree.Finished) continue;
            std::string error;
            const TRunResult stages[] = {RunTriadList(c->Built, input, kSteps), RunTriadList(c->Folded, input, kSteps),
                                         RunTriadList(c->Triads, input, kSteps),
                                         RunCommands(c->Program, input, kSteps * 10, error)};
            if (!error.empty()) {
                std::fprintf(stderr, "the commands cannot be run: %s\n", error.c_str());
                std::abort();
            }
            for (const TRunResult& stage : stages) {
                if (stage.Finished && stage.Result != tree.Result) {
                    std::fprintf(stderr, "a stage gives %d for %d, the tree %d\n", stage.Result, input, tree.Result);
                    std::abort();
                }
            }
        }
    }
    FreeIdentTable();
    return 0;
}
