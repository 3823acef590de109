// Fuzz target: the scanner of language B on any bytes.
#include <cstddef>
#include <cstdint>

#include "names/FncTree.h"
#include "LexAuto.h"
#include "SysUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InitIdentTable();
    rtl::TStringList lines;
    lines.SetText({reinterpret_cast<const char*>(data), size});
    TLexList list;
    try {
        ScanSource(lines, list);
    } catch (const rtl::EConvertError&) {
    }
    FreeIdentTable();
    return 0;
}
