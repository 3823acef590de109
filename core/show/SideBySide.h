// Two compilations of one source under two option sets (with and without
// folding, say), their triad lists matched row by row for showing side by
// side. The list as generated is the same in both (building does not
// read the options), so each row of a later list is matched by the triad
// of that list it came from; a row only one side has, or two rows that
// compute something else (their kinds and operands, a triad operand read
// as the generated triad it names), differ.
#pragma once

#include <memory>
#include <vector>

#include "common/SidePasses.h"
#include "Compile.h"
#include "show/RunTable.h"
#include "StringList.h"
#include "Texts.h"

struct TSideRow {
    int Left = -1, Right = -1;  // rows of the two lists; -1: none on that side
    bool Differs = false;
};

// The rows of the lists after the stage (TStage::Triads, Fold or Same) of
// a and b, in the order of the generated triads they came from. Both must
// keep their triad lists and links (TCompileOptions::KeepTriadStages,
// KeepLinks) and come from the same source.
std::vector<TSideRow> MatchTriadRows(const TCompilation& a, const TCompilation& b, TStage stage);

// The source compiled with a side's passes: every triad list kept and
// linked, the program (for a language with one) as lines. The
// identifier table must be set up.
std::unique_ptr<TCompilation> CompileSide(const rtl::TStringList& source, unsigned passes);

// The rows a table shows at most: a larger program's table shows its
// first rows, and its label says how many there are.
constexpr int kSideMaxRows = 20000;

// The final triad lists of two compilations of one source (CompileSide)
// matched row by row, each triad with the commands it made beside it for
// a language with commands (a line a command, the triads' rows as high as
// the longer side): the two triads of a row marked when they differ, two
// commands when their texts do (but for the numbers of their labels); the label counts the rows and those that
// differ. Empty rows while either has not compiled.
struct TSideCount {
    bool Commands = false;
    int Rows = -1, Differ = 0;  // -1: nothing compared
    bool Cut = false;           // more lines than kSideMaxRows
};
TRunTable SideBySideTable(const TCompilation* a, const TCompilation* b, unsigned passesA, unsigned passesB,
                          TLanguage language, TSideCount* count = nullptr);
// The table's headers and label (the rest is the same in every
// language), for its count.
void TellSideBySide(TRunTable& t, const TSideCount& count, TLanguage language);
