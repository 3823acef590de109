/*
 * Checks how language A is translated into triads, and what stops the translation. The first tests
 * compile short sources and compare the listing, or the place of the first semantic error and the
 * number of triads made before it. Others fix the wording of the reasons given for a failure. The
 * last compiles each source twice, with and without translation during the parse, and requires the
 * same status, message, error place, triads and output program from both.
 */
#include <gtest/gtest.h>

#include "IdentTableTest.h"
#include "PipelineA.h"
#include "show/ErrorReason.h"

namespace {

using TrdMakeA = WithIdentTable;

}  // namespace

// In a listing ^n refers to triad n and a star marks a triad that an if or jmp can go to. In the
// first case triad 2 goes to 5, the else branch, when a < b is false; otherwise 3 assigns, and jmp
// at 4 skips the else branch to 6. The closing nop gives such jumps a place to land at the end. A
// bare operand used as a statement makes no triad, and -y is made as 0 - y.
TEST_F(TrdMakeA, Listings) {
    struct {
        const char* Source;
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
        // Stops here on a failure, as the listing below is meant for a finished translation.
        ASSERT_TRUE(compiled->Built()) << c.Source << " " << compiled->ErrorAt();
        EXPECT_EQ(Listing(*compiled), c.Listing) << c.Source;
    }
}

TEST_F(TrdMakeA, SemanticErrors) {
    struct {
        const char* Source;
        const char* At;
        // Triads made before the error stay in the list. In the three-line source x := 1 gives one
        // and y := a + b two, so 3 are left when InpVar is reached; in the while case the
        // comparison and the if make 2.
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
        // These sources are correct for the grammar, so the error has to come from the translation
        // and not from the parser.
        ASSERT_TRUE(compiled->Parsed()) << c.Source;
        EXPECT_EQ(compiled->ErrorAt(), c.At) << c.Source;
        EXPECT_EQ(compiled->Triads.Count(), c.TriadsBefore) << c.Source << ": no nop after an error";
    }
    // The counterparts of the rejected names: InpVar may be read, and CompileTest may be assigned.
    for (const char* ok : {"prog x := InpVar end.", "prog CompileTest := x end."})
        EXPECT_TRUE(CompileA(ok)->Built()) << ok;
}

// The source tells A from a, but the output program does not, so a second spelling is rejected
// where it first appears: in a := 1; A := 2 that is A at position 14. A spelling such as inpvar is
// refused at its first use, as it clashes with a name the program already has. Words, registers
// and _Tmp followed by digits are refused in any case of letters.
TEST_F(TrdMakeA, NamesTheOutputProgramCannotCarry) {
    struct {
        const char* Source;
        const char* At;
    } rejected[] = {
        {"prog a := 1; A := 2; CompileTest := a end.", "1 14"},
        {"prog cnt := 1; CNT := 2 end.", "1 16"},
        {"prog var := 1; CompileTest := var end.", "1 6"},
        {"prog x := 1; Begin := x end.", "1 14"},
        {"prog string := 1 end.", "1 6"},
        {"prog integer := 1 end.", "1 6"},
        {"prog x := writeln end.", "1 11"},
        {"prog inpvar := 1; CompileTest := inpvar end.", "1 6"},
        {"prog compiletest := 5; CompileTest := compiletest end.", "1 6"},
        {"prog x := 1; y := result end.", "1 19"},
        {"prog ebx := InpVar; CompileTest := (a + b) - (c + ebx) end.", "1 6"},
        {"prog x := byte + dword end.", "1 11"},
        {"prog st := 1; xmm0 := 2 end.", "1 6"},
        {"prog EAX := 1 end.", "1 6"},
        {"prog _Tmp0 := 1 end.", "1 6"},
        {"prog x := _TMP12 end.", "1 11"},
        // The first in source order, whichever rule finds it.
        {"prog x := Result; var := 1 end.", "1 11"},
        {"prog var := Result end.", "1 6"},
        {"prog x := 1; InpVar := 2; X := 3 end.", "1 14"},
        {"prog x := 1;\r\n  if (x < Y) y := 1 end.", "2 14"},
    };
    for (auto& c : rejected) {
        auto compiled = CompileA(c.Source);
        ASSERT_TRUE(compiled->Parsed()) << c.Source;
        EXPECT_EQ(compiled->ErrorAt(), c.At) << c.Source;
    }
    // These come close to the rejected names but must pass: _Tmp without digits or with a letter
    // after them, tmp0 without the underscore, xmm8 where xmm0 is refused, and one name used again
    // in the same spelling.
    for (const char* ok : {"prog MyTarvek := 1; exit := 2; on := 3; out := 4; mov := 5; pushad := 6 end.",
                           "prog _Tmp := 1; _tmpx := 2; tmp0 := 3; _Tmp0x := 4; x_ := 5; _ := 6 end.",
                           "prog self := 1; rax := 2; xmm8 := 3; zmm0 := 4 end.",
                           "prog x := 1; x := x + 1 end."})
        EXPECT_TRUE(CompileA(ok)->Built()) << ok;
}

// Why a compilation failed, in words made from the compiler's data.
TEST_F(TrdMakeA, AFailedCompilationSaysWhy) {
    const struct {
        const char* Source;
        const char* Reason;
    } cases[] = {
        {"prog S := 1; s := 2 end.", "'s' differs from 'S' (line 1) only in case, and the output program takes them for one name"},
        {"prog InpVar := 1 end.", "InpVar is the program's input: it cannot be assigned"},
        {"prog x := Result end.", "Result names the result in the output program: it can be neither read nor assigned"},
        {"prog var := 1 end.", "'var' is a word of the output program and cannot name a variable"},
        {"prog x := 1\r\n  y := 2 end.", "'y' cannot follow '1'"},
        {"prog end.", "'end.' on top of the stack, 'End of text' next: no rule reduces the stack"},
        {"prog x := 12x end.", "no lexeme of the language starts or goes on like this here"},
        {"prog x := 99999999999 end.", "a constant greater than 2147483647"},
    };
    // The table mixes lexical, syntax and semantic failures, so the loop does not check how far a
    // compilation got, only the reason it gives.
    for (const auto& c : cases) {
        rtl::TStringList source;
        source.SetText(c.Source);
        const std::unique_ptr<TCompilation> compiled = Compile(source);
        EXPECT_EQ(ErrorReason(*compiled, TLanguage::English), c.Reason) << c.Source;
        // The Russian wording is only required to exist here; one full message is compared below.
        EXPECT_FALSE(ErrorReason(*compiled, TLanguage::Russian).empty()) << c.Source;
    }
    rtl::TStringList source;
    source.SetText("prog S := 1; s := 2 end.");
    EXPECT_EQ(rtl::Cp1251ToUtf8(MessageWithReason(*Compile(source), TLanguage::Russian)),
              "Семантическая ошибка в строке 1 поз. 14! — «s» отличается от «S» (строка 1) только регистром букв, "
              "а в выходной программе это одно имя");
}

namespace {

// What a compilation gives: its status and message, where its error is,
// its triads and its output program.
std::string Outcome(const TCompilation& c) {
    // The whole result goes into one string, so a single comparison covers all of it. A
    // compilation without an error lexeme shows a dash in place of line and position.
    rtl::TStringList triads;
    c.Triads.PrintTriads(triads);
    const TCompileError& e = c.Error;
    return std::to_string(static_cast<int>(c.Status)) + " " + CompileErrorText(c, TLanguage::Russian) + " at " +
           (e.Lexem ? std::to_string(e.Lexem->Line()) + " " + std::to_string(e.Lexem->Pos()) : "-") + " " +
           std::to_string(e.Start) + "\n" + triads.Text() + "\n" + c.Program.Text();
}

}  // namespace

// Triads made as the parse completes each statement of the program are
// those of the whole tree, and a source that fails does so as it would
// otherwise: its first error, whatever comes after it, over many chunks of
// lexemes, on one thread or two; a large one's statements go in batches
// to a thread that translates them, and its errors are found there.
TEST_F(TrdMakeA, TranslatingAsTheParseGoesGivesTheSameCompilation) {
    // One repetition is 46 lexemes in three top-level statements. This body therefore has 69000
    // lexemes and 4500 statements, and the large one ten times as many.
    const std::string body =
        Repeat("x := (a + 1) - b; if (a < b) x := -a else begin y := 2; z := y + x end; "
              "while (x < 10) do x := x + 1; ",
              1500);
    // Past the lexemes a list holds back before it reuses their memory.
    const std::string large = Repeat(body, 10);
    // Sources with two errors check that the earlier one wins although the parse runs on ahead:
    // after InpVar := 1 at the start, a syntax error, a bad lexeme or an oversized constant
    // follows much later. Lists inside brackets or a begin block, and empty statements, check what
    // counts as a statement of the program.
    const std::string cases[] = {
        "prog " + large + "CompileTest := x + y end.",
        "prog begin " + large + "x := 1 end; CompileTest := x + y end.",
        "prog x := 1 end.",
        "prog a := 1; b := a + 2; CompileTest := b - a end.",
        "prog a := 1; b := 2; end.",
        "prog begin a := 1; b := a end; ; c := b end.",
        "prog " + body + "CompileTest := x + y end.",
        "prog " + body + "CompileTest := x + y; end.",
        "prog x := -(a := 1; b := 2) end.",
        "prog x := (a := 1; b := 2); y := x end.",
        "prog if (a < b) y; x := 1 end.",
        // Errors, early and late, and one after another.
        "prog InpVar := 1; " + body + "x := 1 end.",
        // Found by the thread that translates batches of statements, in the
        // first batch, in one in the middle, and in the last.
        "prog InpVar := 1; " + large + "x := 1 end.",
        "prog " + large + "var := 1; " + large + "x := 1 end.",
        "prog " + large + "x := Result end.",
        // The parse or the scan fails while the builder has batches.
        "prog " + large + "x := ; y := 1 end.",
        "prog " + large + "x := 1 # end.",
        "prog " + body + "x := Result end.",
        "prog InpVar := 1; " + body + "x := ; y := 1 end.",
        "prog InpVar := 1; " + body + "x := 1 # end.",
        "prog InpVar := 1; " + body + "x := 99999999999 end.",
        "prog " + body + "var := 1 end.",
        "prog abc := 1; " + body + "ABC := 2 end.",
        "prog " + body + "x := 1 end. x",
        "prog " + body,
        "prog end.",
        "",
    };
    for (const std::string& text : cases) {
        // Both settings are tried, as the order in which errors are met can differ between one
        // thread and two.
        for (const bool alongside : {true, false}) {
            rtl::TStringList source;
            source.SetText(text);
            TCompileOptions options;
            options.KeepFrontEnd = false;
            options.ParseAlongside = alongside;
            // The identifier table is set up anew before each of the two runs, so that the second
            // does not start from what the first left there.
            InitIdentTable();
            const std::string expected = Outcome(*Compile(source, options));
            // The options are otherwise the same object, so this is the one setting that differs
            // between the expected and the tested run.
            options.TranslateAsParsed = true;
            InitIdentTable();
            EXPECT_EQ(Outcome(*Compile(source, options)), expected) << text.substr(0, 60) << " " << alongside;
        }
    }
}
