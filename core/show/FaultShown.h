// What the windows and the page say of a deliberate fault while it is on
// (common/Faults.h): in the title and before the status line, so that
// nobody takes the stages it breaks for the compiler's own.
#pragma once

#include <string>

#include "Compile.h"

// The fault's line in the language; the matrix's names the cell it flips.
std::string FaultLine(const TCompileOptions& options, TLanguage language);
// "Намеренная ошибка: " and the line; empty without a fault.
std::string FaultMark(const TCompileOptions& options, TLanguage language);
// The same in a few words, for the status line: "Ошибка " and the name.
std::string FaultMarkShort(const TCompileOptions& options, TLanguage language);
