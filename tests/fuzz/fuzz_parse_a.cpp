// Fuzz target: scanner and parser of language A on any bytes, the parse
// after the scan.
#include <cstddef>
#include <cstdint>

#include "Compile.h"
#include "names/FncTree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InitIdentTable();
    rtl::TStringList lines;
    lines.SetText({reinterpret_cast<const char*>(data), size});
    TCompileOptions options;
    options.StopAfter = TStage::Tree;
    options.ParseAlongside = false;
    Compile(lines, options);
    FreeIdentTable();
    return 0;
}
