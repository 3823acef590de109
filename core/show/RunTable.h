// The run page as both windows and the web page show it: a grid of texts,
// some marked, with its header, the widths the window gives its columns,
// the column whose cells the user edits and the label above it. Tarvek
// lists a stage a row (StageRowsTable), Zindel a variable a row
// (VariableRowsTable); each face only paints the table and hands back
// what the user typed, checked by EnteredValue (common/EnteredValue.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "show/StageRuns.h"

struct TRunCell {
    std::string Text;  // Windows-1251
    bool Marked = false;
};

struct TRunTable {
    std::vector<std::string> Headers;
    std::vector<int> Widths;
    std::vector<std::vector<TRunCell>> Rows;
    int EditableColumn = -1;  // none
    std::string Label;        // above the grid, when the program has one
};

// The caption of a stage ("reference", "tree", "triads", "fold", "same",
// "asm").
std::string StageCaption(std::string_view stage);

// A stage a row: its caption, the final CompileTest, the steps, the verdict
// against the tree and the final value of every variable (the program's
// first, then any other a run met), a value that differs from the tree's
// marked; the tree is the runs' first, or the faultless tree before it
// (PutReferenceFirst). Without runs (none made yet), the rows of stages with empty
// cells; with no program, no rows.
TRunTable StageRowsTable(bool compiled, const std::vector<TStageRun>* runs, const TCompilation* c);

// The proof of the stages (prove/Prove.h), a stage a row: its caption and
// what the proof says ("доказано для всех входов", the counterexample, or
// why it is unknown), a stage not proved marked. With no proofs (none
// made yet), the headers alone.
struct TStageProof;
TRunTable ProofTable(const std::vector<TStageProof>* proofs);

// A variable a row: its start value (which the user edits) and its final
// value after each stage (after the faultless tree's, when the runs begin
// with it), one that differs from the first run's marked; the
// label sums the runs up, or says there is no program.
TRunTable VariableRowsTable(const std::vector<TStageRun>* runs, const TCompilation* c, const TStartValues& start);
