// Triad kinds of language B, their display names, and the kinds that
// compute a value from their operands.
#pragma once

#include <cstdint>

enum TTriadKind : uint8_t {
    tdIf = 0,
    tdOr = 1,
    tdXor = 2,
    tdAnd = 3,
    tdAssign = 4,
    tdJump = 5,
    tdConst = 6,
    tdSame = 7,
    tdNop = 8,
};

constexpr int TriadKindCount = 9;

// OperationKinds: or, xor and and.
constexpr bool IsOperationKind(TTriadKind kind) { return kind >= tdOr && kind <= tdAnd; }
