#include "LargePages.h"

#include <cstdlib>
#include <unistd.h>

namespace rtl {

void UseLargePages(char** argv) {
    if (std::getenv("GLIBC_TUNABLES")) return;
    const char* tunables =
        "glibc.malloc.hugetlb=1:glibc.malloc.mmap_max=0:glibc.malloc.trim_threshold=4294967295";
    if (setenv("GLIBC_TUNABLES", tunables, 1) != 0) return;
    execv("/proc/self/exe", argv);
}

}  // namespace rtl
