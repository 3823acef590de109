// Language B: scanner, parser, triads and folding.
#include <gtest/gtest.h>

#include <algorithm>

#include "Compile.h"
#include "names/FncTree.h"
#include "LexAuto.h"
#include "Messages.h"
#include "ScanRows.h"
#include "show/StageText.h"
#include "SysUtils.h"
#include "Language.h"
#include "TrdMake.h"
#include "triads/TrdOpt.h"
#include "TreeRun.h"
#include "triads/TriadRun.h"

// Gives LexemeRows in ScanRows.h its kind names, so it stays outside the unnamed namespace to be
// linked. The kind's value is the index: the names must stand in the order of TLexKind, and a kind
// added to the enum needs its name at the same place.
std::string LexKindMember(TLexKind kind) {
    static const char* const names[] = {"lkSemicolon", "lkIf", "lkThen", "lkElse", "lkIdent",
                                        "lkNumber", "lkAssign", "lkOr", "lkXor", "lkAnd",
                                        "lkLParen", "lkRParen", "lkMarker"};
    return names[kind];
}

namespace {

using V = std::vector<std::string>;

// Sets up the identifier table before each test and frees it after, even when an ASSERT ends the
// test early. Tests call Compile and compare the texts in TResult, or go on working with the
// triads it holds.
class LanguageB : public ::testing::Test {
protected:
    void SetUp() override { InitIdentTable(); }
    void TearDown() override { FreeIdentTable(); }

    struct TResult {
        // The line the compilation reports for its error; the scanner cases expect it to count
        // from 1.
        int Scan = 0;
        V Rows;             // the lexemes of the source, or the scan's with its error marker
        std::string Error;  // "syntax N" or "semantic N", N the line from 1
        std::string Listing;
        // Owns the tree and the triads, so a reference from Triads() is good only as long as this
        // result lives.
        std::unique_ptr<TCompilation> C;
        TTriadList& Triads() { return C->Triads; }
    };

    // Runs the stages of Zindel up to the triads as generated; the listing
    // as "1: and (b, c); 2: ...".
    TResult Compile(std::string_view text) {
        TResult r;
        rtl::TStringList lines;
        lines.SetText(text);
        TCompileOptions options;
        // Stopping here leaves folding and the removal of same triads undone, so that tests can
        // call those passes themselves and see the effect of each.
        options.StopAfter = TStage::Triads;
        // The leading :: is needed because the member function of the same name hides the global
        // one.
        r.C = ::Compile(lines, options);
        const TCompilation& c = *r.C;
        r.Scan = c.Error.Line;
        r.Rows = LexemeRows(c.Lexemes);
        // After a lexical error the rows hold the error marker the tests look for, so this return
        // must come before the last row is dropped.
        if (c.Status == TCompileStatus::LexicalError) return r;
        r.Rows.pop_back();  // the end marker
        // The text of the lexeme follows the line, as in "semantic 2 7". It is still CP1251 here,
        // while the rows are already UTF-8. Listing stays empty when there is an error.
        if (const TLexem* at = c.Error.Lexem)
            r.Error = (c.Status == TCompileStatus::SyntaxError ? "syntax " : "semantic ") +
                      std::to_string(at->Line() + 1) + " " + LexemText(*at);
        else
            r.Listing = Listing(c.Triads);
        return r;
    }
    static std::string Listing(const TTriadList& triads) {
        std::string text;
        for (std::string line : MarkedTriadLines(triads)) {
            // Each line must have a TAB after its number; without one, find gives npos and replace
            // throws.
            line.replace(line.find('\t'), 1, " ");
            text += (text.empty() ? "" : "; ") + line;
        }
        return text;
    }
};

// Cuts each row at its first blank, so "lkNumber 5 0 6 5" becomes "lkNumber".
std::vector<std::string> Kinds(const V& rows) {
    V kinds;
    for (const std::string& row : rows) kinds.push_back(row.substr(0, row.find(' ')));
    return kinds;
}

}  // namespace

TEST_F(LanguageB, ScansLexemes) {
    EXPECT_EQ(Kinds(Compile("if a then b:=c else b:=d;").Rows),
              (V{"lkIf", "lkIdent", "lkThen", "lkIdent", "lkAssign", "lkIdent", "lkElse", "lkIdent",
                 "lkAssign", "lkIdent", "lkSemicolon"}));
    EXPECT_EQ(Kinds(Compile("x:=(a or b)and c;").Rows),
              (V{"lkIdent", "lkAssign", "lkLParen", "lkIdent", "lkOr", "lkIdent", "lkRParen", "lkAnd",
                 "lkIdent", "lkSemicolon"}));
    // Keywords count only as whole words and in lower case. This source does not parse, but the
    // rows are taken from the scan and are filled all the same.
    EXPECT_EQ(Kinds(Compile("thenx ifa Else then").Rows), (V{"lkIdent", "lkIdent", "lkIdent", "lkThen"}));
    EXPECT_EQ(Kinds(Compile("if:=x{c}xor\nand").Rows),
              (V{"lkIf", "lkAssign", "lkIdent", "lkXor", "lkAnd"}))
        << "a colon right after a keyword begins :=";
    TResult five = Compile("a := 5;");
    // The fields are kind, text, line from 0, position in the line from 1, and offset in the
    // source from 0.
    EXPECT_EQ(five.Rows[2], "lkNumber 5 0 6 5");
    // The text of the kind is not the text of the lexeme, which is "5" in the row above.
    EXPECT_EQ(LexKindText(lkNumber), "a");
    // Parentheses and semicolons sit just after their character.
    EXPECT_EQ(Compile("(a)").Rows, (V{"lkLParen ( 0 1 1", "lkIdent a 0 2 1", "lkRParen ) 0 3 3"}));
    // The first line with its CR LF has 10 characters, and the offset counts on across lines while
    // the position starts again. So "(" at index 10 has position 1 and offset 11, one past its
    // index, while "y" at index 12 has position 3 and offset 12.
    EXPECT_EQ(Compile("x := 1 ;\r\n( y)").Rows,
              (V{"lkIdent x 0 1 0", "lkAssign := 0 3 2", "lkNumber 1 0 6 5", "lkSemicolon ; 0 8 8",
                 "lkLParen ( 1 1 11", "lkIdent y 1 3 12", "lkRParen ) 1 4 14"}));
}

// The last number of a marker is the offset of the lexeme that failed: "12y" is reported at 5,
// where the number starts, and a colon parted from its "=" at the colon.
TEST_F(LanguageB, ScannerErrors) {
    const std::string marker = "lkMarker Недопустимая лексема ";
    struct {
        const char* Source;
        int Result;
        std::string Marker;
    } cases[] = {
        {"a := b + c", 1, marker + "0 1 7"},
        {"a := -1", 1, marker + "0 1 5"},
        {"x := 12y;", 1, marker + "0 3 5"},
        {"a :\n= b", 1, marker + "0 1 2"},
        {"a . b", 1, marker + "0 1 2"},
        {"{ note", 1, "lkMarker Незакрытый комментарий 0 8 0"},
    };
    for (auto& c : cases) {
        TResult r = Compile(c.Source);
        EXPECT_EQ(r.Scan, c.Result) << c.Source;
        ASSERT_FALSE(r.Rows.empty());
        // The marker is the first row even when good lexemes came before the error, as in "a := b
        // + c".
        EXPECT_EQ(r.Rows[0], c.Marker) << c.Source;
    }
    rtl::TStringList lines;
    lines.SetText("x := 2147483648;");
    TLexList list;
    // A number above 2147483647 is no lexical error with a marker: the conversion's exception
    // leaves the scanner.
    EXPECT_THROW(ScanSource(lines, list), rtl::EConvertError);
}

// ^N is the result of triad N, or in "if" and "jmp" the triad to go to. An "if" jumps when its
// condition is zero, and "*" marks a triad that is jumped to. In "if a then x := b else y := c;"
// triad 1 goes to 4, the else branch, and the jmp at 3 skips it to reach 5. The cases also show
// that "and" binds tighter than "or" and "xor", which are equal and group from the left, and that
// an "else" belongs to the nearest "if".
TEST_F(LanguageB, ParsesAndMakesTriads) {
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
        TResult r = Compile(c.Source);
        EXPECT_EQ(r.Error, "") << c.Source;
        EXPECT_EQ(r.Listing, c.Listing) << c.Source;
    }
}

// A syntax error names the lexeme at which the parser can go no further, which may come after the
// real slip: "x := or a;" stops at ";" and not at "or". The end marker stands for a source that
// ends too soon, and in an empty one its line is -1, hence "syntax 0". A number on the left of :=
// passes the parser and is refused only as a semantic error.
TEST_F(LanguageB, SyntaxAndSemanticErrors) {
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
        EXPECT_EQ(rtl::Cp1251ToUtf8(error), c.Error) << c.Source;
    }
}

TEST_F(LanguageB, FoldsBitwise) {
    EXPECT_EQ(CalcOperation(tdOr, 5, 2), 7);
    EXPECT_EQ(CalcOperation(tdAnd, 6, 3), 2);
    EXPECT_EQ(CalcOperation(tdXor, 12, 10), 6);
    // An assignment has no value to fold, and the result for it is 0.
    EXPECT_EQ(CalcOperation(tdAssign, 1, 1), 0);

    TResult r = Compile("x := (5 or 2) and (12 xor 10);");
    FoldConstants(r.Triads());
    // Folded triads stay in place as C with their value, and operands that referred to them now
    // hold the number: 7 and 6 gives 6. Deleting them afterwards renumbers the rest.
    EXPECT_EQ(Listing(r.Triads()), "1: C (7, 0); 2: C (6, 0); 3: C (6, 0); 4: := (x, 6); 5: nop (0, 0)");
    r.Triads().DeleteTriadsOfKind(tdConst);
    EXPECT_EQ(Listing(r.Triads()), "1: := (x, 6); 2: nop (0, 0)");

    TResult same = Compile("x := ((a and b) or c) xor ((a and b) or c);");
    RemoveSameTriads(same.Triads());
    // One replacement makes the next possible. Triad 3 repeats triad 1, so the operand ^3 of triad
    // 4 becomes ^1, and only then is triad 4 equal to triad 2. The xor of two equal operands is
    // left as it is.
    EXPECT_EQ(Listing(same.Triads()), "1: and (a, b); 2: or (^1, c); 3: same (^1, 0); 4: same (^2, 0); "
                                    "5: xor (^2, ^2); 6: := (x, ^5); 7: nop (0, 0)");
}

// The tree is run as the program runs: a variable operand is read when its
// operation runs, after an assignment in the other operand; an operation
// on the left runs before the right operand.
TEST_F(LanguageB, RunsTheTreeInTheProgramsOrder) {
    const struct {
        const char* Source;
        // The value of t when f starts as 1. In the first case f is read after it became 2, so 2
        // or 2 gives 2; reading it early would give 3. In the second the parentheses make an
        // operation that runs first and keeps the old 1, so 1 or 2 gives 3.
        int32_t T;
    } cases[] = {
        {"t := f or f := 2;", 2},
        {"t := (f xor 0) or f := 2;", 3},
        {"t := f xor f := 3;", 0},
        {"if f then t := f or f := 4 else t := 7;", 4},
    };
    for (const auto& c : cases) {
        TResult r = Compile(c.Source);
        ASSERT_TRUE(r.C->Root) << c.Source;
        const TStartValues start{{"f", 1}};
        const TRunResult tree = RunTree(*r.C->Root, start);
        const TRunResult triads = RunTriadList(r.Triads(), start);
        // Both ways of running must give the expected value, not just agree with each other.
        for (const TRunResult* run : {&tree, &triads}) {
            const auto t = std::find_if(run->Vars.begin(), run->Vars.end(), [](const auto& v) { return v.first == "t"; });
            // Stops the test here, because the iterator is dereferenced next.
            ASSERT_NE(t, run->Vars.end()) << c.Source;
            EXPECT_EQ(t->second, c.T) << c.Source << (run == &tree ? " (tree)" : " (triads)");
        }
    }
}
