// Values of language B's operations for constant folding: bitwise on
// 32-bit integers, not reduced to one bit.
#pragma once

#include <cstdint>

#include "TrdType.h"

int32_t CalcOperation(TTriadKind kind, int32_t a, int32_t b);
