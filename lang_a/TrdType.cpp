#include "TrdType.h"

const char* const TriadKindNames[TriadKindCount] = {
    "if",    // tdIf
    "or",    // tdOr
    "xor",   // tdXor
    "and",   // tdAnd
    "not",   // tdNot
    "<",     // tdLess
    ">",     // tdGreater
    "=",     // tdEqual
    "<>",    // tdNotEqual
    "+",     // tdAdd
    "-",     // tdSub
    "-",     // tdNeg
    ":=",    // tdAssign
    "jmp",   // tdJump
    "C",     // tdConst
    "same",  // tdSame
    "nop",   // tdNop
};
