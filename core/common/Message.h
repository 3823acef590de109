// A message of the compiler: a function that gives its Windows-1251 text,
// the Russian of its key in the catalogue of texts (what the files and the
// log hold), and one that gives it in a language (what a face shows).
#pragma once

#include <string>

#include "Texts.h"

#define TARVEK_MESSAGE(name, key) \
    const std::string& name() { return Tx(TText::key); } \
    const std::string& name(TLanguage language) { return Tx(TText::key, language); }
