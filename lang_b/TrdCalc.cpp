// Values of language B's operations for constant folding: bitwise on
// 32-bit integers, not reduced to one bit.
#include "Language.h"

// Bitwise operations never leave 32 bits.
int32_t CalcWithoutWrap(TTriadKind kind, int32_t a, int32_t b) { return CalcOperation(kind, a, b); }

int32_t CalcOperation(TTriadKind kind, int32_t a, int32_t b) {
    switch (kind) {
    case tdOr: return a | b;
    case tdXor: return a ^ b;
    case tdAnd: return a & b;
    default: return 0;
    }
}
