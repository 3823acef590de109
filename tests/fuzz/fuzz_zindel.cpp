// Fuzz target: the whole Zindel pipeline from source bytes to the triads
// after both optimisations; the first byte chooses the deletions.
#include <cstddef>
#include <cstdint>

#include "FncTree.h"
#include "LexAuto.h"
#include "StringList.h"
#include "SyntSymb.h"
#include "SysUtils.h"
#include "TrdMake.h"
#include "TrdOpt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    InitIdentTable();
    rtl::TStringList lines;
    lines.SetText({reinterpret_cast<const char*>(data) + 1, size - 1});
    TLexList list;
    TSymbStack stack;
    TTriadList triads;
    try {
        if (ScanSource(lines, list) == 0) {
            list.Add(TLexem::CreateMarker("end", 0, lines.Count() - 1, 0));
            TSymbol* root = ParseLexemes(list, stack);
            if (root->SymbKind() == skTerminal) {
                delete root;
            } else if (!BuildTriads(root, triads)) {
                FoldConstants(triads);
                if (data[0] & 1) triads.DeleteTriadsOfKind(tdConst);
                RemoveSameTriads(triads);
                if (data[0] & 2) triads.DeleteTriadsOfKind(tdSame);
            }
        }
    } catch (const rtl::EConvertError&) {
    }
    FreeIdentTable();
    return 0;
}
