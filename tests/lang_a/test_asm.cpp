#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/resource.h>
#include <unistd.h>

#include "FileWriter.h"
#include "IdentTableTest.h"
#include "OutputProgram.h"
#include "PipelineA.h"
#include "AsmRun.h"
#include "show/StageRuns.h"

namespace {

using AsmA = WithIdentTable;

using V = std::vector<std::string>;

// The build check does not stop the test, so a source that fails to compile is reported with its
// text and the entries are still requested. OptimizeAsm is handed on separately because the short
// forms are chosen when the entries are made.
V Asm(std::string_view source, const TCompileOptions& options = {}) {
    auto c = CompileToPlaces(source, options);
    EXPECT_TRUE(c->Built()) << source;
    return AsmEntries(*c, options.OptimizeAsm);
}

// Only the entries of the given triad number: those whose comment names it.
bool HasEntry(const V& entries, const std::string& entry) {
    // Compares whole strings: tabs, command and the trailing triad comment must all match, while
    // the position in the program is not checked.
    return std::find(entries.begin(), entries.end(), entry) != entries.end();
}

// Turns off only the short command forms. Folding and the removal of repeats keep their defaults,
// so the triads and their numbers are the same in both modes and the two outputs can be compared
// entry by entry.
TCompileOptions Plain() {
    TCompileOptions o;
    o.OptimizeAsm = false;
    return o;
}

}  // namespace

// Places 0 to 5 are registers; from 6 on they are memory cells numbered from zero, so place 16 is
// _Tmp10, as 16 - 6 = 10.
TEST_F(AsmA, RegisterNames) {
    V names;
    for (int n : {0, 1, 2, 3, 4, 5, 6, 7, 16}) names.push_back(RegisterName(n));
    EXPECT_EQ(names, (V{"eax", "ebx", "ecx", "edx", "esi", "edi", "_Tmp0", "_Tmp1", "_Tmp10"}));
}

TEST_F(AsmA, AllocatesPlacesFirstFit) {
    auto c = CompileA("prog x := ((a + b) - (c + d)) - ((e + f) - (g + h)) end.");
    // The result is the highest place used minus 5, so a positive value is the number of _Tmp
    // cells needed. Here the highest place is 2, giving 2 - 5 = -3; with eax alone, or with no
    // triads, it is 0 - 5 = -5.
    EXPECT_EQ(AllocateTemps(c->Triads), -3);
    V places;
    for (int i = 0; i < c->Triads.Count(); ++i) places.push_back(std::to_string(c->Triads.Triad(i).Info));
    // a + b waits in place 1 while c + d is made in eax. Their difference takes place 1 again,
    // since its old value has just been used, so e + f has to go to place 2.
    EXPECT_EQ(places, (V{"1", "0", "1", "2", "0", "0", "0", "0", "0"}));

    auto simple = CompileA("prog x := a + b - c end.");
    EXPECT_EQ(AllocateTemps(simple->Triads), -5);
    TTriadList empty;
    EXPECT_EQ(AllocateTemps(empty), -5);

    // Six results alive at once: the sixth place is _Tmp0.
    auto six = CompileA("prog x := (a+1) - ((a+2) - ((a+3) - ((a+4) - ((a+5) - ((a+6) - (a+7)))))) end.");
    // While a + 7 is made in eax, a + 1 to a + 6 all wait, in places 1 to 6, and 6 - 5 = 1 cell.
    // Index 7 below is triad 8, the innermost subtraction, because indexes start at 0 and listings
    // at 1.
    EXPECT_EQ(AllocateTemps(six->Triads), 1);
    EXPECT_EQ(AsmOperand(7, six->Triads, 1), "_Tmp0") << "a + 6, alive with five others";
}

TEST_F(AsmA, RepeatedResultGetsAPlaceAndConstantsBetweenNeedOne) {
    auto c = CompileToPlaces("prog c := a + b; d := (a + b) - 1 end.");
    EXPECT_EQ(c->Triads.Triad(0).Info, 1) << "used again after the next triad";
    EXPECT_EQ(AsmOperand(1, c->Triads, 2), "") << "the next triad still reads eax";
    EXPECT_EQ(AsmOperand(2, c->Triads, 1), "ebx");

    TCompileOptions keep;
    // Folding and the search for repeats still run; only the deletion of what they mark is off, so
    // C and same triads stay in the list and keep their numbers.
    keep.DeleteConstTriads = keep.DeleteSameTriads = false;
    // The folded value stands in for ^1 in the addition; C (3, 0) stays.
    auto k = CompileToPlaces("prog c := a + (1 + 2) end.", keep);
    EXPECT_EQ(Listing(*k), "1: C (3, 0); 2: + (a, 3); 3: := (c, ^2); 4: nop (0, 0)");
    auto s = CompileToPlaces("prog c := (a + b) - (a + b) end.", keep);
    V entries = AsmEntries(*s, true);
    EXPECT_EQ(Listing(*s), "1: + (a, b); 2: same (^1, 0); 3: - (^1, ^1); 4: := (c, ^3); 5: nop (0, 0)");
    EXPECT_EQ(s->Triads.Triad(0).Info, 1) << "a same triad lies between";
    EXPECT_TRUE(HasEntry(entries, "\tsub\teax,ebx\t{ 3:\t- (^1, ^1) }"));
}

TEST_F(AsmA, WorkedExampleInBothModes) {
    const char* source =
        "prog a := InpVar + 1; if (a > 10) CompileTest := a - 1 else CompileTest := 0 end.";
    // The @M labels carry the number of the triad jumped to, the @F labels one less than the
    // number of the if: triad 4 gives @F3. A true condition jumps over the jmp, a false one falls
    // into it. Since setg writes only al, the and clears the rest of eax and also sets the flag
    // that jnz reads. CompileTest becomes Result in commands but keeps its name in the triad
    // comments.
    V plain = {
        "\tmov\teax,InpVar",
        "\tadd\teax,1\t{ 1:\t+ (InpVar, 1) }",
        "\tmov\ta,eax\t{ 2:\t:= (a, ^1) }",
        "\tcmp\teax,10\t{ 3:\t> (a, 10) }",
        "\tsetg\tal",
        "\tand\teax,1",
        "\tjnz\t@F3\t{ 4:\tif (^3, ^8) }",
        "\tjmp\t@M8",
        "@F3:",
        "\tmov\teax,a",
        "\tsub\teax,1\t{ 5:\t- (a, 1) }",
        "\tmov\tResult,eax\t{ 6:\t:= (CompileTest, ^5) }",
        "\tjmp\t@M9\t{ 7:\tjmp (1, ^9) }",
        "@M8:",
        "\tmov\teax,0",
        "\tmov\tResult,eax\t{ 8:\t:= (CompileTest, 0) }",
        "@M9:",
        "\tnop\t\t{ 9:\tnop (0, 0) }",
    };
    EXPECT_EQ(Asm(source, Plain()), plain);
    V optimised = plain;
    // Each short form replaces one entry with one entry, so the indexes of the plain listing stay
    // valid.
    optimised[1] = "\tinc\teax\t{ 1:\t+ (InpVar, 1) }";
    optimised[10] = "\tdec\teax\t{ 5:\t- (a, 1) }";
    optimised[14] = "\txor\teax,eax";
    EXPECT_EQ(Asm(source), optimised);
}

TEST_F(AsmA, PlacesExampleInBothModes) {
    // When operand 2 is in eax and operand 1 in a register, the subtraction is done backwards and
    // negated. With a + b = 5 in ebx and c + d = 3 in eax, 3 - 5 = -2 and neg gives 2. No constant
    // occurs, so both modes must agree.
    V expected = {
        "\tmov\teax,a", "\tadd\teax,b\t{ 1:\t+ (a, b) }", "\tmov\tebx,eax", "\tmov\teax,c",
        "\tadd\teax,d\t{ 2:\t+ (c, d) }", "\tsub\teax,ebx\t{ 3:\t- (^1, ^2) }", "\tneg\teax",
        "\tmov\tebx,eax", "\tmov\teax,e", "\tadd\teax,f\t{ 4:\t+ (e, f) }", "\tmov\tecx,eax",
        "\tmov\teax,g", "\tadd\teax,h\t{ 5:\t+ (g, h) }", "\tsub\teax,ecx\t{ 6:\t- (^4, ^5) }",
        "\tneg\teax", "\tsub\teax,ebx\t{ 7:\t- (^3, ^6) }", "\tneg\teax",
        "\tmov\tx,eax\t{ 8:\t:= (x, ^7) }", "\tnop\t\t{ 9:\tnop (0, 0) }"};
    const char* source = "prog x := ((a + b) - (c + d)) - ((e + f) - (g + h)) end.";
    EXPECT_EQ(Asm(source), expected);
    EXPECT_EQ(Asm(source, Plain()), expected);
}

TEST_F(AsmA, ShortFormsOfSmallConstants) {
    // The generator follows the constant in eax from one assignment to the next: 1 is made by xor
    // and inc, which share one entry, -1 by negating that 1, the second -1 needs no command, and 0
    // is -1 plus 1.
    EXPECT_EQ(Asm("prog w := 1; v := -1; u := -1; t := 0 end."),
              (V{"\txor\teax,eax\r\n\tinc\teax", "\tmov\tw,eax\t{ 1:\t:= (w, 1) }", "\tneg\teax",
                 "\tmov\tv,eax\t{ 2:\t:= (v, -1) }", "\tmov\tu,eax\t{ 3:\t:= (u, -1) }",
                 "\tinc\teax", "\tmov\tt,eax\t{ 4:\t:= (t, 0) }", "\tnop\t\t{ 5:\tnop (0, 0) }"}));
    // Without short forms the known constant is still used: the second -1 is stored with no new
    // load.
    EXPECT_EQ(Asm("prog w := 1; v := -1; u := -1; t := 0 end.", Plain()),
              (V{"\tmov\teax,1", "\tmov\tw,eax\t{ 1:\t:= (w, 1) }", "\tmov\teax,-1",
                 "\tmov\tv,eax\t{ 2:\t:= (v, -1) }", "\tmov\tu,eax\t{ 3:\t:= (u, -1) }",
                 "\tmov\teax,0", "\tmov\tt,eax\t{ 4:\t:= (t, 0) }", "\tnop\t\t{ 5:\tnop (0, 0) }"}));
    EXPECT_EQ(Asm("prog w := 5; v := 5 end.")[2], "\tmov\tv,eax\t{ 2:\t:= (v, 5) }");

    struct {
        const char* Source;
        const char* Entry;  // the command entry of triad 1
    } forms[] = {
        {"prog x := a + 0 end.", "\t\t\t{ 1:\t+ (a, 0) }"},
        {"prog x := a - 0 end.", "\t\t\t{ 1:\t- (a, 0) }"},
        {"prog x := a + 1 end.", "\tinc\teax\t{ 1:\t+ (a, 1) }"},
        {"prog x := a - 1 end.", "\tdec\teax\t{ 1:\t- (a, 1) }"},
        {"prog x := a + -1 end.", "\tdec\teax\t{ 1:\t+ (a, -1) }"},
        {"prog x := a - -1 end.", "\tinc\teax\t{ 1:\t- (a, -1) }"},
        {"prog x := a + 2 end.", "\tadd\teax,2\t{ 1:\t+ (a, 2) }"},
    };
    // Adding or subtracting 0 leaves an entry with only the triad comment, and a constant of -1
    // swaps inc and dec. From 2 on the full command is used.
    for (auto& f : forms) EXPECT_TRUE(HasEntry(Asm(f.Source), f.Entry)) << f.Source;
}

TEST_F(AsmA, ReversedOperandsAndUnaryOperations) {
    V e = Asm("prog x := a - (b + c) end.");
    // Here eax holds b + c, so the command computes (b + c) - a and the neg after it restores the
    // sign.
    EXPECT_EQ(e[2], "\tsub\teax,a\t{ 2:\t- (a, ^1) }");
    EXPECT_EQ(e[3], "\tneg\teax");
    EXPECT_EQ(Asm("prog x := -a end.")[0], "\tmov\teax,a");
    EXPECT_EQ(Asm("prog x := -a end.")[1], "\tneg\teax\t{ 1:\t- (0, a) }");
    // Unary minus and 0 - a print the same triad, - (0, a), but their commands differ: the first
    // loads a and negates it, the second makes a zero and subtracts a from it.
    EXPECT_EQ(Asm("prog x := 0 - a end.")[0], "\txor\teax,eax");
    EXPECT_EQ(Asm("prog x := 0 - a end.", Plain())[0], "\tmov\teax,0");
    EXPECT_EQ(Asm("prog x := 0 - a end.")[1], "\tsub\teax,a\t{ 1:\t- (0, a) }");
    // The not flips all 32 bits, so the and that follows is needed to get a truth value back: 1
    // becomes -2 and then 0, while 0 becomes -1 and then 1.
    EXPECT_EQ(Asm("prog if (not (a < b)) x := 1 end."),
              (V{"\tmov\teax,a", "\tcmp\teax,b\t{ 1:\t< (a, b) }", "\tsetl\tal", "\tand\teax,1",
                 "\tnot\teax\t{ 2:\tnot (^1, 0) }", "\tand\teax,1", "\tjnz\t@F2\t{ 3:\tif (^2, ^5) }",
                 "\tjmp\t@M5", "@F2:", "\txor\teax,eax\r\n\tinc\teax", "\tmov\tx,eax\t{ 4:\t:= (x, 1) }",
                 "@M5:", "\tnop\t\t{ 5:\tnop (0, 0) }"}));
}

TEST_F(AsmA, ConditionsAndLabels) {
    // A result kept in ebx and used again as a condition is compared first.
    V kept = Asm("prog if (a < b) begin if (a < b) y := 1 end end.");
    auto jump = std::find(kept.begin(), kept.end(), "\tjnz\t@F2\t{ 3:\tif (^1, ^5) }");
    ASSERT_NE(jump, kept.end());
    // The second if is not next to the comparison that made its value, so the flags no longer
    // describe it; comparing ebx with 0 sets them again for jnz.
    EXPECT_EQ(*(jump - 1), "\tcmp\tebx,0");
    // Folded conditions: 1 gives nothing, 0 one jump.
    EXPECT_EQ(Asm("prog if (1 < 2) x := 1 end."),
              (V{"\txor\teax,eax\r\n\tinc\teax", "\tmov\tx,eax\t{ 2:\t:= (x, 1) }",
                 "@M3:", "\tnop\t\t{ 3:\tnop (0, 0) }"}));
    // A condition folded to 0 leaves an unconditional jump, with no comparison and no @F label.
    EXPECT_EQ(Asm("prog if (2 < 1) x := 1 end.")[0], "\tjmp\t@M3\t{ 1:\tif (0, ^3) }");
    // After a label nothing is known about eax.
    V loop = Asm("prog a := 1; while (a < 3) do a := a + 1 end.");
    EXPECT_EQ(loop[2], "@M2:");
    // On the way in from a := 1 eax already equals a, but the label is also reached by the jump
    // back from the loop's end, so a is loaded again.
    EXPECT_EQ(loop[3], "\tmov\teax,a");
}

TEST_F(AsmA, ConstAndSameTriadsLeftInTheListOnlyGiveLabels) {
    TCompileOptions keep;
    keep.DeleteConstTriads = keep.DeleteSameTriads = false;
    V e = Asm("prog while (1 < 2) do x := (a + b) - (a + b) end.", keep);
    EXPECT_EQ(e[0], "@M1:") << "the label of the folded loop head";
    EXPECT_EQ(e[1], "\tmov\teax,a") << "no command for C (1, 0) nor for if (1, ^8)";
    // Entry 3 copies eax to ebx and the subtraction follows at once: the same triad makes no
    // command, so eax still holds a + b and needs no reload.
    EXPECT_EQ(e[4], "\tsub\teax,ebx\t{ 5:\t- (^3, ^3) }") << "same (^3, 0) lies between";
}

TEST_F(AsmA, OperandsBothInEaxOrANumberFirstAreCompared) {
    // Both operands in eax: the command takes eax twice.
    EXPECT_TRUE(HasEntry(Asm("prog x := (a + b) + (a + b) end."), "\tadd\teax,eax\t{ 2:\t+ (^1, ^1) }"));
    EXPECT_TRUE(HasEntry(Asm("prog if ((a + b) < (a + b)) x := 1 end."),
                         "\tcmp\teax,eax\t{ 2:\t< (^1, ^1) }"));
    // A number first and operand 2 in eax: compare the other way round,
    // mirror the condition.
    V mirrored = Asm("prog if (1 < a + b) x := 1 end.");
    // The first operand of cmp cannot be a number, so 1 < a + b is tested as a + b > 1, which
    // turns setl into setg. Equality reads the same both ways and keeps sete below.
    EXPECT_EQ(mirrored[2], "\tcmp\teax,1\t{ 2:\t< (1, ^1) }");
    EXPECT_EQ(mirrored[3], "\tsetg\tal");
    V equal = Asm("prog if (1 = a + b) x := 1 end.");
    EXPECT_EQ(equal[3], "\tsete\tal");
}

TEST_F(AsmA, LogicWithConstantsAfterALoadSeesTheLoad) {
    // and (^1, 0) with operand 1 in ebx after an assignment of 1: the load
    // of ebx must not be followed by a decrement meant for a 1 in eax.
    V e = Asm("prog if ((a < b) or (c < d)) begin x := 1; if ((a < b) and (1 > 2)) y := 2 end end.");
    // After x := 1 a decrement would turn the 1 in eax into the 0 wanted, but once ebx is loaded
    // eax may be 0 and would become -1. Clearing eax gives 0 whatever was loaded.
    auto load = std::find(e.begin(), e.end(), "\tmov\teax,ebx");
    ASSERT_NE(load, e.end());
    EXPECT_TRUE((load + 1)->starts_with("\txor\teax,eax\t{ ")) << *(load + 1);

    // or (^k, 0) after a load: the full command, so the jump sees eax.
    V f = Asm("prog ve := 1; zb := 1; while (0 < zb) do begin if (- -ve = ve) begin "
              "beg := InpVar - InpVar; if (- -ve = ve or 0 = 1) vx := 1 end; CompileTest := vx; "
              "zb := 0 end end.");
    // Either ebx or ecx may hold the kept comparison, so both are accepted. A mov leaves the flags
    // alone, while or with 0 keeps the value and sets them from it.
    auto orLoad = std::find_if(f.begin(), f.end(), [](const std::string& s) {
        return s.starts_with("\tmov\teax,") && (s.ends_with("bx") || s.ends_with("cx"));
    });
    ASSERT_NE(orLoad, f.end());
    EXPECT_TRUE((orLoad + 1)->starts_with("\tor\teax,0\t{ ")) << *(orLoad + 1);
}

// Commands made apart from every jump target and every assignment on, and
// joined, are those of one pass over the whole list.
TEST_F(AsmA, CommandsFromAJumpTargetOrAnAssignmentOnDependOnNothingBefore) {
    const char* source =
        "prog s := 0; i := 10; while (i > 0) do begin s := s + InpVar; i := i - 1 end; "
        "if (s < 0) c := -1 else if (s = 0) c := 0 else c := 1; "
        "x := a; y := a + 1; if (x < y) x := a else y := a; z := a + 1; CompileTest := x - y + c end.";
    for (bool optimise : {false, true}) {
        auto c = CompileA(source);
        ASSERT_TRUE(c->Built());
        AllocateTemps(c->Triads);
        const int count = c->Triads.Count();
        rtl::TStringList whole;
        GenerateAsm(c->Triads, 0, count, whole, optimise);
        int targets = 0, assignments = 0;
        for (int split = 1; split < count; ++split) {
            if (!StartsApart(c->Triads, split)) continue;
            ++(c->Triads.Triad(split).IsJumpTarget ? targets : assignments);
            rtl::TStringList first, second;
            GenerateAsm(c->Triads, 0, split, first, optimise);
            const size_t before = StartApart(c->Triads, split, second, optimise);
            GenerateAsm(c->Triads, split, count, second, optimise);
            const std::string joined = std::string(first.Bytes()) + std::string(second.Bytes().substr(before));
            EXPECT_EQ(joined, whole.Bytes()) << optimise << " split at " << split;
        }
        EXPECT_GE(targets, 5);
        EXPECT_GE(assignments, 5);
        for (const int size : {1, 4, count / 2}) {
            const std::vector<int> starts = SegmentStarts(c->Triads, size);
            ASSERT_GE(starts.size(), 3u) << size;
            EXPECT_EQ(starts.front(), 0);
            EXPECT_EQ(starts.back(), count);
            for (size_t k = 1; k + 1 < starts.size(); ++k) {
                EXPECT_TRUE(StartsApart(c->Triads, starts[k])) << size << " " << k;
                EXPECT_GE(starts[k] - starts[k - 1], size) << size << " " << k;
                for (int i = starts[k - 1] + size; i < starts[k]; ++i)
                    EXPECT_FALSE(StartsApart(c->Triads, i)) << "the first start after " << i;
            }
        }
    }
    // 1: + (a, b); 2: := (x, ^1); 3: - (x, 1); 4: := (y, ^3); 5: nop (0, 0)
    auto straight = CompileA("prog x := a + b; y := x - 1 end.");
    ASSERT_TRUE(straight->Built());
    EXPECT_EQ(SegmentStarts(straight->Triads, 1), (std::vector<int>{0, 2, 4, 5})) << "after each assignment";
}

TEST_F(AsmA, CommandsMadeARangeAtATimeAreTheSame) {
    // Loads, stores, short constants, labels and jumps: what the generator
    // reads back from the last line must survive every hand-over, however
    // the triads are cut into ranges.
    const char* source =
        "prog s := 0; i := 10; while (i > 0) do begin s := s + InpVar; i := i - 1 end; "
        "if (s < 0) c := -1 else if (s = 0) c := 0 else c := 1; "
        "x := (a + b) - (c + d); y := (a + b) - 1; CompileTest := x - y + c end.";
    for (bool optimise : {false, true}) {
        auto c = CompileA(source);
        ASSERT_TRUE(c->Built());
        AllocateTemps(c->Triads);
        const int count = c->Triads.Count();
        rtl::TStringList whole;
        GenerateAsm(c->Triads, 0, count, whole, optimise);
        for (int step : {1, 3}) {
            std::string handed;
            rtl::TStringList lines;
            // Gives the list a last line before the first range, and shows in the final comparison
            // that text already present is neither changed nor lost.
            lines.Add("head");
            for (int from = 0; from < count; from += step) {
                GenerateAsm(c->Triads, from, std::min(from + step, count), lines, optimise);
                // All lines but the last are handed over, and only then dropped from the list. The
                // last one stays because the next range may read it back; it is handed over in a
                // later round or after the loop.
                handed += lines.Head(lines.Count() - 1);
                lines.KeepLast();
            }
            handed += lines.Bytes();
            EXPECT_EQ(handed, "head\r\n" + std::string(whole.Bytes())) << optimise << " " << step;
        }
    }
}

// A program large enough that its segments are made in turn by two
// threads is saved byte for byte as the whole program made in one pass.
TEST_F(AsmA, SavedProgramMadeInSegmentsIsTheWholeProgram) {
    std::string source = "prog ";
    for (int i = 0; i < 60000; ++i)
        source += "if (a < b) x := x + " + std::to_string(i % 7) + "; x := a; y := (a + 1) - (a + b); ";
    source += "CompileTest := x end.";
    TCompileOptions options;
    options.FoldConstants = false;
    options.DeleteSameTriads = false;
    auto c = CompileToPlaces(source, options);
    ASSERT_TRUE(c->Built());
    ASSERT_GT(c->Triads.Count(), 4 * (1 << 17)) << "four segments or more";
    const int temps = c->C->Temps;
    const std::string file = ::testing::TempDir() + "halves_" + std::to_string(::getpid()) + ".asm";
    for (bool optimise : {false, true}) {
        SaveOutputProgram(c->Triads, temps, optimise, file);
        std::ifstream in(file, std::ios::binary);
        const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const rtl::TStringList whole = OutputProgram(c->Triads, temps, optimise);
        // Megabytes of text: a plain comparison keeps a failure readable.
        EXPECT_TRUE(saved == whole.Bytes()) << optimise << ": " << saved.size() << " bytes saved, "
                                            << whole.Bytes().size() << " made in one pass";

        // The triad of every line, found a piece at a time, is the one the
        // generator gives the line's entry in one pass.
        rtl::TStringList commands;
        std::vector<int32_t> entryTriads;
        GenerateAsm(c->Triads, 0, c->Triads.Count(), commands, optimise, &entryTriads);
        std::vector<int32_t> expected;
        for (int i = 0; i < commands.Count(); ++i)
            for (size_t at = 0;; at += 2) {
                expected.push_back(entryTriads[static_cast<size_t>(i)]);
                if ((at = commands[i].find("\r\n", at)) == std::string_view::npos) break;
            }
        const std::vector<int32_t> lines = ProgramLineTriads(c->Triads, temps, optimise);
        size_t textLines = 0;
        for (size_t at = 0; (at = saved.find("\r\n", at)) != std::string::npos; at += 2) ++textLines;
        ASSERT_EQ(lines.size(), textLines) << optimise;
        // The commands stand between the head and the tail, whose lines
        // come from no triad.
        const auto first = std::find_if(lines.begin(), lines.end(), [](int32_t t) { return t >= 0; });
        ASSERT_LE(static_cast<size_t>(lines.end() - first), lines.size());
        ASSERT_GE(static_cast<size_t>(lines.end() - first), expected.size());
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), first)) << optimise;
        EXPECT_TRUE(std::all_of(first + static_cast<long>(expected.size()), lines.end(), [](int32_t t) { return t < 0; }));

        // The same triads, given with the program made into lines and with
        // the program handed on a piece at a time.
        std::vector<int32_t> withLines, withPieces;
        EXPECT_TRUE(OutputProgram(c->Triads, temps, optimise, TFault::None, &withLines).Bytes() == saved);
        std::string handed;
        WriteOutputProgram(
            c->Triads, temps, optimise, [&](std::string_view bytes) { handed += bytes; }, TFault::None, &withPieces);
        EXPECT_TRUE(handed == saved);
        EXPECT_TRUE(withLines == lines) << optimise;
        EXPECT_TRUE(withPieces == lines) << optimise;
    }
    std::remove(file.c_str());

    // A file that can take only its first megabyte: the threads that make
    // the segments stop, and the failure is the file's, not a hang or an
    // end of the program; nothing is left behind.
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit small{1 << 20, limit.rlim_max};
    const auto ignored = std::signal(SIGXFSZ, SIG_IGN);
    const std::filesystem::path folder = ::testing::TempDir() + "full_" + std::to_string(::getpid());
    std::filesystem::create_directory(folder);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    EXPECT_THROW(SaveOutputProgram(c->Triads, temps, true, (folder / "p.asm").string()), rtl::EFileError);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, ignored);
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    std::filesystem::remove_all(folder);
}

// The triad of each line that a compilation keeps with its links is what
// the program made again gives, while the program would be the same: a
// later compilation that adds the first variable to the table gives the
// program a var section, so its lines are found again.
TEST_F(AsmA, KeptLineTriadsHoldUntilTheProgramWouldChange) {
    TCompileOptions options;
    options.KeepLinks = true;
    for (TProgramTarget target : {TProgramTarget::Lines, TProgramTarget::Sink}) {
        SCOPED_TRACE(static_cast<int>(target));
        FreeIdentTable();
        InitIdentTable();
        options.Program = target;
        options.ProgramSink = [](std::string_view) {};
        rtl::TStringList source;
        source.SetText("prog if (InpVar < 2) CompileTest := 1 else CompileTest := InpVar + 1 end.");
        const std::unique_ptr<TCompilation> first = Compile(source, options);
        ASSERT_TRUE(first->Succeeded());
        ASSERT_FALSE(first->ProgramTriads.empty());
        EXPECT_EQ(first->ProgramTriads, ProgramLineTriads(first->Triads, first->Temps, true));
        EXPECT_EQ(CommandTriads(*first, true), first->ProgramTriads);
        EXPECT_EQ(CommandTriads(*first, false), ProgramLineTriads(first->Triads, first->Temps, false));

        source.SetText("prog a := InpVar; CompileTest := a end.");
        ASSERT_TRUE(Compile(source, options)->Succeeded());
        const std::vector<int32_t> again = ProgramLineTriads(first->Triads, first->Temps, true);
        ASSERT_NE(again.size(), first->ProgramTriads.size());
        EXPECT_EQ(CommandTriads(*first, true), again);
    }
}

// A stage that computes something else is found at its first assignment
// that differs from the tree's, with both values: here a command changed
// by hand, as the run page lets a student do.
TEST_F(AsmA, AStageThatPartsFromTheTreeIsFoundAtItsFirstDifferentAssignment) {
    rtl::TStringList source;
    source.SetText("prog s := 0; s := s + InpVar; t := s; CompileTest := t end.");
    TCompileOptions options;
    options.KeepTriadStages = true;
    const std::unique_ptr<TCompilation> c = Compile(source, options);
    ASSERT_TRUE(c->Succeeded());
    const TStartValues start{{"InpVar", 5}};
    // The unedited program must agree at every stage first; otherwise a difference found later
    // could not be put down to the edit.
    for (const char* stage : {"triads", "fold", "same", "asm"})
        EXPECT_FALSE(FirstParting(*c, start, stage, kDefaultRunSteps, {&c->Program, 0})) << stage;

    rtl::TStringList edited;
    for (int i = 0; i < c->Program.Count(); ++i) {
        std::string line(c->Program[i]);
        // Turning add into sub makes s = 0 - 5 = -5 where the tree has 5. The edit is made in a
        // copy, so the compiled program stays as it was.
        if (const size_t add = line.find("add\teax,InpVar"); add != std::string::npos) line.replace(add, 3, "sub");
        edited.Add(line);
    }
    const std::optional<TRunParting> parting = FirstParting(*c, start, "asm", kDefaultRunSteps, {&edited, 0});
    ASSERT_TRUE(parting);
    // t and CompileTest take over the wrong value too, but s is assigned before them and must be
    // the one named.
    EXPECT_EQ(parting->Name, "s");
    EXPECT_EQ(parting->Value, -5);
    EXPECT_EQ(parting->TreeValue, 5);
    // The step is the command that stored it: one step fewer has not.
    std::string error;
    const auto valueOfS = [](const TRunResult& r) {
        for (const auto& [name, value] : r.Vars)
            if (name == "s") return value;
        // Marks a variable that was not found with a value that neither expectation below can
        // match.
        return INT32_MIN;
    };
    EXPECT_EQ(valueOfS(RunCommands(edited, 5, parting->Step, error)), -5);
    // The step count serves as a limit on the run: one command earlier, s still holds the 0 of its
    // first assignment.
    EXPECT_EQ(valueOfS(RunCommands(edited, 5, parting->Step - 1, error)), 0);
}
