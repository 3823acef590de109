/*
 * Checks the parser of language A, first against literal expectations: short sources become
 * bracketed trees or the position of the lexeme where the parse stopped, and very deep ones have
 * to get through to triads. The later tests compare two routes to one result. A scan followed by a
 * parse is set against a parse that runs alongside the scan, both reduced to the same record of
 * strings. The stack a timeline gives for each parser step is set against the stack column of the
 * parse trace.
 */
#include <gtest/gtest.h>

#include "Cp1251.h"
#include "IdentTableTest.h"
#include "LexAuto.h"
#include "Messages.h"
#include "PipelineA.h"
#include "front/ScanParse.h"
#include "show/Timeline.h"
#include "show/TraceText.h"
#include "ScanRows.h"
#include "SysUtils.h"

namespace {

using ParserA = WithIdentTable;

// A small tree as "rule(child child ...)", terminals by their text.
std::string Bracket(const TSymbol& s) {
    if (s.SymbKind() == skTerminal) return rtl::Cp1251ToUtf8(SymbolText(s));
    // An inner node shows the number of its rule, so x := 1 comes out as 9(x := 28(1)): rule 9
    // with three children, the last being rule 28 over the constant. The recursion goes as deep as
    // the tree, so this suits short sources only.
    std::string text = std::to_string(s.Rule()) + "(";
    for (int i = 0; i < s.ChildCount(); ++i) text += (i ? " " : "") + Bracket(*s.Child(i));
    return text + ")";
}

std::string Parse(std::string_view source) {
    // A null Root is taken as a failed parse, and ErrorAt() then supplies the line and position.
    auto c = CompileA(source);
    return c->Root ? Bracket(*c->Root) : "error at " + c->ErrorAt();
}

}  // namespace

TEST_F(ParserA, BuildsTrees) {
    struct {
        const char* Source;
        // The nesting pins down precedence and grouping. In a < b or c < d and e = f xor g <> h,
        // rule 13 (and) sits inside rule 10 (or), and that inside rule 11 (xor): and binds
        // tighter, while or and xor group from the left.
        const char* Tree;
    } cases[] = {
        {"prog x := 1 end.", "1(prog 9(x := 28(1)) end.)"},
        // The ")" of (y) meets else: the parenthesised expression goes first.
        {"prog if (a < b) x := (y) else x := 1 end.",
         "1(prog 5(if ( 15(27(a) < 27(b)) ) 9(x := 26(( 27(y) ))) else 9(x := 28(1))) end.)"},
        {"prog if (a < b) x := -(y) else x := 1 end.",
         "1(prog 5(if ( 15(27(a) < 27(b)) ) 9(x := 24(- 26(( 27(y) )))) else 9(x := 28(1))) end.)"},
        // Dangling else: it belongs to the inner if.
        {"prog if (a < b) if (c < d) x := 1 else x := 2 end.",
         "1(prog 6(if ( 15(27(a) < 27(b)) ) 5(if ( 15(27(c) < 27(d)) ) 9(x := 28(1)) else "
         "9(x := 28(2)))) end.)"},
        {"prog if (a < b and c < d) x := 1 end.",
         "1(prog 6(if ( 13(15(27(a) < 27(b)) and 15(27(c) < 27(d))) ) 9(x := 28(1))) end.)"},
        {"prog if (a < b or c < d and e = f xor g <> h) x := 1 end.",
         "1(prog 6(if ( 11(10(15(27(a) < 27(b)) or 13(15(27(c) < 27(d)) and 17(27(e) = 27(f)))) "
         "xor 18(27(g) <> 27(h))) ) 9(x := 28(1))) end.)"},
        {"prog x := a - b + - -c end.",
         "1(prog 9(x := 22(21(27(a) - 27(b)) + 24(- 24(- 27(c))))) end.)"},
        {"prog x := y := 1 end.", "1(prog 9(x := 9(y := 28(1))) end.)"},
        {"prog if (not (a > b)) y end.",
         "1(prog 6(if ( 20(not ( 16(27(a) > 27(b)) )) ) 27(y)) end.)"},
        // Trailing semicolons before end., end and another ";".
        {"prog x := 1; end.", "1(prog 4(9(x := 28(1)) ;) end.)"},
        {"prog x := 1;; y end.", "1(prog 3(4(9(x := 28(1)) ;) ; 27(y)) end.)"},
        {"prog begin y; end end.", "1(prog 7(begin 4(27(y) ;) end) end.)"},
        // A loop may end a block, alone and nested.
        {"prog begin while (a < b) do a := a + 1 end end.",
         "1(prog 7(begin 8(while ( 15(27(a) < 27(b)) ) do 9(a := 22(27(a) + 28(1)))) end) end.)"},
        {"prog begin while (a < b) do while (c < d) do begin c := 1 end end; y end.",
         "1(prog 3(7(begin 8(while ( 15(27(a) < 27(b)) ) do 8(while ( 15(27(c) < 27(d)) ) do "
         "7(begin 9(c := 28(1)) end))) end) ; 27(y)) end.)"},
        {"prog if (a < b) begin while (a < b) do a := 1 end else y end.",
         "1(prog 5(if ( 15(27(a) < 27(b)) ) 7(begin 8(while ( 15(27(a) < 27(b)) ) do "
         "9(a := 28(1))) end) else 27(y)) end.)"},
    };
    for (auto& c : cases) EXPECT_EQ(Parse(c.Source), c.Tree) << c.Source;
}

// The lexeme reported is the one the parser could not get past, which may lie well after the place
// that looks odd. In prog; x := 1 end. the error falls on end. at position 14, not on the first
// semicolon. Positions in a line count from 1; a position of 0 belongs to the end marker.
TEST_F(ParserA, ReportsTheLexemeOfASyntaxError) {
    struct {
        const char* Source;
        const char* At;  // line (from 1) and pos of the error lexeme
    } cases[] = {
        {"prog x := not (a < b) end.", "1 11"},
        {"prog x := (a < b) end.", "1 19"},
        {"prog x := a < b end.", "1 13"},
        {"prog if (a and b) x := 1 end.", "1 17"},
        {"prog if (x) y := 1 end.", "1 20"},
        {"prog if (a < b < c) x := 1 end.", "1 16"},
        {"prog if (not a) x := 1 end.", "1 14"},
        {"prog end.", "1 0"},
        {"prog; x := 1 end.", "1 14"},
        {"prog if (a < b) x := 1; else x := 2 end.", "1 25"},
        {"prog x := 1 end. prog", "1 18"},
        {"prog x := 1", "1 0"},
        {"prog x := 1\r\n\r\n", "2 0"},
        {"", "0 0"},
        {"x := 1 end.", "1 1"},
    };
    for (auto& c : cases) EXPECT_EQ(Parse(c.Source), std::string("error at ") + c.At) << c.Source;
}

TEST_F(ParserA, AnErrorIsTheLexemeOfTheListWhereTheParseStopped) {
    auto c = CompileA("prog x := 1 end. prog");
    ASSERT_TRUE(c->SyntaxError);
    // Lexemes count from 0: prog, x, :=, 1 and end. take 0 to 4. Comparing addresses shows that
    // the error points into the compilation's own list and not at a copy.
    EXPECT_EQ(c->SyntaxError, &c->C->Lexemes.GetLexem(5)) << "the second prog, after end.";
    EXPECT_EQ(LexemText(*c->SyntaxError), "prog");
    EXPECT_FALSE(c->Root);
}

TEST_F(ParserA, DeepShapesParseAndTranslateWithoutRecursion) {
    // One call per level at this depth could exhaust the call stack, so the parse and the
    // translation have to keep their own.
    const int n = 100000;
    struct {
        std::string Source;
        // The last 2 in each formula are the final assignment and the closing nop. Each level adds
        // its own: a nested if gives a comparison and an if, hence 2 * n; a while adds a jmp,
        // hence 3 * n; an if with else has comparison, if, assignment and jmp, hence 4 * n.
        // Brackets and begin blocks add none.
        int Triads;
    } cases[] = {
        {"prog x := " + Repeat("(", n) + "a" + Repeat(")", n) + " end.", 2},
        {"prog x := " + Repeat("(a + ", n) + "1" + Repeat(")", n) + " end.", n + 2},
        {"prog x := " + Repeat("-", n) + "a end.", n + 2},
        {"prog " + Repeat("begin ", n) + "x := 1" + Repeat(" end", n) + " end.", 2},
        {"prog " + Repeat("if (a < b) ", n) + "x := 1 end.", 2 * n + 2},
        {"prog " + Repeat("while (a < b) do ", n) + "x := 1 end.", 3 * n + 2},
        {"prog " + Repeat("x := x + 1; ", n) + "y := 0 end.", 2 * n + 2},
        {"prog " + Repeat("if (a < b) x := 1 else ", n) + "x := 2 end.", 4 * n + 2},
    };
    for (auto& c : cases) {
        auto compiled = CompileA(c.Source);
        ASSERT_TRUE(compiled->Built()) << c.Source.substr(0, 40) << " " << compiled->ErrorAt();
        EXPECT_EQ(compiled->Triads.Count(), c.Triads) << c.Source.substr(0, 40);
    }
}

namespace {

// What a scan and a parse leave: the error line, the lexeme rows, and the
// tree or the lexeme of the syntax error.
struct TScanParseOutcome {
    int ErrorLine = 0;
    std::vector<std::string> Rows;
    std::vector<std::string> Tree;
    std::string ErrorLexeme;
    bool operator==(const TScanParseOutcome&) const = default;
};

// Everything is copied into strings, so an outcome stays valid after the lexeme list and stack it
// was read from are gone.
TScanParseOutcome Outcome(int line, const TParseResult& parsed, const TLexList& list) {
    TScanParseOutcome o{line, LexemeRows(list), {}, ""};
    if (parsed.Root) o.Tree = TreeLines(*parsed.Root);
    if (const TLexem* at = parsed.ErrorAt)
        o.ErrorLexeme = LexemText(*at) + " " + std::to_string(at->Line()) + " " + std::to_string(at->Pos());
    return o;
}

// The marker stands at the end of the text, on the last line, at position 0. If the source has no
// lines, its line is -1.
TLexem EndMarkerOf(const rtl::TStringList& source) {
    return TLexem::CreateMarker(msg::EndMarker(), static_cast<int>(source.TextLength()), source.Count() - 1, 0);
}

TScanParseOutcome OneAfterTheOther(const rtl::TStringList& source) {
    TLexList list;
    TSymbStack stack;
    const int line = ScanSource(source, list);
    // A failed scan is not parsed, so the outcome has neither a tree nor an error lexeme, and its
    // rows have no end marker.
    if (line != 0) return Outcome(line, {}, list);
    list.Add(EndMarkerOf(source));
    return Outcome(0, ParseLexemes(list, stack), list);
}

// The stack comes from the caller, who looks at it after the call.
TScanParseOutcome Alongside(const rtl::TStringList& source, TSymbStack& stack) {
    TLexList list;
    const TScanParse r = ScanAndParse(
        source, list, stack,
        [](const rtl::TStringList& lines, TLexList& l, std::optional<TLexem>& marker) {
            // The marker goes to the scanner up front here, whereas the sequential route adds it
            // after the scan. As the rows are compared too, it has to end up in the list just when
            // the scan succeeds.
            return ScanSource(lines, l, marker);
        },
        EndMarkerOf(source));
    return Outcome(r.ErrorLine, r.Parse, list);
}

}  // namespace

// The parser that follows the scanner on a second thread ends with what a
// scan and then a parse give, over many chunks of lexemes and with errors
// early and late.
TEST_F(ParserA, ParsingAlongsideTheScanGivesTheSameResults) {
    // One repetition is 27 lexemes, so the body has 21600.
    const std::string body = Repeat("x := (a + 1) - b; if (a < b) x := -a else begin y := 2 end; ", 800);
    const std::string cases[] = {
        "prog x := 1 end.",
        "prog " + body + "x := 1 end.",
        "prog x := ; " + body + "x := 1 end.",
        "prog " + body + "x := 1 end. x",
        "prog " + body + "x := 1 # end.",
        "prog # " + body,
        "prog " + body + "x := 1 { open",
        "prog " + body,
        "",
    };
    for (const std::string& text : cases) {
        rtl::TStringList source;
        source.SetText(text);
        TSymbStack stack;
        const TScanParseOutcome expected = OneAfterTheOther(source);
        const TScanParseOutcome got = Alongside(source, stack);
        EXPECT_EQ(got.ErrorLine, expected.ErrorLine) << text.substr(0, 60);
        EXPECT_EQ(got.Rows, expected.Rows) << text.substr(0, 60);
        EXPECT_EQ(got.Tree, expected.Tree) << text.substr(0, 60);
        EXPECT_EQ(got.ErrorLexeme, expected.ErrorLexeme) << text.substr(0, 60);
        if (expected.ErrorLine != 0) {
            EXPECT_EQ(stack.Count(), 0) << "the parse of a failed scan is dropped";
        }
    }
}

TEST_F(ParserA, ParsingAlongsideTheScanPassesOnItsException) {
    rtl::TStringList source;
    // 2147483648 is one more than a signed 32-bit integer holds. The 12000 lexemes of the repeated
    // statements come before it, so the parse can be well under way when the conversion throws.
    source.SetText("prog " + Repeat("x := 1; ", 3000) + "x := 2147483648 end.");
    TSymbStack stack;
    EXPECT_THROW(Alongside(source, stack), rtl::EConvertError);
    EXPECT_EQ(stack.Count(), 0);
}

// The stack a timeline shows at each parser step is the one the parse
// trace prints, for nested parentheses, conditions and loops and for a
// syntax error; only the bottom marker is named apart.
TEST_F(ParserA, TheTimelinesStackIsTheTracesStack) {
    const char* sources[] = {
        "prog\r\n  a := ((2 + InpVar) - (3 - -a));\r\n  if (a < InpVar) if (a < 3) a := (a) else a := -(a);\r\n"
        "  while (a > 0) do a := a - 1;\r\n  CompileTest := a\r\nend.\r\n",
        "prog\r\n  s := (1;\r\nend.\r\n",
    };
    for (const char* text : sources) {
        rtl::TStringList source;
        source.SetText(text);
        const std::shared_ptr<const TCompilation> c = CompileForTimeline(source, {});
        const TTimeline timeline(c, source, {}, {}, nullptr, 0);
        // This compares pointers, not characters: text is a copy of the array element, so it
        // equals sources[0] in the first round only.
        EXPECT_EQ(c->Root != nullptr, text == sources[0]) << "the first parses";
        std::vector<std::string> parse;
        TParseTraceLines tracer([&](const std::string& line) { parse.push_back(line); });
        TCompileOptions traced;
        traced.ParseTrace = &tracer;
        traced.StopAfter = TStage::Tree;
        Compile(source, traced);
        // The loop below uses a trace line's index as the step's offset in the phase, so there has
        // to be one line per step.
        ASSERT_EQ(timeline.PhaseEnd(TPhase::Parse) - timeline.PhaseStart(TPhase::Parse), static_cast<long>(parse.size()));
        // The trace's row of an error shows the stack after the stop.
        const int compared = static_cast<int>(parse.size()) - (c->Root ? 0 : 1);
        for (int row = 0; row < compared; ++row) {
            const std::string& line = parse[static_cast<size_t>(row)];
            // The stack is the second tab-separated column of a trace line. If no second tab
            // follows, the count is huge and substr takes the rest of the line.
            const size_t from = line.find('\t') + 1;
            const std::string traced = line.substr(from, line.find('\t', from) - from);
            // The trace is in code page 1251, where this marker takes 12 bytes against 23 in
            // UTF-8; its size is also used below to cut it off.
            const std::string marker = rtl::Utf8ToCp1251("Начало файла");
            ASSERT_EQ(traced.rfind(marker, 0), 0u) << traced;
            const std::vector<std::string> stack = timeline.Stack(timeline.PhaseStart(TPhase::Parse) + row, TLanguage::Russian);
            std::string shown;
            // Starts at 1 to leave out the bottom marker. Each symbol brings its leading space, as
            // in the trace, so a stack with nothing but the marker gives an empty string on both
            // sides.
            for (size_t i = 1; i < stack.size(); ++i) shown += " " + stack[i];
            EXPECT_EQ(shown, traced.substr(marker.size()))
                << "step " << row + 1 << " of " << text;
        }
    }
}
