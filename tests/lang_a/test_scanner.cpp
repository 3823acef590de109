/*
 * Runs short source texts through language A's scanner and compares the lexemes it leaves with
 * expected ones. Scan hands a text to ScanSource and turns the filled list into rows of the form
 * "kind text line position offset", with line and offset counted from 0 and position from 1. Where
 * places do not matter, Kinds cuts the rows down to their first word. The identifier table is
 * passed to no call here, so it is state that the scans share.
 */
#include <gtest/gtest.h>

#include "IdentTableTest.h"
#include "names/FncTree.h"
#include "LexAuto.h"
#include "ScanRows.h"
#include "SysUtils.h"

// The enumerator's value is the index, so the names must stand in the order of TLexKind, from
// lkProg at 0 to lkMarker at 25. A kind added in the middle of the enum without a name here shifts
// the names after it. The function stays outside the unnamed namespace to keep external linkage.
std::string LexKindMember(TLexKind kind) {
    static const char* const names[] = {
        "lkProg", "lkFinish", "lkSemicolon", "lkIf", "lkLParen", "lkRParen", "lkElse",
        "lkBegin", "lkEnd", "lkWhile", "lkDo", "lkIdent", "lkNumber", "lkAssign", "lkOr",
        "lkXor", "lkAnd", "lkLess", "lkGreater", "lkEqual", "lkNotEqual", "lkNot", "lkMinus",
        "lkPlus", "lkUnaryMinus", "lkMarker"};
    return names[kind];
}

namespace {

struct TScan {
    // 0 after a complete scan, otherwise the number, from 1, of the line where the scan stopped.
    int Result;
    // After an error row 0 is the marker, and the lexemes found before the error follow it.
    std::vector<std::string> Rows;
};

// The rows own their strings, so they outlive the list. An exception from ScanSource passes
// through and the list is lost with it.
TScan Scan(std::string_view text) {
    rtl::TStringList lines;
    lines.SetText(text);
    TLexList list;
    int result = ScanSource(lines, list);
    return {result, LexemeRows(list)};
}

using ScannerA = WithIdentTable;

// Only the kinds, for the cases where positions do not matter.
std::vector<std::string> Kinds(const TScan& scan) {
    std::vector<std::string> kinds;
    for (const std::string& row : scan.Rows) kinds.push_back(row.substr(0, row.find(' ')));
    return kinds;
}

using V = std::vector<std::string>;

}  // namespace

// A '-' is lkMinus after an operand and lkUnaryMinus after :=, a bracket that opens, an operator
// or a keyword such as if. A comment in between does not change this: "x {a\n\nb} -1" subtracts,
// "x:= {a\n\nb} -1" negates. Keywords match whole words in lower case, so iff, If and end2 are
// identifiers.
TEST_F(ScannerA, RecognisesLexemeKinds) {
    struct {
        const char* Source;
        V Kinds;
    } cases[] = {
        {"a := b - -c;", {"lkIdent", "lkAssign", "lkIdent", "lkMinus", "lkUnaryMinus", "lkIdent", "lkSemicolon"}},
        {"x:=-1", {"lkIdent", "lkAssign", "lkUnaryMinus", "lkNumber"}},
        {"(-1)", {"lkLParen", "lkUnaryMinus", "lkNumber", "lkRParen"}},
        {"if(a<>b)", {"lkIf", "lkLParen", "lkIdent", "lkNotEqual", "lkIdent", "lkRParen"}},
        {"iff If end2 done", {"lkIdent", "lkIdent", "lkIdent", "lkIdent"}},
        {"end.", {"lkFinish"}},
        {"b>a e>be", {"lkIdent", "lkGreater", "lkIdent", "lkIdent", "lkGreater", "lkIdent"}},
        {"x or not", {"lkIdent", "lkOr", "lkNot"}},
        {"prog while do begin else xor and",
         {"lkProg", "lkWhile", "lkDo", "lkBegin", "lkElse", "lkXor", "lkAnd"}},
        {"a<b a< -b a<(b) a<1 a<x a<{c}b",
         {"lkIdent", "lkLess", "lkIdent", "lkIdent", "lkLess", "lkUnaryMinus", "lkIdent",
          "lkIdent", "lkLess", "lkLParen", "lkIdent", "lkRParen", "lkIdent", "lkLess",
          "lkNumber", "lkIdent", "lkLess", "lkIdent", "lkIdent", "lkLess", "lkIdent"}},
        {"1+2-3=4>5;6", {"lkNumber", "lkPlus", "lkNumber", "lkMinus", "lkNumber", "lkEqual",
                         "lkNumber", "lkGreater", "lkNumber", "lkSemicolon", "lkNumber"}},
        {"if-1 not(a) do{x}-1", {"lkIf", "lkUnaryMinus", "lkNumber", "lkNot", "lkLParen",
                                 "lkIdent", "lkRParen", "lkDo", "lkUnaryMinus", "lkNumber"}},
        {"a\n-b", {"lkIdent", "lkMinus", "lkIdent"}},
        {"if\n-b", {"lkIf", "lkUnaryMinus", "lkIdent"}},
        {"x {a\n\nb} -1", {"lkIdent", "lkMinus", "lkNumber"}},
        {"x:= {a\n\nb} -1", {"lkIdent", "lkAssign", "lkUnaryMinus", "lkNumber"}},
        {"", {}},
        {"\n\n", {}},
    };
    for (auto& c : cases) {
        TScan scan = Scan(c.Source);
        EXPECT_EQ(scan.Result, 0) << c.Source;
        EXPECT_EQ(Kinds(scan), c.Kinds) << c.Source;
    }
}

TEST_F(ScannerA, PositionsAndOffsets) {
    TScan scan = Scan("a:=1;\r\nb:=2;");
    EXPECT_EQ(scan.Result, 0);
    // The first ';' has index 4 but offset 5, because it comes out together with the 1 before it.
    // The b starts at 7: five characters and a line end of two.
    EXPECT_EQ(scan.Rows, (V{"lkIdent a 0 1 0", "lkAssign := 0 2 1", "lkNumber 1 0 4 3",
                            "lkSemicolon ; 0 5 5", "lkIdent b 1 1 7", "lkAssign := 1 2 8",
                            "lkNumber 2 1 4 10", "lkSemicolon ; 1 5 12"}));
    // A lexeme emitted together with the word before it sits after its character.
    EXPECT_EQ(Scan("a := 1 ;").Rows[3], "lkSemicolon ; 0 8 7");
    EXPECT_EQ(Scan("if(a)").Rows, (V{"lkIf if 0 1 0", "lkLParen ( 0 3 3", "lkIdent a 0 4 3",
                                     "lkRParen ) 0 5 5"}));
    EXPECT_EQ(Scan("a<-b").Rows, (V{"lkIdent a 0 1 0", "lkLess < 0 2 1",
                                    "lkUnaryMinus - 0 3 3", "lkIdent b 0 4 3"}));
    // A bare \n also counts as two characters in the offset: two empty lines give 4, the two
    // blanks make it 6.
    EXPECT_EQ(Scan("\n\n  end.").Rows, (V{"lkFinish end. 2 3 6"}));
    // A tab is one character in both the position and the offset.
    EXPECT_EQ(Scan("x\tif").Rows, (V{"lkIdent x 0 1 0", "lkIf if 0 3 2"}));
}

TEST_F(ScannerA, EndIsFollowedLikeALineEnd) {
    for (const char* source : {"end ;", "end;", "end\n;", "end {c} ;", "end{c};"}) {
        TScan scan = Scan(source);
        EXPECT_EQ(scan.Result, 0) << source;
        EXPECT_EQ(Kinds(scan), (V{"lkEnd", "lkSemicolon"})) << source;
    }
    // Other keywords keep expecting an operand after a blank.
    EXPECT_EQ(Scan("begin ;").Result, 1);
    EXPECT_EQ(Scan("begin\n;").Result, 0);
    // With a blank after it, end counts as a finished operand and '-' subtracts. Right after end,
    // the same '-' is unary.
    EXPECT_EQ(Kinds(Scan("end -1")), (V{"lkEnd", "lkMinus", "lkNumber"}));
    EXPECT_EQ(Kinds(Scan("end-1")), (V{"lkEnd", "lkUnaryMinus", "lkNumber"}));
}

TEST_F(ScannerA, ReportsInvalidLexemes) {
    struct {
        const char* Source;
        int Result;
        // The middle number is the length of the rejected piece, not a column: "12x" at offset 5
        // gives "0 3 5". "<=" is rejected whole with length 2, while in "a >= b" the '>' is
        // already a lexeme and only '=' is rejected, at offset 3.
        const char* Marker;  // "line pos offset" of the marker at index 0
        int Emitted;         // lexemes before the marker
    } cases[] = {
        {"a := 12x", 1, "0 3 5", 2},
        {"end .", 1, "0 1 4", 1},
        {"a <= b", 1, "0 2 2", 1},
        {"a >= b", 1, "0 1 3", 2},
        {"x\n}", 2, "1 1 3", 1},
        {"a.b", 1, "0 2 0", 0},
        {"x := Жук", 1, "0 1 5", 2},
        {"a\nb :", 2, "1 1 5", 2},
        {"not\n:", 2, "1 1 5", 1},
        {"if:", 1, "0 3 0", 0},
        {"x:y", 1, "0 2 1", 1},
        {"a := ;", 1, "0 1 5", 2},
        {"a := +1", 1, "0 1 5", 2},
    };
    // CP1251 holds all these letters, so the round trip gives back the same text.
    const std::string marker = rtl::Cp1251ToUtf8(rtl::Utf8ToCp1251("Недопустимая лексема"));
    for (auto& c : cases) {
        TScan scan = Scan(c.Source);
        EXPECT_EQ(scan.Result, c.Result) << c.Source;
        // Has to stop the test here, since the next check reads row 0.
        ASSERT_FALSE(scan.Rows.empty()) << c.Source;
        EXPECT_EQ(scan.Rows[0], "lkMarker " + marker + " " + c.Marker) << c.Source;
        EXPECT_EQ(static_cast<int>(scan.Rows.size()) - 1, c.Emitted) << c.Source;
    }
}

TEST_F(ScannerA, ReportsAnUnclosedComment) {
    const std::string marker = "lkMarker Незакрытый комментарий ";
    TScan one = Scan("{ comment");
    EXPECT_EQ(one.Result, 1);
    // Nine characters and one line end of two make the length 11.
    EXPECT_EQ(one.Rows, (V{marker + "0 11 0"}));
    TScan many = Scan("a := 1 {x\r\n\r\nyz");
    EXPECT_EQ(many.Result, 3);
    EXPECT_EQ(many.Rows[0], marker + "2 10 7") << "from the brace to the end, with three line ends";
    EXPECT_EQ(many.Rows.size(), 4u);
}

TEST_F(ScannerA, ConstantsUpToTheLargestInteger) {
    EXPECT_EQ(Scan("2147483647").Rows, (V{"lkNumber 2147483647 0 1 0"}));
    // The constant is kept as a number, so leading zeros do not come back.
    EXPECT_EQ(Scan("007;").Rows[0], "lkNumber 7 0 1 0");

    // ScanSource is called directly because the list has to be looked at after the exception.
    rtl::TStringList lines;
    lines.SetText("a := 1; b := 2147483648; c");
    TLexList list;
    try {
        ScanSource(lines, list);
        FAIL() << "no conversion failure";
    } catch (const rtl::EConvertError& e) {
        EXPECT_STREQ(e.what(), "'2147483648' is not a valid integer value");
    }
    // The six are a, :=, 1, ;, b and the second :=.
    EXPECT_EQ(list.Count(), 6) << "lexemes before the constant stay";
}

TEST_F(ScannerA, EntersIdentifiersIntoTheTable) {
    TScan scan = Scan("x X x1 _y iff");
    EXPECT_EQ(scan.Result, 0);
    // The names come in character code order, capitals before '_' before small letters, and x and
    // X are two entries. The exact match needs a table without names from earlier tests.
    EXPECT_EQ(JoinIdentNames(",", "", ""), "X,_y,iff,x,x1");
}
