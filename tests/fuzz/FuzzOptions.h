// The options of Tarvek's batch run as the first byte of a fuzz input
// chooses them: bit 1 -A, bit 2 -C, bit 4 -S.
#pragma once

#include <cstdint>

#include "Compile.h"

inline TCompileOptions BatchOptions(uint8_t bits) {
    TCompileOptions options;
    options.OptimizeAsm = bits & 1;
    options.FoldConstants = options.DeleteConstTriads = bits & 2;
    options.RemoveSame = options.DeleteSameTriads = bits & 4;
    return options;
}
