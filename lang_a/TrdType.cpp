/*
 * Holds the display text of the triad kinds, one row per kind in enum order, checked at compile
 * time. tdSub and tdNeg share "-", so a text does not identify its kind.
 */
#include "Language.h"

#include "common/KeyedTable.h"

// Declared extern in Language.h: one table for the program.
constexpr TTriadKindRow TriadKinds[TriadKindCount] = {
    {tdIf, "if"},
    {tdOr, "or"},
    {tdXor, "xor"},
    {tdAnd, "and"},
    {tdNot, "not"},
    {tdLess, "<"},
    {tdGreater, ">"},
    {tdEqual, "="},
    {tdNotEqual, "<>"},
    {tdAdd, "+"},
    {tdSub, "-"},
    {tdNeg, "-"},
    {tdAssign, ":="},
    {tdJump, "jmp"},
    {tdConst, "C"},
    {tdSame, "same"},
    {tdNop, "nop"},
};
static_assert(KeyedInOrder(TriadKinds, &TTriadKindRow::Kind, TriadKindCount));
