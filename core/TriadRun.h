// Runs a triad list (as generated, after folding or after the removal of
// repeated operations) on 32-bit integers that wrap, as the program it
// stands for would run: InpVar is the input, every other variable starts
// at 0, and CompileTest is the result. Jumps follow their targets; C and
// same triads stand for the values of the triads they replaced.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Triads.h"

constexpr long kDefaultRunSteps = 10000000;

struct TRunResult {
    bool Finished = false;  // false: the step limit came first
    int32_t Result = 0;     // the final value of CompileTest
    long Steps = 0;
    // The final value of every variable the run assigned or read, by name,
    // in the order of the identifier table.
    std::vector<std::pair<std::string, int32_t>> Vars;
};

TRunResult RunTriadList(const TTriadList& list, int32_t input, long maxSteps = kDefaultRunSteps);
