#include "LargePages.h"

#include <cstdlib>
#include <unistd.h>

namespace rtl {

void UseLargePages(char** argv) {
    if (std::getenv("GLIBC_TUNABLES")) return;
    if (setenv("GLIBC_TUNABLES", "glibc.malloc.hugetlb=1", 1) != 0) return;
    execv("/proc/self/exe", argv);
}

}  // namespace rtl
