// The run tools' --prove: compiles a file as the run tools do and prints
// the proof of each stage (prove/Prove.h), a line each:
// STAGE<TAB>proved, STAGE<TAB>counterexample<TAB>INPUT, or
// STAGE<TAB>unknown<TAB>REASON (UTF-8, in the console's language). With a
// fault the stages, the tree first, are proved against the tree of a
// compilation without it.
#pragma once

#include <string>

#include "Compile.h"

constexpr int kExitCounterexample = 4;
constexpr int kExitUnknown = 5;

// The exit status: 0 every stage proved, 4 a counterexample, 5 a stage
// neither proved nor refuted; a compile error's or an unreadable file's
// as the run tools give them.
int PrintProof(const std::string& fileName, const TCompileOptions& options);
