#include "TrdType.h"

const char* const TriadKindNames[TriadKindCount] = {
    "if",    // tdIf
    "or",    // tdOr
    "xor",   // tdXor
    "and",   // tdAnd
    ":=",    // tdAssign
    "jmp",   // tdJump
    "C",     // tdConst
    "same",  // tdSame
    "nop",   // tdNop
};
