// The exit status of every program and tool.
#pragma once

namespace rtl {

enum TExitStatus : int {
    ExitDone = 0,
    ExitCompileError = 1,  // the source has an error
    ExitFileError = 2,     // a file could not be read or written, or no window could open
    ExitFailure = 3,       // the compiler itself failed: out of memory, or a fault of its own
};

}  // namespace rtl
