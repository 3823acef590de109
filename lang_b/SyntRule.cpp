#include "Language.h"

#include "common/KeyedTable.h"

// Declared extern in Language.h, as the matrix below. The rules in order
// from 1; row i holds rule i + 1.
constexpr TRuleRow RuleRows[RuleCount] = {
    {rProgram, "E;", "E"},  // the program: one statement and the final ";"
    {rIfElse, "ifEthenEelseE", "E"},  // conditional with else-branch
    {rIf, "ifEthenE", "E"},  // conditional without else-branch
    {rAssign, "a:=E", "E"},  // assignment
    {rIfElse2, "ifEthenEelseE", "E"},  // same string as rule 2, never matched
    {rAssign2, "a:=E", "E"},  // same string as rule 4, never matched
    {rOr, "EorE", "E"},  // or
    {rXor, "ExorE", "E"},  // exclusive or
    {rChain1, "E", "E"},  // chain rule, never matched
    {rAnd, "EandE", "E"},  // and
    {rChain2, "E", "E"},  // chain rule, never matched
    {rOperand, "a", "E"},  // identifier or constant
    {rParen, "(E)", "E"},  // parenthesised expression
};
static_assert(KeyedInOrder(RuleRows, &TRuleRow::Rule, RuleCount, 1));

// Columns in the order of TLexKind: ; if then else a c := or xor and ( ) marker
constexpr const char* PrecedenceRows[LexKindCount] = {
    "            >",  // 0 lkSemicolon
    "  = << <<<<  ",  // 1 lkIf
    ">< =<<       ",  // 2 lkThen
    ">< ><<       ",  // 3 lkElse
    "> >>  =>>> > ",  // 4 lkIdent
    "> >>  =>>> > ",  // 5 lkNumber
    ">  ><< <<<<  ",  // 6 lkAssign
    "> >><< >><<> ",  // 7 lkOr
    "> >><< >><<> ",  // 8 lkXor
    "> >><< >>><> ",  // 9 lkAnd
    "    << <<<<= ",  // 10 lkLParen
    "> >>   >>> > ",  // 11 lkRParen
    "<<  <<       ",  // 12 lkMarker
};

static_assert(RowsOfLength(PrecedenceRows, LexKindCount));

char AdjustRelation(char relation, TLexKind, TLexKind, const TSymbStack&) { return relation; }

// Flipped, "a and b or c" ors before it ands.
std::pair<TLexKind, TLexKind> FaultMatrixCell() { return {lkAnd, lkOr}; }
