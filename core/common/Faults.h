// Deliberate faults, for a teacher to show what a rule of the compiler is
// for: each breaks one rule of one pass in the compilations that ask for
// it (TCompileOptions::Fault), and nothing turns one on by itself. With a
// fault on, a stage computes something else than a compilation without
// it; the run tools say which.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Texts.h"

enum class TFault : uint8_t {
    None,
    Matrix,            // a cell of the precedence matrix flipped: '<' and '>' swapped
    FoldNoWrap,        // folding keeps a sum beyond 32 bits at the limit it passed
    FoldVariable,      // folding takes an operand that is not a constant for 0
    SameAcrossAssign,  // the removal of repeats overlooks an assignment between them
    JumpPastTarget,    // a jump goes to the triad after its target
    CompareReversed,   // a condition command compares the other way (setl for setg)
    LostEax,           // an operand is not loaded into eax when eax holds another value
};

struct TFaultInfo {
    TFault Fault;
    const char* Name;  // as --fault takes it
    TText Line;        // what it breaks, in a line
    bool LanguageA;    // only in language A: B neither adds, nor has two statements or commands
};

// Every fault, in the order --faults lists them.
const std::vector<TFaultInfo>& Faults();
// The faults of a language, in that order.
std::vector<TFault> FaultsOf(bool languageA);
const TFaultInfo& FaultInfo(TFault fault);
// The fault of the name, among those of the language; none for another
// name.
std::optional<TFault> FaultNamed(std::string_view name, bool languageA);
// The faults of a language, "NAME<TAB>LINE" a line each, in the language
// of the texts (Windows-1251).
std::string FaultList(bool languageA, TLanguage language);
