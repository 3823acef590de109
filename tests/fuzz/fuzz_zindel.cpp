// Fuzz target: the whole Zindel pipeline from source bytes to the triads
// after both optimisations; the first byte chooses the deletions (bits 1
// and 2) and whether the parser follows the scanner on a second thread
// (bit 4).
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
    options.DeleteConstTriads = data[0] & 1;
    options.DeleteSameTriads = data[0] & 2;
    options.ParseAlongside = data[0] & 4;
    Compile(lines, options);
    FreeIdentTable();
    return 0;
}
