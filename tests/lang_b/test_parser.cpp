// The parser and the triads of language B: the listings of sources, and syntax
// and semantic errors.
#include "LanguageB.h"

#include <filesystem>

#include "Cp1251.h"
#include "show/TraceRows.h"
#include "SourceFiles.h"
#include "TraceLinesCheck.h"

using ParserB = LanguageB;

// The order of the triads shows the precedence: in a or b and c the and comes first and or takes
// it as ^1, while in a or b xor c the or comes first, from left to right. With two ifs and one
// else, the inner if goes to the else branch at 5 and the outer one past it to 6, so the else
// belongs to the inner if.
TEST_F(ParserB, ParsesAndMakesTriads) {
    struct {
        const char* Source;
        const char* Listing;
    } cases[] = {
        {"x := a or b and c;", "1: and (b, c); 2: or (a, ^1); 3: := (x, ^2); 4: nop (0, 0)"},
        {"x := a or b xor c;", "1: or (a, b); 2: xor (^1, c); 3: := (x, ^2); 4: nop (0, 0)"},
        {"if a then x := b else y := c;",
         "1: if (a, ^4); 2: := (x, b); 3: jmp (1, ^5); 4: := (y, c) *; 5: nop (0, 0) *"},
        {"if a then if b then x := c else y := d;",
         "1: if (a, ^6); 2: if (b, ^5); 3: := (x, c); 4: jmp (1, ^6); 5: := (y, d) *; 6: nop (0, 0) *"},
        {"if a then b;", "1: if (a, ^2); 2: nop (0, 0) *"},
        {"if a then b else c;", "1: if (a, ^3); 2: jmp (1, ^3); 3: nop (0, 0) *"},
        {"if (a) then x := 1;", "1: if (a, ^3); 2: := (x, 1); 3: nop (0, 0) *"},
        {"Result := InpVar;", "1: := (Result, InpVar); 2: nop (0, 0)"},
        {"x := y := a;", "1: := (y, a); 2: := (x, ^1); 3: nop (0, 0)"},
        {"if a and (b or c) then x := 1 else if c then y := 2 else y := 3;",
         "1: or (b, c); 2: and (a, ^1); 3: if (^2, ^6); 4: := (x, 1); 5: jmp (1, ^10); "
         "6: if (c, ^9) *; 7: := (y, 2); 8: jmp (1, ^10); 9: := (y, 3) *; 10: nop (0, 0) *"},
    };
    for (auto& c : cases) {
        // Inside the fixture this is its own Compile, which stops after the triads, and not the
        // global function.
        TResult r = Compile(c.Source);
        EXPECT_EQ(r.Error, "") << c.Source;
        EXPECT_EQ(r.Listing, c.Listing) << c.Source;
    }
}

// A program is a single statement, so a second one after the semicolon is a syntax error at its
// first lexeme. The Russian text is that of the end marker, whose line is 0 for an empty source.
// An assignment to a constant gets through the parser and is refused by the translation.
TEST_F(ParserB, SyntaxAndSemanticErrors) {
    struct {
        const char* Source;
        const char* Error;
    } cases[] = {
        {"x := a; y := b;", "syntax 1 y"},
        {"x := a", "syntax 1 Конец строки"},
        {"x := a;\r\n;", "syntax 2 ;"},
        {"", "syntax 0 Конец строки"},
        {"if x := a then y := b;", "syntax 1 then"},
        {"if a then (x) ;", "syntax 1 ("},
        {"x := or a;", "syntax 1 ;"},
        {"5 := a;", "semantic 1 5"},
        {"if a then\r\n  7 := b;", "semantic 2 7"},
    };
    for (auto& c : cases) {
        TResult r = Compile(c.Source);
        std::string error = r.Error;
        // The error holds lexeme text in code page 1251, while the table is in UTF-8.
        EXPECT_EQ(rtl::Cp1251ToUtf8(error), c.Error) << c.Source;
    }
}

// The grammar page: a rule's symbols apart, identifier and constant told apart.
TEST(GrammarB, GrammarPageSpellsRulesAndTellsTwinTerminalsApart) {
    EXPECT_EQ(SpacedRule("ifEthenEelseE"), "if E then E else E");
    EXPECT_EQ(SpacedRule("EandE"), "E and E");
    EXPECT_EQ(SpacedRule("a:=E"), "a := E");
    const TTextTable matrix = MatrixTable();
    // Identifier and constant are both spelled a in the rules, so the column heads have to add the
    // word in brackets.
    const std::vector<std::string>& heads = matrix.Rows[0];
    EXPECT_NE(std::find(heads.begin(), heads.end(), rtl::W("a (переменная)")), heads.end());
    EXPECT_NE(std::find(heads.begin(), heads.end(), rtl::W("a (константа)")), heads.end());
}

// The trace page's lines made from a timeline's records are the lines the
// tracers write, for every example and golden source of language B, a
// stack deeper than the trace shows and its errors.
TEST_F(ParserB, TheTimelineMakesTheLinesTheTracersWrite) {
    namespace fs = std::filesystem;
    TNamedSources sources = SourceFiles({fs::path(EXAMPLES_DIR) / "b", fs::path(GOLDEN_B_DIR)});
    sources.push_back({"Zindel.txt", rtl::ReadFileBytes(std::string(EXAMPLES_DIR) + "/Zindel.txt")});
    // The 80 opening brackets wait on the stack together until the operand is read.
    sources.push_back({"a stack of 80", "x := " + std::string(80, '(') + "a" + std::string(80, ')') + " or b;"});
    sources.push_back({"a syntax error", "if a then x := ;"});
    sources.push_back({"a bad lexeme", "x := a # b;"});
    for (const auto& [name, text] : sources) EXPECT_EQ(TraceLinesDiffer(text), "") << name;
}
