// What every program and tool answers before it looks at its parameters:
// --help (or -h) and --version, as the first parameter and exactly so. Any
// other first parameter stays what the program makes of it (for tarvek,
// the source file).
#pragma once

#include <string_view>

namespace rtl {

// The usage (UTF-8) or "PROGRAM VERSION" on standard output when the first
// parameter asks for it; then true, and the program ends with status 0,
// having written no file and opened no window.
bool AnswerHelpOrVersion(int argc, char** argv, std::string_view program, std::string_view usage);

}  // namespace rtl
