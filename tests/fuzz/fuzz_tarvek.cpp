// Fuzz target: the whole Tarvek pipeline from source bytes to the output
// program. The first byte chooses the options as bits: 1 -A, 2 -C, 4 -S,
// and 8 has the parser follow the scanner on a second thread, as in
// Tarvek, instead of parsing after the scan.
#include <cstddef>
#include <cstdint>

#include "Compile.h"
#include "FncTree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    InitIdentTable();
    rtl::TStringList lines;
    lines.SetText({reinterpret_cast<const char*>(data) + 1, size - 1});
    TCompileOptions options;
    options.OptimizeAsm = data[0] & 1;
    options.FoldConstants = options.DeleteConstTriads = data[0] & 2;
    options.RemoveSame = options.DeleteSameTriads = data[0] & 4;
    options.ParseAlongside = data[0] & 8;
    Compile(lines, options);
    FreeIdentTable();
    return 0;
}
