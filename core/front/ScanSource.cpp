// The scan that leaves its error marker at the front of the list, as the
// window's lexeme table shows it, made from the language's scan.
#include "Language.h"
#include "front/LexList.h"

int ScanSource(const rtl::TStringList& lines, TLexList& list) {
    std::optional<TLexem> marker;
    const int line = ScanSource(lines, list, marker);
    if (marker) list.InsertFirst(*marker);
    return line;
}
