// Translation validation: every stage of a compilation computes what the
// syntax tree computes by the language's rules, for every option set and the inputs that
// matter, over the examples and thousands of generated programs.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "AsmRun.h"
#include "Compile.h"
#include "names/FncTree.h"
#include "ProgramGen.h"
#include "TreeRun.h"
#include "triads/TriadRun.h"

namespace {

// Both ends of the 32-bit range are here because wrap-around shows only there: the negation of
// INT32_MIN is INT32_MIN again, and INT32_MAX + 1 is INT32_MIN.
const int32_t kInputs[] = {0, 1, -1, 7, INT32_MIN, INT32_MAX};
// The step budget of one triad run; the tree and the commands get ten times as much. A run that
// uses up its budget is not Finished and is left out of the comparison, so a program that loops
// forever ends the check instead of hanging it.
constexpr long kSteps = 200000;

// The first disagreement of a stage with the triads as generated, or "".
std::string Disagreement(const std::string& text) {
    rtl::TStringList source;
    source.SetText(text);
    // Each bit of combo switches one optimisation. Combo 5, binary 101, optimises the assembler
    // and removes repeats but does not fold constants.
    for (int combo = 0; combo < 8; ++combo) {
        InitIdentTable();
        TCompileOptions options;
        options.OptimizeAsm = combo & 1;
        // The marking pass and the deletion of what it marked are switched together, so one bit
        // stands for the whole optimisation.
        options.FoldConstants = options.DeleteConstTriads = combo & 2;
        options.RemoveSame = options.DeleteSameTriads = combo & 4;
        // Built and Folded are run below beside the final Triads, so the lists between the passes
        // have to be kept.
        options.KeepTriadStages = true;
        const auto c = Compile(source, options);
        std::string found;
        if (!c->Succeeded()) {
            found = "does not compile";
        } else {
            for (const int32_t input : kInputs) {
                // The tree is the reference because no later stage has touched it. It is run anew
                // for each input, and the stages are held against it and not against each other.
                const TRunResult reference = RunTree(*c->Root, input, kSteps * 10);
                std::string error;
                const TRunResult stages[] = {RunTriadList(c->Built, input, kSteps),
                                             RunTriadList(c->Folded, input, kSteps),
                                             RunTriadList(c->Triads, input, kSteps),
                                             RunCommands(c->Program, input, kSteps * 10, error)};
                const char* names[] = {"triads", "fold", "same", "asm"};
                // Only RunCommands fills error. It is reported even when the tree did not finish,
                // because a line the emulator cannot read is wrong whatever the program computes.
                if (!error.empty()) found = "asm: " + error;
                // The stages stand in the order of compilation and the loop stops at the first
                // mismatch, so the name reported is the earliest stage that went wrong. If folding
                // breaks a value, "fold" is named and not "asm", which merely inherits it.
                for (int s = 0; s < 4 && found.empty() && reference.Finished; ++s)
                    if (stages[s].Finished && stages[s].Result != reference.Result)
                        found = std::string(names[s]) + " gives " + std::to_string(stages[s].Result) + " for " +
                                std::to_string(input) + ", the tree " + std::to_string(reference.Result);
                // Leaves the loop over the inputs instead of returning, so that the identifier
                // table is still freed below before the next compilation sets up its own.
                if (!found.empty()) break;
            }
        }
        FreeIdentTable();
        if (!found.empty()) return "options " + std::to_string(combo) + ": " + found;
    }
    return "";
}

}  // namespace

TEST(RunStages, ExamplesAgreeAtEveryStage) {
    for (const auto& entry : std::filesystem::directory_iterator(EXAMPLES_DIR)) {
        if (entry.path().extension() != ".txt" || entry.path().filename() == "Zindel.txt") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        // The empty braces make the end-of-stream iterator. The file is opened as binary, so its
        // line ends reach the compiler unchanged.
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(Disagreement(text), "") << entry.path();
    }
}

// Shapes the generator does not write: an assignment as the value of
// another or inside an operand, statements left with a value, loops that
// do not end.
TEST(RunStages, UnusualShapesAgreeAtEveryStage) {
    // InpVar never changes inside the while loop of the fifth source, so for 7 and INT32_MAX it
    // does not end and those runs are not compared; for the other inputs the body is skipped.
    for (const char* source : {"prog x := y := InpVar - 3; CompileTest := x + y end.",
                               "prog x := 1; x; CompileTest := x end.",
                               "prog s := InpVar; s := s + s := s + 1; CompileTest := s end.",
                               "prog s := 2; CompileTest := s - s := InpVar; CompileTest := CompileTest + -s + s := 9 end.",
                               "prog while (InpVar > 5) do begin x := y := 2; CompileTest := CompileTest + x end end.",
                               "prog if (not (InpVar = 0) xor (InpVar < 0)) CompileTest := -(-InpVar) end."})
        EXPECT_EQ(Disagreement(source), "") << source;
}

TEST(RunStages, GeneratedProgramsAgreeAtEveryStage) {
    TProgramGen gen(20261216);
    for (int i = 0; i < 2000; ++i) {
        const std::string program = gen.Program();
        const std::string found = Disagreement(program);
        // Stops at the first bad program and prints it whole, since its number alone means
        // something only with this seed and this generator.
        ASSERT_EQ(found, "") << "program " << i << ":\n" << program;
    }
}

TEST(RunStages, LinesTheEmulatorCannotReadAreItsErrors) {
    // The expected errors quote the command without its leading tab. In the third case a label
    // does exist, but not the one the jump names.
    const std::pair<const char*, const char*> cases[] = {
        {"\tmov\teax,1\r\n\tmul\teax", "unknown command: mul\teax"},
        {"\tmov\teax", "unknown operands: mov\teax"},
        {"\tjmp\t@M9\r\n@M8:", "unknown label: @M9"},
        {"\tjmp", "unknown operands: jmp"},
    };
    for (const auto& [commands, expected] : cases) {
        rtl::TStringList program;
        // The commands are framed by asm and end; without an asm line the run stops earlier with
        // "no asm block", as the last part of the test shows.
        program.SetText(std::string("begin\r\n  asm\r\n") + commands + "\r\n  end;\r\nend.");
        std::string error;
        RunCommands(program, 0, 100, error);
        EXPECT_EQ(error, expected) << commands;
    }
    rtl::TStringList none;
    none.SetText("begin\r\nend.");
    std::string error;
    RunCommands(none, 0, 100, error);
    EXPECT_EQ(error, "no asm block");
}

// A jump reaches the first of two labels alike, forward or back.
TEST(RunStages, JumpsReachTheCommandTheirLabelStandsBefore) {
    rtl::TStringList program;
    // With 5 as input the path is 5, forward to the first @F1 for 6, back to @B1 for 106, then to
    // @E1. Had the jump taken the second @F1, the result would be 1005.
    program.SetText("begin\r\n  asm\r\n\tmov\teax,InpVar\r\n\tjmp\t@F1\r\n@B1:\r\n\tadd\teax,100\r\n"
                    "\tjmp\t@E1\r\n@F1:\r\n\tadd\teax,1\r\n\tjmp\t@B1\r\n@F1:\r\n\tadd\teax,1000\r\n"
                    "@E1:\r\n\tmov\tResult,eax\r\n  end;\r\nend.");
    std::string error;
    const TRunResult run = RunCommands(program, 5, 100, error);
    EXPECT_EQ(error, "");
    EXPECT_TRUE(run.Finished);
    EXPECT_EQ(run.Result, 106);
}
