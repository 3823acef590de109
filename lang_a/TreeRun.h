// Runs a syntax tree of language A as the language's rules say, apart from
// triad generation: statements in order, if and while on a condition that
// is not 0, assignments, arithmetic on 32-bit integers that wrap, and
// conditions that are 1 or 0. InpVar is the input, every other variable
// starts at 0, CompileTest is the result. An explicit stack of frames
// walks the tree, so a tree of any depth runs without recursion. A step
// is what a triad would be: an assignment, an operation or a test of a
// condition.
#pragma once

#include <cstdint>

#include "front/SyntSymb.h"
#include "triads/TriadRun.h"

TRunResult RunTree(const TSymbol& root, int32_t input, long maxSteps = kDefaultRunSteps, TRunWatcher* watch = nullptr);
