#include "Texts.h"

#include <array>
#include <atomic>
#include <cstdlib>
#include <unordered_map>

#include "Cp1251.h"

namespace {

// Every text in Windows-1251, both languages, and the English of each
// Russian text; made once, on the first call, and read-only after.
struct TLoaded {
    std::array<std::array<std::string, 2>, TextCount> Texts;
    std::unordered_map<std::string, int> ByRussian;
    TLoaded() {
        for (int i = 0; i < TextCount; ++i) {
            Texts[i][0] = rtl::Utf8ToCp1251(TextRows[i].Russian);
            Texts[i][1] = rtl::Utf8ToCp1251(TextRows[i].English);
            ByRussian.emplace(Texts[i][0], i);
        }
    }
};

const TLoaded& Loaded() {
    static const TLoaded loaded;
    return loaded;
}

}  // namespace

const std::string& Tx(TText key, TLanguage language) {
    return Loaded().Texts[static_cast<size_t>(key)][language == TLanguage::English ? 1 : 0];
}

namespace {
std::atomic<TLanguage> Interface{TLanguage::Russian};
}  // namespace

TLanguage InterfaceLanguage() { return Interface.load(std::memory_order_relaxed); }

void SetInterfaceLanguage(TLanguage language) { Interface.store(language, std::memory_order_relaxed); }

const std::string& TranslatedText(const std::string& russian, TLanguage language) {
    if (language == TLanguage::Russian) return russian;
    const auto found = Loaded().ByRussian.find(russian);
    return found == Loaded().ByRussian.end() ? russian : Loaded().Texts[static_cast<size_t>(found->second)][1];
}

std::string ConsoleText(TText key) { return rtl::Cp1251ToUtf8(Tx(key, LanguageFromEnvironment())); }

TLanguage LanguageOf(const char* const values[4]) {
    for (int i = 0; i < 4; ++i) {
        const std::string_view value = values[i] ? values[i] : "";
        if (!value.empty()) return value.starts_with("en") ? TLanguage::English : TLanguage::Russian;
    }
    return TLanguage::Russian;
}

TLanguage LanguageFromEnvironment() {
    const char* const values[4] = {std::getenv("LANGUAGE"), std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                                   std::getenv("LANG")};
    return LanguageOf(values);
}
