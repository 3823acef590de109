// What the web page's core needs of its language: the one difference
// between the two modules.
#pragma once

#include <vector>

#include "Compile.h"
#include "show/StageRuns.h"

struct TWebLanguage {
    // Whether the lexeme table ends with the end marker, as the window's does.
    bool EndMarkerRow;
    // Every stage of a compilation run from the start values.
    std::vector<TStageRun> (*Run)(const TCompilation& c, const TCompileOptions& options, const TStartValues& start);
};

extern const TWebLanguage kWebLanguage;
