/*
 * Compiles small programs with CompileA and checks the triads that come out. One test compares the
 * whole listing of programs that build; the other takes programs that parse but misuse InpVar or
 * Result, and checks where the error is reported and how many triads exist by then. The fixture
 * sets up the identifier table before each test and frees it afterwards, so the programs within
 * one test share a table.
 */
#include <gtest/gtest.h>

#include "PipelineA.h"

namespace {

class TrdMakeA : public ::testing::Test {
protected:
    void SetUp() override { InitIdentTable(); }
    void TearDown() override { FreeIdentTable(); }
};

}  // namespace

TEST_F(TrdMakeA, Listings) {
    struct {
        const char* Source;
        // In a listing ^N refers to triad N, and * marks a triad that a jump leads to. In the
        // first case triad 2 tests the result of triad 1 and goes to 5, the else branch, when it
        // is false; triad 4 jumps over that branch to 6, so 5 and 6 carry the star.
        const char* Listing;
    } cases[] = {
        {"prog if (a < b) x := 1 else x := 2 end.",
         "1: < (a, b); 2: if (^1, ^5); 3: := (x, 1); 4: jmp (1, ^6); 5: := (x, 2) *; 6: nop (0, 0) *"},
        {"prog while (a < 10) do a := a + 1 end.",
         "1: < (a, 10) *; 2: if (^1, ^6); 3: + (a, 1); 4: := (a, ^3); 5: jmp (1, ^1); 6: nop (0, 0) *"},
        {"prog if (a < b) y end.", "1: < (a, b); 2: if (^1, ^3); 3: nop (0, 0) *"},
        {"prog if (a < b) begin y end end.", "1: < (a, b); 2: if (^1, ^3); 3: nop (0, 0) *"},
        {"prog if (a < b) y else x := 1 end.",
         "1: < (a, b); 2: if (^1, ^4); 3: jmp (1, ^5); 4: := (x, 1) *; 5: nop (0, 0) *"},
        {"prog if (a < b) x := 1 else y end.",
         "1: < (a, b); 2: if (^1, ^5); 3: := (x, 1); 4: jmp (1, ^5); 5: nop (0, 0) *"},
        {"prog while (a < 1) do y end.",
         "1: < (a, 1) *; 2: if (^1, ^4); 3: jmp (1, ^1); 4: nop (0, 0) *"},
        {"prog x := -y end.", "1: - (0, y); 2: := (x, ^1); 3: nop (0, 0)"},
        {"prog x := 0 - y end.", "1: - (0, y); 2: := (x, ^1); 3: nop (0, 0)"},
        {"prog if (not (a < b)) x := 1 end.",
         "1: < (a, b); 2: not (^1, 0); 3: if (^2, ^5); 4: := (x, 1); 5: nop (0, 0) *"},
        {"prog y end.", "1: nop (0, 0)"},
        {"prog x := y := 1 end.", "1: := (y, 1); 2: := (x, ^1); 3: nop (0, 0)"},
        {"prog x := (((InpVar))); CompileTest := x end.",
         "1: := (x, InpVar); 2: := (CompileTest, x); 3: nop (0, 0)"},
        {"prog c := (a + b) - (c + d) end.",
         "1: + (a, b); 2: + (c, d); 3: - (^1, ^2); 4: := (c, ^3); 5: nop (0, 0)"},
        {"prog if ((a < b) or (a < b)) x := -1 end.",
         "1: < (a, b); 2: < (a, b); 3: or (^1, ^2); 4: if (^3, ^7); 5: - (0, 1); "
         "6: := (x, ^5); 7: nop (0, 0) *"},
    };
    for (auto& c : cases) {
        auto compiled = CompileA(c.Source);
        ASSERT_TRUE(compiled->Built()) << c.Source << " " << compiled->ErrorAt();
        EXPECT_EQ(Listing(*compiled), c.Listing) << c.Source;
    }
}

TEST_F(TrdMakeA, SemanticErrors) {
    struct {
        const char* Source;
        const char* At;
        // Triads made before the error ends the work. In the three-line case := (x, 1), + (a, b)
        // and := (y, ^2) come first, which gives 3.
        int TriadsBefore;
    } cases[] = {
        {"prog InpVar := 1 end.", "1 6", 0},
        {"prog Result := 1 end.", "1 6", 0},
        {"prog x := Result end.", "1 11", 0},
        {"prog x := 1 + Result end.", "1 15", 0},
        {"prog if (Result < 1) x := 1 end.", "1 10", 0},
        {"prog x := 1;\r\n  y := a + b;\r\n  InpVar := x; z := Result end.", "3 3", 3},
        {"prog x := -(Result) end.", "1 13", 0},
        {"prog while (a < b) do Result := 1 end.", "1 23", 2},
    };
    for (auto& c : cases) {
        auto compiled = CompileA(c.Source);
        ASSERT_TRUE(compiled->Parsed()) << c.Source;
        EXPECT_EQ(compiled->ErrorAt(), c.At) << c.Source;
        EXPECT_EQ(compiled->Triads.Count(), c.TriadsBefore) << c.Source << ": no nop after an error";
    }
    // InpVar may be read and CompileTest assigned. The rules go by exact spelling: result can be
    // assigned although Result cannot.
    for (const char* ok : {"prog x := InpVar end.", "prog CompileTest := x end.",
                           "prog result := inpVar end."})
        EXPECT_TRUE(CompileA(ok)->Built()) << ok;
}
