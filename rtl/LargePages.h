// Lets the memory allocator back large heaps with transparent huge pages
// and keep what the program frees for its own later use.
#pragma once

#include <cstddef>

namespace rtl {

// The compiler's passes touch hundreds of megabytes on large programs, and
// on machines where every page fault is dear that costs more than the
// passes themselves. So the heap grows in huge pages, and freed memory is
// never handed back to the system, neither by trimming the heap nor by
// unmapping large blocks (every block comes from the heap): the next pass
// reuses the pages the last one freed instead of faulting in new ones.
// Every thread takes its blocks from that one heap, so what one thread's
// pass frees, the next pass reuses whichever thread it runs on.
// The allocator reads its tunables only at start, so this starts the
// program once more with them set (execv of the program itself), unless
// the environment already says something about them. It does so only
// where it pays: when the program will compile source, a file of
// kLargeSource bytes or more, or when source is null because the program
// opens a window, where any file may be opened later and a second start
// costs little next to the window's own. Call it first thing in main;
// when it does not restart, or the new start fails, the program simply
// goes on.
void MayRestartWithLargePages(char** argv, const char* source);
// A source under a megabyte compiles in less time than a second start of
// the program takes.
constexpr size_t kLargeSource = size_t{1} << 20;

}  // namespace rtl
