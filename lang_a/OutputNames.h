// Identifiers that the output program cannot carry. The output program is
// Pascal, which ignores letter case, with an inline assembler block: a
// source identifier that is, ignoring case, a reserved word, a name the
// program itself declares or calls, a register or a word of the inline
// assembler would be rejected there or silently mean something else.
#pragma once

#include <string>
#include <string_view>

// Whether the name has a meaning of its own in the output program. The
// exact spellings "InpVar" and "CompileTest" are the program's own
// parameter and function and stay allowed.
bool IsOutputWord(std::string_view name);

std::string LowerCase(std::string_view name);
// The same, into lower, which keeps its room for the next name.
void LowerCaseInto(std::string_view name, std::string& lower);
// Whether the two are the same but for letter case.
bool SameIgnoringCase(std::string_view a, std::string_view b);

// Whether the name is one of the output program's temporaries ("_Tmp" and
// digits, which no source identifier may be, in any letter case); a
// source's "_Tmp" or "_Tmpx" is a variable like any other.
bool IsTemporary(std::string_view name);
