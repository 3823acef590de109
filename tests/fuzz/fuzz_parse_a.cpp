// Fuzz target: scanner and parser of language A on any bytes.
#include <cstddef>
#include <cstdint>

#include "FncTree.h"
#include "LexAuto.h"
#include "SyntSymb.h"
#include "SysUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InitIdentTable();
    rtl::TStringList lines;
    lines.SetText({reinterpret_cast<const char*>(data), size});
    TLexList list;
    TSymbStack stack;
    try {
        if (ScanSource(lines, list) == 0) {
            list.Add(TLexem::CreateMarker("end", 0, lines.Count() - 1, 0));
            TSymbol* root = ParseLexemes(list, stack);
            if (root->SymbKind() == skTerminal) delete root;
        }
    } catch (const rtl::EConvertError&) {
    }
    FreeIdentTable();
    return 0;
}
