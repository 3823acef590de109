// What the passes did to a triad, as the triad views of both faces mark it.
#pragma once

#include <cstdint>

enum TPassMark : uint8_t {
    pmKept = 0,
    pmFolded = 1,      // folded to a constant, or deleted as one
    pmRemoved = 2,     // removed as a repeated operation
    pmRenumbered = 3,  // the same triad under another number
    pmChanged = 4,     // an operand replaced by the constant it folded to, or by an earlier triad
};
