#include "front/Lexem.h"

#include <deque>
#include <mutex>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>

#include "SysUtils.h"

static_assert(sizeof(TLexem) == 17);
static_assert(std::is_trivially_copyable_v<TLexem>);

namespace {

// Every marker text met, each kept once for the life of the process:
// markers carry a few fixed messages. The scanner and the parser make
// markers on two threads at once (see ScanParse.h), so every use takes the
// lock; a compilation makes only a few markers.
class TMarkerTexts {
public:
    int32_t IndexOf(std::string_view text) {
        std::lock_guard lock(Mutex);
        if (auto it = Index.find(text); it != Index.end()) return it->second;
        const auto index = static_cast<int32_t>(Texts.size());
        Index.emplace(Texts.emplace_back(text), index);
        return index;
    }
    const char* Text(int32_t index) const {
        std::lock_guard lock(Mutex);
        return Texts[static_cast<size_t>(index)].c_str();
    }

private:
    mutable std::mutex Mutex;
    std::deque<std::string> Texts;  // fixed addresses for the keys below
    std::unordered_map<std::string_view, int32_t> Index;
};

TMarkerTexts& MarkerTexts() {
    static TMarkerTexts texts;
    return texts;
}

}  // namespace

TLexem TLexem::CreateMarker(std::string_view text, int offset, int line, int pos) {
    TLexem lexem(lkMarker, offset, line, pos);
    lexem.FValue = MarkerTexts().IndexOf(text);
    return lexem;
}

const char* TLexem::MarkerText() const { return MarkerTexts().Text(FValue); }

const std::string& VarName(const TLexem& lexem) { return lexem.VarInfo()->Name; }

std::string LexemText(const TLexem& lexem) {
    switch (lexem.Kind()) {
    case lkIdent: return VarName(lexem);
    case lkNumber: return rtl::IntToStr(lexem.ConstValue());
    case lkMarker: return lexem.MarkerText();
    default: return LexKindText(lexem.Kind());
    }
}

std::string LexemText(const TLexem& lexem, TLanguage language) {
    return lexem.Kind() == lkMarker ? TranslatedText(lexem.MarkerText(), language) : LexemText(lexem);
}
