// Values of language A's operations for constant folding, on 32-bit
// integers with wrap-around; logical results keep only the lowest bit.
#pragma once

#include <cstdint>

#include "TrdType.h"

int32_t CalcOperation(TTriadKind kind, int32_t a, int32_t b);
