// Decides, exactly, questions about terms of bitwise operations only
// (and, or, xor, not of atoms and constants): whether the atoms can be
// given 32-bit values that make every term of one list 0 and every term
// of another not 0. Bit k of such a term depends only on bit k of its
// atoms, so each bit position is its own small problem: one evaluation of
// the terms with every atom 0 or all ones answers an assignment of the
// atoms' bits at all 32 positions at once, and a pass over the positions
// picks, for each, an assignment that keeps the first list 0 there, until
// every term of the second list has a bit set somewhere.
//
// The cost is 2^atoms evaluations of the terms and 32 · 2^nonzero steps:
// questions with more than kBitAtoms atoms or kBitGoals terms that must
// not be 0 are not answered.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "prove/Terms.h"

constexpr size_t kBitAtoms = 14;
constexpr size_t kBitGoals = 8;

enum class TBitAnswer : uint8_t { Impossible, Possible, Unknown };

// With Possible, values holds a value for every atom the terms read.
TBitAnswer DecideBits(const TTermPool& pool, const std::vector<TTerm>& zero, const std::vector<TTerm>& nonzero,
                      std::map<int32_t, int32_t>& values);

// The term t a branch's condition tests for not 0 (its condition is
// Truth(t), prove/Terms.h), when that term is bitwise; none otherwise.
bool TestedTerm(const TTermPool& pool, TTerm condition, TTerm& t);
