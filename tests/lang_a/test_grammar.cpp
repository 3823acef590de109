/*
 * Pins the operator-precedence grammar behind the parser: the texts and left sides of its rules,
 * the matrix of relations between terminals, the adjustment of one relation, and the tables that
 * show them to a reader. In the matrix the first argument is the terminal on top of the stack and
 * the second is the one coming in. '<' and '=' shift, '>' reduces, and a blank means the two may
 * not meet, which is a syntax error.
 */
#include <gtest/gtest.h>

#include <set>

#include "SyntRule.h"
#include "Cp1251.h"
#include "front/SyntSymb.h"
#include "show/TraceRows.h"

namespace {
std::string Text(int kind) { return LexKindText(static_cast<TLexKind>(kind)); }
}  // namespace

TEST(GrammarA, RuleTableAndNames) {
    EXPECT_STREQ(RuleTable(1), "progEend.");
    EXPECT_STREQ(RuleTable(9), "a:=E");
    EXPECT_STREQ(RuleTable(20), "not(B)");
    EXPECT_STREQ(RuleTable(28), "c");
    // Only the length is pinned for these rules, whose right sides are a single symbol of one
    // character.
    for (int rule : {2, 12, 14, 23, 25}) EXPECT_EQ(std::string(RuleTable(rule)).size(), 1u);
    // Rules 10 to 20 give a B and the others in this range give an E, so a rule inserted among
    // them moves both bounds.
    for (int rule = 0; rule <= 30; ++rule)
        EXPECT_STREQ(RuleName(rule), rule >= 10 && rule <= 20 ? "B" : "E") << rule;
}

TEST(GrammarA, EqualPairsAreNeighboursInsideRules) {
    std::set<std::pair<std::string, std::string>> equal;
    for (int top = 0; top < LexKindCount; ++top)
        for (int in = 0; in < LexKindCount; ++in)
            if (PrecedenceMatrix(TLexKind(top), TLexKind(in)) == '=') equal.insert({Text(top), Text(in)});
    // Each pair stands in one right side with at most a nonterminal between the two: if(B)EelseE
    // yields "if (", "( )" and ") else".
    std::set<std::pair<std::string, std::string>> expected = {
        {"prog", "end."}, {"if", "("}, {"while", "("}, {"not", "("}, {"(", ")"},
        {")", "else"}, {")", "do"}, {"begin", "end"}, {"a", ":="}};
    EXPECT_EQ(equal, expected);
}

TEST(GrammarA, MarkerRowAndColumn) {
    for (int k = 0; k < LexKindCount; ++k) {
        char row = PrecedenceMatrix(lkMarker, TLexKind(k));
        char column = PrecedenceMatrix(TLexKind(k), lkMarker);
        // A program can open only with prog, and only end. on top of the stack is reduced when the
        // closing marker comes in.
        EXPECT_EQ(row, k == lkProg ? '<' : ' ') << k;
        EXPECT_EQ(column, k == lkFinish ? '>' : ' ') << k;
    }
}

TEST(GrammarA, OperandsReduceAtOnceAndPrioritiesHold) {
    for (TLexKind operand : {lkIdent, lkNumber})
        for (int in = 0; in < LexKindCount; ++in) {
            char r = PrecedenceMatrix(operand, TLexKind(in));
            if (operand == lkIdent && in == lkAssign)
                EXPECT_EQ(r, '=');
            else
                EXPECT_TRUE(r == '>' || r == ' ') << in;
        }
    // Lower priority on top meets higher in input: shift; the reverse: reduce.
    EXPECT_EQ(PrecedenceMatrix(lkOr, lkAnd), '<');
    EXPECT_EQ(PrecedenceMatrix(lkAnd, lkOr), '>');
    EXPECT_EQ(PrecedenceMatrix(lkOr, lkXor), '>');
    EXPECT_EQ(PrecedenceMatrix(lkAnd, lkAnd), '>');
    // Comparisons do not chain: in a < b < c the second sign has no relation to the first, and the
    // parse stops there.
    EXPECT_EQ(PrecedenceMatrix(lkLess, lkLess), ' ');
    EXPECT_EQ(PrecedenceMatrix(lkLess, lkPlus), '<');
    EXPECT_EQ(PrecedenceMatrix(lkPlus, lkLess), '>');
    EXPECT_EQ(PrecedenceMatrix(lkMinus, lkPlus), '>');
    // Shifting nests signs to the right, so - -c becomes -(-c), whereas the binary signs above
    // reduce first and group to the left.
    EXPECT_EQ(PrecedenceMatrix(lkUnaryMinus, lkUnaryMinus), '<');
    EXPECT_EQ(PrecedenceMatrix(lkSemicolon, lkElse), ' ');
    // A loop ends like an else-branch before the end of a block.
    EXPECT_EQ(PrecedenceMatrix(lkDo, lkEnd), PrecedenceMatrix(lkElse, lkEnd));
    EXPECT_EQ(PrecedenceMatrix(lkDo, lkEnd), '>');
}

TEST(GrammarA, AdjustRelationOnlyTouchesRParenElse) {
    TSymbStack stack;
    EXPECT_EQ(AdjustRelation('<', lkRParen, lkElse, stack), '<');
    EXPECT_EQ(AdjustRelation('=', lkRParen, lkDo, stack), '=');
    EXPECT_EQ(AdjustRelation('=', lkRParen, lkElse, stack), '=') << "three symbols or fewer";
}

// The grammar page: a rule's symbols apart, and the two minuses told apart.
TEST(GrammarA, GrammarPageSpellsRulesAndTellsTwinTerminalsApart) {
    EXPECT_EQ(SpacedRule(RuleTable(1)), "prog E end.");
    EXPECT_EQ(SpacedRule("if(B)EelseE"), "if ( B ) E else E");
    // The two characters of <> must stay one symbol and not come apart as < and >.
    EXPECT_EQ(SpacedRule("E<>E"), "E <> E");
    EXPECT_EQ(SpacedRule("beginEend"), "begin E end");
    const TTextTable rules = RulesTable();
    EXPECT_EQ(rules.Rows[5][2], "if ( B ) E else E");
    const TTextTable matrix = MatrixTable();
    const std::vector<std::string>& heads = matrix.Rows[0];
    std::set<std::string> seen;
    // insert reports false for a text already present, so two columns with the same heading fail
    // here. Column 0 is left out, as it heads the rows.
    for (size_t col = 1; col < heads.size(); ++col) EXPECT_TRUE(seen.insert(heads[col]).second) << rtl::Cp1251ToUtf8(heads[col]);
    EXPECT_TRUE(seen.count(rtl::W("- (унарный)")) && seen.count(rtl::W("- (бинарный)")));
}
