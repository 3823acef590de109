// Fuzz target: the whole Zindel pipeline from source bytes to the triads
// after both optimisations; the first byte chooses the deletions (bits 1
// and 2) and whether the parser follows the scanner on a second thread
// (bit 4); bit 8 has the trace page's lines made from a timeline's
// records compared with the tracers' (TraceLinesCheck.h). Every stage that
// finishes must leave every variable that both
// it and the tree meet as the tree does (FirstDifference), with all
// variables starting at 0 and again at -1, and be proved to for every
// start value.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Compile.h"
#include "names/FncTree.h"
#include "show/StageRuns.h"
#include "FuzzProve.h"
#include "TraceLinesCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    InitIdentTable();
    rtl::TStringList lines;
    lines.SetText({reinterpret_cast<const char*>(data) + 1, size - 1});
    TCompileOptions options;
    options.DeleteConstTriads = data[0] & 1;
    options.DeleteSameTriads = data[0] & 2;
    options.ParseAlongside = data[0] & 4;
    options.KeepTriadStages = true;
    const auto c = Compile(lines, options);
    if (c->Succeeded()) {
        MustProve(*c);
        TStartValues start;
        for (int round = 0; round < 2; ++round) {
            const std::vector<TStageRun> runs = RunStages(*c, start, 10000);
            for (const TStageRun& stage : runs) {
                const std::string differs = FirstDifference(stage, runs.front());
                if (!differs.empty()) {
                    std::fprintf(stderr, "%s differs after %s from the tree\n", differs.c_str(), stage.Stage);
                    std::abort();
                }
            }
            for (const auto& var : runs.front().Run.Vars) start[var.first] = -1;
        }
    }
    if (data[0] & 8) {
        const std::string differs = TraceLinesDiffer(lines.Text());
        if (!differs.empty()) {
            std::fprintf(stderr, "%s\n", differs.c_str());
            std::abort();
        }
    }
    FreeIdentTable();
    return 0;
}
