// Fuzz target: the whole Zindel pipeline from source bytes to the triads
// after both optimisations; the first byte chooses the deletions (bits 1
// and 2) and whether the parser follows the scanner on a second thread
// (bit 4). Every stage that finishes must leave every variable it touches
// as the syntax tree does, with all variables starting at 0 and again at
// -1.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "Compile.h"
#include "FncTree.h"
#include "TreeRun.h"
#include "TriadRun.h"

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
        TStartValues start;
        for (int round = 0; round < 2; ++round) {
            const TRunResult tree = RunTree(*c->Root, start, 10000);
            for (const TTriadList* list : {&c->Built, &c->Folded, &c->Triads}) {
                const TRunResult stage = RunTriadList(*list, start, 10000);
                if (!tree.Finished || !stage.Finished) continue;
                // A variable that a stage never touches (a bare operand as
                // the statement) keeps its start value there.
                const std::map<std::string, int32_t> left(stage.Vars.begin(), stage.Vars.end());
                for (const auto& [name, value] : tree.Vars) {
                    const auto it = left.find(name);
                    if (it != left.end() && it->second != value) {
                        std::fprintf(stderr, "%s is %d after a stage, %d after the tree\n", name.c_str(), it->second, value);
                        std::abort();
                    }
                }
            }
            for (const auto& [name, value] : tree.Vars) start[name] = -1;
        }
    }
    FreeIdentTable();
    return 0;
}
