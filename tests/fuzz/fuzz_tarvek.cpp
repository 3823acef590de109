// Fuzz target: the whole Tarvek pipeline from source bytes to the output
// program; the first byte chooses the options.
#include <cstddef>
#include <cstdint>

#include "PipelineA.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    CompileA({reinterpret_cast<const char*>(data) + 1, size - 1}, data[0] & 15);
    return 0;
}
