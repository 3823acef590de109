// The scanner of language B: its lexemes and their places, and its errors.
#include "LanguageB.h"

// The names follow the order of this language's TLexKind, since the value is the index. Language
// A's scanner test defines a function with the same signature, so the two cannot be linked into
// one program.
std::string LexKindMember(TLexKind kind) {
    static const char* const names[] = {"lkSemicolon", "lkIf", "lkThen", "lkElse", "lkIdent",
                                        "lkNumber", "lkAssign", "lkOr", "lkXor", "lkAnd",
                                        "lkLParen", "lkRParen", "lkMarker"};
    return names[kind];
}

using ScannerB = LanguageB;

TEST_F(ScannerB, ScansLexemes) {
    EXPECT_EQ(Kinds(Compile("if a then b:=c else b:=d;").Rows),
              (V{"lkIf", "lkIdent", "lkThen", "lkIdent", "lkAssign", "lkIdent", "lkElse", "lkIdent",
                 "lkAssign", "lkIdent", "lkSemicolon"}));
    EXPECT_EQ(Kinds(Compile("x:=(a or b)and c;").Rows),
              (V{"lkIdent", "lkAssign", "lkLParen", "lkIdent", "lkOr", "lkIdent", "lkRParen", "lkAnd",
                 "lkIdent", "lkSemicolon"}));
    // Keywords are whole words in lower case, so only the last word is one.
    EXPECT_EQ(Kinds(Compile("thenx ifa Else then").Rows), (V{"lkIdent", "lkIdent", "lkIdent", "lkThen"}));
    EXPECT_EQ(Kinds(Compile("if:=x{c}xor\nand").Rows),
              (V{"lkIf", "lkAssign", "lkIdent", "lkXor", "lkAnd"}))
        << "a colon right after a keyword begins :=";
    TResult five = Compile("a := 5;");
    EXPECT_EQ(five.Rows[2], "lkNumber 5 0 6 5");
    // Constants share the grammar symbol "a" with identifiers, although a row shows the value.
    EXPECT_EQ(LexKindText(lkNumber), "a");
    // Parentheses and semicolons sit just after their character.
    EXPECT_EQ(Compile("(a)").Rows, (V{"lkLParen ( 0 1 1", "lkIdent a 0 2 1", "lkRParen ) 0 3 3"}));
    // The ';' has index 7 and offset 8 even after a blank. On the second line '(' has index 10,
    // the line end counting two, and so offset 11.
    EXPECT_EQ(Compile("x := 1 ;\r\n( y)").Rows,
              (V{"lkIdent x 0 1 0", "lkAssign := 0 3 2", "lkNumber 1 0 6 5", "lkSemicolon ; 0 8 8",
                 "lkLParen ( 1 1 11", "lkIdent y 1 3 12", "lkRParen ) 1 4 14"}));
}

TEST_F(ScannerB, ScannerErrors) {
    const std::string marker = "lkMarker Недопустимая лексема ";
    struct {
        const char* Source;
        int Result;
        // For these errors the position field holds a length: 3 for "12y", and 8 for the open
        // comment, six characters and a line end. A ':' at the end of a line does not join a '='
        // on the next one.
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
        EXPECT_EQ(r.Rows[0], c.Marker) << c.Source;
    }
    rtl::TStringList lines;
    lines.SetText("x := 2147483648;");
    TLexList list;
    // Called without Compile, the scanner lets the conversion error out to its caller.
    EXPECT_THROW(ScanSource(lines, list), rtl::EConvertError);
}
