// The two optimisation passes over a triad list, shared by both languages:
// constant folding and the removal of repeated operations. What they know
// about identifiers lives in the identifier table's information objects
// and is forgotten at every jump target. The kinds they test and the value
// of an operation come from the language's TrdType and TrdCalc.
#pragma once

#include <cstdint>

#include "common/Faults.h"
#include "names/TblElem.h"
#include "triads/Triads.h"

// The known constant value of an identifier.
class TConstInfo : public TAddVarInfo {
public:
    explicit TConstInfo(int32_t value) : Value(value) {}
    // One for every identifier a pass meets.
    TARVEK_CELLS_FROM_POOL(TConstInfo)
    void StoreValue(int, int32_t value) override { Value = value; }
    int32_t LoadValue(int) const override { return Value; }

private:
    int32_t Value;
};

// The dependency number of an identifier: index + 1 of the assignment that
// last assigned it.
class TDepInfo : public TAddVarInfo {
public:
    explicit TDepInfo(int32_t number) : Number(number) {}
    TARVEK_CELLS_FROM_POOL(TDepInfo)
    void StoreValue(int, int32_t number) override { Number = number; }
    int32_t LoadValue(int) const override { return Number; }

private:
    int32_t Number;
};

// Whether the operand has a known constant value at this point of the
// folding pass, and which.
bool IsConstArg(const TTriadArg& arg, const TTriadList& list, int32_t& value);
// A fault (common/Faults.h) makes the passes break one of their rules.
void FoldConstants(TTriadList& list, TFault fault = TFault::None);

int32_t ArgDependency(const TTriadList& list, const TTriadArg& arg);
// The larger dependency of the two operands plus one; stored in Info.
int32_t TriadDependency(const TTriadList& list, TTriad& triad);
void RemoveSameTriads(TTriadList& list, TFault fault = TFault::None);
