// Why a compilation failed, in words made from the compiler's own data,
// to stand beside its message (which stays as it is): for a bad lexeme
// its text; for a syntax error the two symbols the precedence matrix does
// not allow side by side, or that no rule reduces the stack; for a
// semantic error what the name or the part clashes with; for a constant
// its limit.
#pragma once

#include <string>

#include "Compile.h"
#include "show/StageLinks.h"
#include "Texts.h"

// Windows-1251, in the language; empty for a compilation that did not
// fail in the source.
std::string ErrorReason(const TCompilation& c, TLanguage language);

// The failed compilation's message in the language and, where it has one,
// its reason after a dash: what a status line shows.
std::string MessageWithReason(const TCompilation& c, TLanguage language);
// The status line after a load: the file that could not be read (no
// compilation), the success, or the message with its reason.
std::string StatusAfterLoad(const TCompilation* c, TLanguage language);

// Where a compilation failed, as the source view marks it: the bad
// lexeme, the lexeme the parser or the names stopped at, or the constant
// too large (at least one byte); none ({-1, 0}) for a success.
TSourceSpan ErrorSpan(const TCompilation& c, const rtl::TStringList& source);
