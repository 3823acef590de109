/*
 * Holds the catalogue in memory as Windows-1251 and finds its texts by key or by the text itself.
 * The first lookup converts the whole catalogue, and later ones read the same tables. The
 * interface language is kept apart in an atomic: Tx does not consult it, its callers pass the
 * language they want.
 */
#include "Texts.h"

#include <array>
#include <atomic>
#include <cstdlib>
#include <unordered_map>

#include "Cp1251.h"

namespace {

// Every text in Windows-1251, both languages, and the entry of each text
// (of its Russian where the two languages share one); made once, on the
// first call, and read-only after.
struct TLoaded {
    std::array<std::array<std::string, 2>, TextCount> Texts;
    std::unordered_map<std::string, int> ByText;
    TLoaded() {
        for (int i = 0; i < TextCount; ++i) {
            Texts[i][0] = rtl::Utf8ToCp1251(TextRows[i].Russian);
            Texts[i][1] = rtl::Utf8ToCp1251(TextRows[i].English);
            ByText.emplace(Texts[i][0], i);
        }
        // A second loop, because emplace keeps an entry already there: a text that is the Russian
        // of row 5 and the English of row 2 finds row 5.
        for (int i = 0; i < TextCount; ++i) ByText.emplace(Texts[i][1], i);
    }
};

const TLoaded& Loaded() {
    // Initialisation of a local static is thread-safe, so threads may make the first call
    // together.
    static const TLoaded loaded;
    return loaded;
}

}  // namespace

const std::string& Tx(TText key, TLanguage language) {
    return Loaded().Texts[static_cast<size_t>(key)][language == TLanguage::English ? 1 : 0];
}

namespace {
// Relaxed order is enough: no other data is published along with the value.
std::atomic<TLanguage> Interface{TLanguage::Russian};
}  // namespace

TLanguage InterfaceLanguage() { return Interface.load(std::memory_order_relaxed); }

void SetInterfaceLanguage(TLanguage language) { Interface.store(language, std::memory_order_relaxed); }

// An unknown text comes back as the caller's own reference, so the argument must outlive the use
// of the result.
const std::string& TranslatedText(const std::string& text, TLanguage language) {
    const auto found = Loaded().ByText.find(text);
    if (found == Loaded().ByText.end()) return text;
    return Loaded().Texts[static_cast<size_t>(found->second)][language == TLanguage::English ? 1 : 0];
}

std::string ConsoleText(TText key) { return rtl::Cp1251ToUtf8(Tx(key, LanguageFromEnvironment())); }

TLanguage LanguageOf(const char* const values[4]) {
    for (int i = 0; i < 4; ++i) {
        // An unset variable counts as an empty one and is passed over. The first value with text
        // settles it, so "de_DE" before "en_US" gives Russian.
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

const char* LanguageCode(TLanguage language) { return language == TLanguage::English ? "en" : "ru"; }

// The match is exact, unlike the prefix test in LanguageOf: "en_US" gives none.
std::optional<TLanguage> LanguageOfCode(std::string_view code) {
    if (code == "ru") return TLanguage::Russian;
    if (code == "en") return TLanguage::English;
    return std::nullopt;
}

const char* LanguageName(TLanguage language) {
    return language == TLanguage::English ? "English" : "Русский";
}
