// Two compilations of one source side by side: the rows of their triad
// lists matched by the generated triad each came from, and those that
// differ marked.
#include <gtest/gtest.h>

#include "Compile.h"
#include "names/FncTree.h"
#include "show/SideBySide.h"

namespace {

std::unique_ptr<TCompilation> CompileWith(const rtl::TStringList& source, bool fold, bool removeSame) {
    TCompileOptions options;
    options.FoldConstants = fold;
    options.RemoveSame = removeSame;
    options.KeepTriadStages = true;
    options.KeepLinks = true;
    return Compile(source, options);
}

// "L-R!" a row: the rows from 1 (- for none, so "--3" is a row only the
// right has), ! where they differ.
std::string Rows(const std::vector<TSideRow>& rows) {
    std::string out;
    for (const TSideRow& r : rows)
        out += (out.empty() ? "" : " ") + (r.Left < 0 ? std::string("-") : std::to_string(r.Left + 1)) + "-" +
               (r.Right < 0 ? std::string("-") : std::to_string(r.Right + 1)) + (r.Differs ? "!" : "");
    return out;
}

TEST(SideBySide, RowsMatchByTheTriadTheyCameFrom) {
    InitIdentTable();
    rtl::TStringList source;
    for (const char* line : {"prog", "  a := 2 + 3;", "  b := InpVar + a;", "  c := InpVar + a;", "  CompileTest := b + c",
                             "end."})
        source.Add(line);
    const auto all = CompileWith(source, true, true);
    const auto noFold = CompileWith(source, false, true);
    const auto none = CompileWith(source, false, false);
    ASSERT_TRUE(all->Succeeded() && noFold->Succeeded() && none->Succeeded());
    // As generated the lists are one.
    EXPECT_EQ(Rows(MatchTriadRows(*all, *none, TStage::Triads)), "1-1 2-2 3-3 4-4 5-5 6-6 7-7 8-8 9-9");
    // Folding deletes 2 + 3 and puts 5 into a := on the left only.
    EXPECT_EQ(Rows(MatchTriadRows(*all, *noFold, TStage::Fold)), "--1! 1-2! 2-3 3-4 4-5 5-6 6-7 7-8 8-9");
    // Without the removal of repeats the second InpVar + a stays on the
    // right, and c := reads it there.
    EXPECT_EQ(Rows(MatchTriadRows(*noFold, *none, TStage::Same)), "1-1 2-2 3-3 4-4 --5! 5-6! 6-7 7-8 8-9");
    // A compilation beside itself agrees row for row.
    for (TStage stage : {TStage::Triads, TStage::Fold, TStage::Same})
        for (const TSideRow& r : MatchTriadRows(*all, *all, stage)) EXPECT_TRUE(r.Left == r.Right && !r.Differs);
    FreeIdentTable();
}

// A program too long for the table: its first lines, and the label says
// so; the rows are counted whole.
TEST(SideBySide, ALongTableShowsItsFirstLinesAndSaysSo) {
    InitIdentTable();
    rtl::TStringList source;
    source.Add("prog");
    for (int i = 0; i < 8000; ++i) source.Add("  a := InpVar + 1;");
    source.Add("  CompileTest := a");
    source.Add("end.");
    const auto left = CompileSide(source, 0), right = CompileSide(source, kSidePassesAll);
    TSideCount count;
    const TRunTable t = SideBySideTable(left.get(), right.get(), 0, kSidePassesAll, TLanguage::English, &count);
    EXPECT_TRUE(count.Cut);
    EXPECT_EQ(t.Rows.size(), static_cast<size_t>(kSideMaxRows));
    EXPECT_EQ(count.Rows, 16002) << "two triads a statement, the last assignment and the nop";
    EXPECT_EQ(t.Label, "Rows: 16002, differing: " + std::to_string(count.Differ) + "; the table's first 20000 lines are shown");
    // Without a compilation on either side: the headers and nothing to compare.
    const TRunTable none = SideBySideTable(left.get(), nullptr, 0, 0, TLanguage::English);
    EXPECT_TRUE(none.Rows.empty());
    EXPECT_EQ(none.Label, "Nothing to compare: the source has not compiled yet");
    FreeIdentTable();
}

}  // namespace
