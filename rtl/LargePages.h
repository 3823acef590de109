// Lets the memory allocator back large heaps with transparent huge pages.
#pragma once

namespace rtl {

// The compiler's passes touch hundreds of megabytes on large programs, and
// on machines where every page fault is dear that costs more than the
// passes themselves. The allocator reads its tunables only at start, so
// this starts the program once more with them set, unless the environment
// already says something about them. Call it first thing in main; when
// the new start fails, the program simply goes on.
void UseLargePages(char** argv);

}  // namespace rtl
