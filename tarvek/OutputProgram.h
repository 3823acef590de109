// The output program: a Pascal console program whose function CompileTest
// holds the generated commands in an inline assembler block.
#pragma once

#include "StringList.h"
#include "Triads.h"

// The lines of the output program for a triad list whose places are set
// (AllocateTemps returned tempCount), with the variables of the
// identifier table.
rtl::TStringList OutputProgram(const TTriadList& list, int tempCount, bool optimizeAsm);
