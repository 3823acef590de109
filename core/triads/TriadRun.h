// Runs a triad list (as generated, after folding or after the removal of
// repeated operations) on 32-bit integers that wrap, as the program it
// stands for would run: InpVar is the input, every other variable starts
// at 0, and CompileTest is the result. Jumps follow their targets; C and
// same triads stand for the values of the triads they replaced.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "names/TblElem.h"
#include "triads/Triads.h"

constexpr long kDefaultRunSteps = 10000000;

struct TRunResult {
    bool Finished = false;  // false: the step limit came first
    int32_t Result = 0;     // the final value of CompileTest
    long Steps = 0;
    // The final value of every variable the run assigned or read, by name,
    // in the order of the identifier table.
    std::vector<std::pair<std::string, int32_t>> Vars;
};

class TSymbol;

// Sees every step of a run, for a timeline: where the step is (a triad's
// index, a node of the tree, or a command's line of the program), then
// each place it gave a value: a variable of the program, or (variable
// false) a register or a temporary of the commands, which have no
// counterpart in the tree. A run without one pays a test of a null pointer
// a step.
class TRunWatcher {
public:
    virtual ~TRunWatcher() = default;
    virtual void Step(int at, const TSymbol* node) = 0;
    virtual void Assigned(std::string_view name, int32_t value, bool variable = true) = 0;
};

// The values variables start with, by name (TStartValues, Language.h); any
// other starts at 0.
TRunResult RunTriadList(const TTriadList& list, const TStartValues& start, long maxSteps = kDefaultRunSteps,
                        TRunWatcher* watch = nullptr);
// With InpVar the input.
inline TRunResult RunTriadList(const TTriadList& list, int32_t input, long maxSteps = kDefaultRunSteps) {
    return RunTriadList(list, TStartValues{{"InpVar", input}}, maxSteps);
}

// The variables of a run by their node's index in the identifier table,
// each given its start value when the run first meets it; the table is
// only read, never added to.
class TRunVariables {
public:
    explicit TRunVariables(const TStartValues& start) : Start(start) {}
    int32_t& operator[](const TVarInfo* var);
    // The final values of the variables met, in the order of the table, and
    // CompileTest's into run.Result.
    void Report(TRunResult& run) const;

private:
    const TStartValues& Start;
    std::vector<int32_t> Values;
    std::vector<bool> Met;
};
