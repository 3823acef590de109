#include "Language.h"

#include "common/KeyedTable.h"
#include "front/SyntSymb.h"

// Declared extern in Language.h, as the matrix below. The rules in order
// from 1; row i holds rule i + 1.
constexpr TRuleRow RuleRows[RuleCount] = {
    {rProgram, "progEend.", "E"},  // program
    {rChainE, "E", "E"},  // chain rule, never matched
    {rSequence, "E;E", "E"},  // sequence of two statements
    {rSemicolon, "E;", "E"},  // statement with a trailing semicolon
    {rIfElse, "if(B)EelseE", "E"},  // conditional with else-branch
    {rIf, "if(B)E", "E"},  // conditional without else-branch
    {rBlock, "beginEend", "E"},  // block
    {rWhile, "while(B)doE", "E"},  // loop with precondition
    {rAssign, "a:=E", "E"},  // assignment
    {rOr, "BorB", "B"},  // logical or
    {rXor, "BxorB", "B"},  // logical exclusive or
    {rChainB1, "B", "B"},  // chain rule, never matched
    {rAnd, "BandB", "B"},  // logical and
    {rChainB2, "B", "B"},  // chain rule, never matched
    {rLess, "E<E", "B"},  // comparison less
    {rGreater, "E>E", "B"},  // comparison greater
    {rEqual, "E=E", "B"},  // comparison equal
    {rNotEqual, "E<>E", "B"},  // comparison not equal
    {rParenB, "(B)", "B"},  // parenthesised logical expression
    {rNot, "not(B)", "B"},  // logical negation
    {rSub, "E-E", "E"},  // subtraction
    {rAdd, "E+E", "E"},  // addition
    {rChainE2, "E", "E"},  // chain rule, never matched
    {rNeg, "-E", "E"},  // unary minus
    {rChainE3, "E", "E"},  // chain rule, never matched
    {rParenE, "(E)", "E"},  // parenthesised arithmetic expression
    {rIdent, "a", "E"},  // identifier
    {rConst, "c", "E"},  // constant
};
static_assert(KeyedInOrder(RuleRows, &TRuleRow::Rule, RuleCount, 1));

// Columns in the order of TLexKind:
//  prog end. ; if ( ) else begin end while do a c := or xor and < > = <> not - + -u marker
constexpr const char* PrecedenceRows[LexKindCount] = {
    " =<<   < < <              ",  // 0 lkProg
    "                         >",  // 1 lkFinish
    " >><   <>< <              ",  // 2 lkSemicolon
    "    =                     ",  // 3 lkIf
    "    <=     << <<<<<<<<<<< ",  // 4 lkLParen
    " >>< >=<><=<  >>>>>>> >>  ",  // 5 lkRParen
    " >><  ><>< <              ",  // 6 lkElse
    "  <<   <=< <              ",  // 7 lkBegin
    " >>   > >                 ",  // 8 lkEnd
    "    =                     ",  // 9 lkWhile
    // Column lkEnd is '>' like the row of else: a loop may end a block.
    " >><  ><>< <              ",  // 10 lkDo
    " >>  >> >    =>>>>>>> >>  ",  // 11 lkIdent
    " >>  >> >     >>>>>>> >>  ",  // 12 lkNumber
    " >> < > >  <<         <<< ",  // 13 lkAssign
    "    <>     << >><<<<<<<<< ",  // 14 lkOr
    "    <>     << >><<<<<<<<< ",  // 15 lkXor
    "    <>     << >>><<<<<<<< ",  // 16 lkAnd
    "    <>     << >>>     <<< ",  // 17 lkLess
    "    <>     << >>>     <<< ",  // 18 lkGreater
    "    <>     << >>>     <<< ",  // 19 lkEqual
    "    <>     << >>>     <<< ",  // 20 lkNotEqual
    "    =                     ",  // 21 lkNot
    " >> <>> >  << >>>>>>> >>< ",  // 22 lkMinus
    " >> <>> >  << >>>>>>> >>< ",  // 23 lkPlus
    " >> <>> >  << >>>>>>> >>< ",  // 24 lkUnaryMinus
    "<                         ",  // 25 lkMarker
};

static_assert(RowsOfLength(PrecedenceRows, LexKindCount));

char AdjustRelation(char relation, TLexKind top, TLexKind input, const TSymbStack& stack) {
    if (relation != '=' || top != lkRParen || input != lkElse) return relation;
    if (stack.Count() <= 3) return '=';
    // "(", B, ")" and the then-branch on top: the else belongs to the if.
    // Otherwise the ")" closes a parenthesised expression: reduce it first.
    return SymbolText(*stack.Symbol(stack.Count() - 3)) == "B" ? '=' : '>';
}

// Flipped, "b - c + d" adds before it subtracts.
std::pair<TLexKind, TLexKind> FaultMatrixCell() { return {lkMinus, lkPlus}; }
