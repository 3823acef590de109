#include "SyntRule.h"

#include <string_view>

namespace {

constexpr const char* kRules[RuleCount] = {
    "E;",             // 1  the program: one statement and the final ";"
    "ifEthenEelseE",  // 2  conditional with else-branch
    "ifEthenE",       // 3  conditional without else-branch
    "a:=E",           // 4  assignment
    "ifEthenEelseE",  // 5  same string as rule 2, never matched
    "a:=E",           // 6  same string as rule 4, never matched
    "EorE",           // 7  or
    "ExorE",          // 8  exclusive or
    "E",              // 9  chain rule, never matched
    "EandE",          // 10 and
    "E",              // 11 chain rule, never matched
    "a",              // 12 identifier or constant
    "(E)",            // 13 parenthesised expression
};

// Columns in the order of TLexKind: ; if then else a c := or xor and ( ) marker
constexpr const char* kMatrix[LexKindCount] = {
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

constexpr bool MatrixIsSquare() {
    for (const char* row : kMatrix)
        if (std::string_view(row).size() != LexKindCount) return false;
    return true;
}
static_assert(MatrixIsSquare());

}  // namespace

const char* RuleTable(int rule) { return kRules[rule - 1]; }

const char* RuleName(int) { return "E"; }

char PrecedenceMatrix(TLexKind top, TLexKind input) { return kMatrix[top][input]; }

char AdjustRelation(char relation, TLexKind, TLexKind, const TSymbStack&) { return relation; }
