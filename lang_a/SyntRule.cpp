#include "SyntRule.h"

#include <string_view>

#include "SyntSymb.h"

namespace {

constexpr const char* kRules[RuleCount] = {
    "progEend.",    // 1  program
    "E",            // 2  chain rule, never matched
    "E;E",          // 3  sequence of two statements
    "E;",           // 4  statement with a trailing semicolon
    "if(B)EelseE",  // 5  conditional with else-branch
    "if(B)E",       // 6  conditional without else-branch
    "beginEend",    // 7  block
    "while(B)doE",  // 8  loop with precondition
    "a:=E",         // 9  assignment
    "BorB",         // 10 logical or
    "BxorB",        // 11 logical exclusive or
    "B",            // 12 chain rule, never matched
    "BandB",        // 13 logical and
    "B",            // 14 chain rule, never matched
    "E<E",          // 15 comparison less
    "E>E",          // 16 comparison greater
    "E=E",          // 17 comparison equal
    "E<>E",         // 18 comparison not equal
    "(B)",          // 19 parenthesised logical expression
    "not(B)",       // 20 logical negation
    "E-E",          // 21 subtraction
    "E+E",          // 22 addition
    "E",            // 23 chain rule, never matched
    "-E",           // 24 unary minus
    "E",            // 25 chain rule, never matched
    "(E)",          // 26 parenthesised arithmetic expression
    "a",            // 27 identifier
    "c",            // 28 constant
};

// Columns in the order of TLexKind:
//  prog end. ; if ( ) else begin end while do a c := or xor and < > = <> not - + -u marker
constexpr const char* kMatrix[LexKindCount] = {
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

constexpr bool MatrixIsSquare() {
    for (const char* row : kMatrix)
        if (std::string_view(row).size() != LexKindCount) return false;
    return true;
}
static_assert(MatrixIsSquare());

}  // namespace

const char* RuleTable(int rule) { return kRules[rule - 1]; }

const char* RuleName(int rule) { return rule >= 10 && rule <= 20 ? "B" : "E"; }

char PrecedenceMatrix(TLexKind top, TLexKind input) { return kMatrix[top][input]; }

char AdjustRelation(char relation, TLexKind top, TLexKind input, const TSymbStack& stack) {
    if (relation != '=' || top != lkRParen || input != lkElse) return relation;
    if (stack.Count() <= 3) return '=';
    // "(", B, ")" and the then-branch on top: the else belongs to the if.
    // Otherwise the ")" closes a parenthesised expression: reduce it first.
    return SymbolText(*stack.Symbol(stack.Count() - 3)) == "B" ? '=' : '>';
}
