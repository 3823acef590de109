// Triad kinds of language A, their display names, and the kinds that
// compute a value from their operands.
#pragma once

#include <cstdint>

enum TTriadKind : uint8_t {
    tdIf = 0,
    tdOr = 1,
    tdXor = 2,
    tdAnd = 3,
    tdNot = 4,
    tdLess = 5,
    tdGreater = 6,
    tdEqual = 7,
    tdNotEqual = 8,
    tdAdd = 9,
    tdSub = 10,
    tdNeg = 11,
    tdAssign = 12,
    tdJump = 13,
    tdConst = 14,
    tdSame = 15,
    tdNop = 16,
};

constexpr int TriadKindCount = 17;

// OperationKinds: the kinds with the values 1 to 11.
constexpr bool IsOperationKind(TTriadKind kind) { return kind >= tdOr && kind <= tdNeg; }
