// The texts the programs show, in the two interface languages, from the
// catalogue (core/texts/catalogue.txt, made into TextTable.h at build time).
// Russian is the programs' own language: a compiler message's Russian text
// is the message byte for byte, and the files the compiler writes (the
// output program, the error log) are always Russian.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "TextTable.h"

enum class TLanguage : uint8_t { Russian, English };

// The text in the language, Windows-1251 (converted once, on first use).
const std::string& Tx(TText key, TLanguage language = TLanguage::Russian);

// The language of the interface: what the windows and the page show, not
// the files the compiler writes. Russian until a face chooses another;
// read from any thread.
TLanguage InterfaceLanguage();
void SetInterfaceLanguage(TLanguage language);
// A text of the interface, in its language.
inline const std::string& UiText(TText key) { return Tx(key, InterfaceLanguage()); }

// A text the catalogue holds in either language, in the language asked
// for (Windows-1251 both); any other text as it is.
const std::string& TranslatedText(const std::string& text, TLanguage language);

// The text in the language the environment asks for, UTF-8, for a
// terminal.
std::string ConsoleText(TText key);

// The language the environment asks for: the first of LANGUAGE, LC_ALL,
// LC_MESSAGES and LANG that is set and not empty decides; English when it
// starts with "en", Russian otherwise.
TLanguage LanguageFromEnvironment();
// The same for given values of those four, in that order.
TLanguage LanguageOf(const char* const values[4]);

// A language's code ("ru", "en"), as settings and addresses keep it, and
// the language of a code (none for another).
const char* LanguageCode(TLanguage language);
std::optional<TLanguage> LanguageOfCode(std::string_view code);
// A language's name in that language, UTF-8: a list of languages reads the
// same whichever is chosen, so that a reader of either finds theirs.
const char* LanguageName(TLanguage language);
