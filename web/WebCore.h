// What the web page's core needs of its language: the one difference
// between the two modules.
#pragma once

#include "Compile.h"
#include "show/RunTable.h"

struct TWebLanguage {
    const char* Name;  // the program's, which the page's title begins with
    // Whether the lexeme table ends with the end marker, as the window's
    // does, and whether the language has an output program.
    bool EndMarkerRow;
    bool Commands;
    // The run page for the last successful compilation (none before the
    // first) as the window shows it: with run, every stage run from the
    // start values, compared with the tree of faultless, the source
    // compiled without the fault c has, when it has one; without run, what
    // the page shows until the user runs it.
    TRunTable (*RunPage)(const TCompilation* c, const TCompileOptions& options, const TStartValues& start, bool run,
                         const TCompilation* faultless);
    // The output program's lines whose commands the steps show and run;
    // none for a language without commands.
    rtl::TStringList (*StepCommands)(const TCompilation& c, const TCompileOptions& options);
};

extern const TWebLanguage kWebLanguage;
