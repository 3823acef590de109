// A message of the compiler: a function that gives its Windows-1251 text,
// converted from the UTF-8 in the source once, on first use.
#pragma once

#include <string>

#include "Cp1251.h"

#define TARVEK_MESSAGE(name, utf8)                                \
    const std::string& name() {                                   \
        static const std::string text = rtl::Utf8ToCp1251(utf8);  \
        return text;                                              \
    }
