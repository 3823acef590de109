// Two compilations of one source under two option sets (with and without
// folding, say), their triad lists matched row by row for showing side by
// side. The list as generated is the same in both (building does not
// read the options), so each row of a later list is matched by the triad
// of that list it came from; a row only one side has, or two rows that
// compute something else (their kinds and operands, a triad operand read
// as the generated triad it names), differ.
#pragma once

#include <vector>

#include "Compile.h"

struct TSideRow {
    int Left = -1, Right = -1;  // rows of the two lists; -1: none on that side
    bool Differs = false;
};

// The rows of the lists after the stage (TStage::Triads, Fold or Same) of
// a and b, in the order of the generated triads they came from. Both must
// keep their triad lists and links (TCompileOptions::KeepTriadStages,
// KeepLinks) and come from the same source.
std::vector<TSideRow> MatchTriadRows(const TCompilation& a, const TCompilation& b, TStage stage);
