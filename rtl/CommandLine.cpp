/*
 * Answers a help or version request from the first argument alone; a true result tells the caller
 * to stop.
 */
#include "CommandLine.h"

#include <cstdio>
#include <string>

#ifndef TARVEK_VERSION
// Used when the build defines no version.
#define TARVEK_VERSION "0"
#endif

namespace rtl {

bool AnswerHelpOrVersion(int argc, char** argv, std::string_view program, std::string_view usage) {
    // argv[1] may be read only past this check.
    if (argc < 2) return false;
    const std::string_view first = argv[1];
    std::string text;
    if (first == "--help" || first == "-h")
        text = std::string(usage);
    else if (first == "--version")
        text = std::string(program) + " " + TARVEK_VERSION + "\n";
    else
        return false;
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
    return true;
}

}  // namespace rtl
