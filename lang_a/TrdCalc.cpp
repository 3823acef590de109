// Values of language A's operations for constant folding, on 32-bit
// integers with wrap-around; logical results keep only the lowest bit.
#include <algorithm>
#include <cstdint>

#include "Language.h"

namespace {
int32_t Wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }
}  // namespace

// Sums, differences and negations stop at the ends of the 32-bit range instead of wrapping:
// 2147483647 + 1 stays 2147483647 here, while CalcOperation gives -2147483648. The other kinds
// have the same value in both.
int32_t CalcWithoutWrap(TTriadKind kind, int32_t a, int32_t b) {
    const auto limited = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    switch (kind) {
    case tdAdd: return limited(int64_t{a} + b);
    case tdSub: return limited(int64_t{a} - b);
    case tdNeg: return limited(-int64_t{b});
    default: return CalcOperation(kind, a, b);
    }
}

int32_t CalcOperation(TTriadKind kind, int32_t a, int32_t b) {
    switch (kind) {
    case tdOr: return (a | b) & 1;
    case tdXor: return (a ^ b) & 1;
    case tdAnd: return (a & b) & 1;
    // tdNot takes its operand from a and ignores b, whereas tdNeg below negates b and ignores a.
    case tdNot: return ~a & 1;
    case tdLess: return a < b ? 1 : 0;
    case tdGreater: return a > b ? 1 : 0;
    case tdEqual: return a == b ? 1 : 0;
    case tdNotEqual: return a != b ? 1 : 0;
    case tdAdd: return Wrap(int64_t{a} + b);
    case tdSub: return Wrap(int64_t{a} - b);
    case tdNeg: return Wrap(-int64_t{b});
    // Kinds that compute nothing, such as tdJump, also give 0, which a caller cannot tell from a
    // computed 0.
    default: return 0;
    }
}
