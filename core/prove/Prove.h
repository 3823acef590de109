// The proof of one compilation: for each stage (the triads as generated,
// after folding, after the removal of repeated operations, and the
// commands where the language has them), whether it gives every variable
// the final value the syntax tree gives it, and stops when the tree stops,
// for every input: InpVar for language A, the start value of every
// variable for language B.
//
// The stage and the tree run symbolically side by side (ProveCursor.h):
// every branch the two meet must test the same term, and they are taken
// together on both sides; at every join both hold the same term in every
// variable, and from a join met once the two go on with every variable
// unknown. That proves the stage for every input. All stages are first
// followed beside the tree in one walk; where one parts, each is followed
// beside the stage before it to find which. Where the two part (a
// term that differs, a branch only one of them has), inputs are tried on
// the real runners, made from the source's constants, the limits of 32
// bits and a fixed series of random values: the first that makes the
// stage's run differ from the tree's is the counterexample, and when none
// does the answer is unknown, with where they parted. Nothing is called
// proved that has not been proved.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Compile.h"
#include "prove/ProveCursor.h"
#include "show/StageRuns.h"
#include "Texts.h"

enum class TProofVerdict : uint8_t { Proved, Counterexample, Unknown };

// Where a stage parted from the tree, when no input showed it.
struct TProofParting {
    TText Why = TText::ProveWhyFlow;  // ProveWhyValue, ProveWhyBranch, ProveWhyFlow, ProveWhySteps, ProveWhyCommands
    std::string Name;    // ProveWhyValue: the variable; ProveWhyCommands: why they cannot be read
    std::string Detail;  // the stage's term "<>" the tree's, for a value or a branch
    int Steps = 0;       // ProveWhySteps
    int Tried = 0;       // the inputs tried, 0 for none
};

struct TStageProof {
    const char* Stage = nullptr;  // "tree" (with a reference), "triads", "fold", "same", "asm"
    TProofVerdict Verdict = TProofVerdict::Proved;
    TStartValues Input;     // the counterexample: the start values that differ
    TProofParting Parting;  // unknown: why
};

// What the run page and the run tools say of a proof, Windows-1251:
// "доказано для всех входов", "контрпример: " and the input, "не доказано:
// " and why; the reason alone.
std::string ProofVerdictText(const TStageProof& proof, TLanguage language);
std::string ProofReason(const TStageProof& proof, TLanguage language);

// Proves every stage of a successful compilation that kept its triad
// stages; the commands when their lines are given. With a reference (a
// compilation of the same source without the fault c was made with), each
// stage, c's tree first, is proved against the reference's tree.
std::vector<TStageProof> ProveStages(const TCompilation& c, TCommandLines commands = {},
                                     const TCompilation* reference = nullptr);

// The counterexample as the run tools take it: the InpVar value for
// language A, NAME=VALUE pairs separated by blanks for language B.
std::string InputText(const TStartValues& input);

// Whether every stage was proved.
bool AllProved(const std::vector<TStageProof>& proofs);
// The first stage refuted with a counterexample, or none: what the run
// page's button runs.
const TStageProof* FirstCounterexample(const std::vector<TStageProof>& proofs);

// For a test of the prover itself: whether the two symbolic runs give the
// same values and stop alike, as ProveStages decides it before it looks
// for an input; why not in reason.
// With witness, where the runs part on a path only some inputs take, the
// start values of the inputs (by variable index) that take it and make
// them differ, when the bitwise decision (BitDecide.h) finds them.
bool RunsMatch(const TProveCursor& reference, const TProveCursor& stage, size_t size, TTermPool& pool,
               TProofParting& parting, std::map<int32_t, int32_t>* witness = nullptr);

// The symbolic run of a triad list (both languages: the kinds every list
// has, the operations by SymbolicOperation).
std::unique_ptr<TProveCursor> TriadListCursor(const TTriadList& list, const std::function<bool(int32_t)>* isInput);
