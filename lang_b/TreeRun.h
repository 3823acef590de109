// Runs a syntax tree of language B as the language's rules say, apart from
// triad generation: the statement's choices on a value that is not 0,
// assignments (whose value another assignment may take), and or, xor and
// and bit by bit on 32-bit integers. A variable's value is taken when the
// operation, assignment or test that uses it runs, after both operands have
// been worked out, left before right. Variables start at the given values,
// or 0. An explicit stack of frames walks the tree, so a tree of any depth
// runs without recursion. A step is what a triad would be: an assignment,
// an operation or a test of the condition.
#pragma once

#include "front/SyntSymb.h"
#include "triads/TriadRun.h"

TRunResult RunTree(const TSymbol& root, const TStartValues& start, long maxSteps = kDefaultRunSteps,
                   TRunWatcher* watch = nullptr);
