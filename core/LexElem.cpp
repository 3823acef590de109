/*
 * Turns the 32-bit value packed in a lexeme back into text. Markers hold an index into a
 * process-wide store of texts, identifiers lead to their table node, numbers are formatted, and
 * the remaining kinds take the fixed text of their kind.
 */
#include "LexElem.h"

#include <deque>
#include <string>
#include <type_traits>
#include <unordered_map>

#include "SysUtils.h"

static_assert(sizeof(TLexem) == 17);
static_assert(std::is_trivially_copyable_v<TLexem>);

namespace {

// Every marker text met, each kept once for the life of the process:
// markers carry a few fixed messages.
class TMarkerTexts {
public:
    int32_t IndexOf(std::string_view text) {
        if (auto it = Index.find(text); it != Index.end()) return it->second;
        const auto index = static_cast<int32_t>(Texts.size());
        // The key must view the stored string, not the argument, whose characters may be gone
        // after the call. The index was read before the append, so the first text gets 0.
        Index.emplace(Texts.emplace_back(text), index);
        return index;
    }
    const char* Text(int32_t index) const { return Texts[static_cast<size_t>(index)].c_str(); }

private:
    std::deque<std::string> Texts;  // fixed addresses for the keys below
    std::unordered_map<std::string_view, int32_t> Index;
};

TMarkerTexts& MarkerTexts() {
    static TMarkerTexts texts;
    return texts;
}

}  // namespace

TLexem TLexem::CreateMarker(std::string_view text, int Offset, int Line, int Pos) {
    TLexem lexem(lkMarker, Offset, Line, Pos);
    lexem.MarkerIndex = MarkerTexts().IndexOf(text);
    return lexem;
}

const char* TLexem::MarkerText() const { return MarkerTexts().Text(MarkerIndex); }

// Only for lkIdent: in other kinds the same four bytes hold a number or a marker index.
const std::string& VarName(const TLexem& lexem) { return lexem.VarInfo()->Name; }

std::string LexemText(const TLexem& lexem) {
    switch (lexem.Kind) {
    case lkIdent: return VarName(lexem);
    case lkNumber: return rtl::IntToStr(lexem.ConstValue);
    case lkMarker: return lexem.MarkerText();
    default: return LexKindText(lexem.Kind);
    }
}
