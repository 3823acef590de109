#include "LargePages.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace rtl {

namespace {

constexpr const char* kTunables =
    "glibc.malloc.hugetlb=1:glibc.malloc.mmap_max=0:glibc.malloc.trim_threshold=4294967295:"
    "glibc.malloc.arena_max=1";

}  // namespace

size_t SourceFileSize(const char* name) {
    struct stat info {};
    return ::stat(name, &info) == 0 && S_ISREG(info.st_mode) ? static_cast<size_t>(info.st_size) : 0;
}

void MayRestartWithLargePages(char** argv, const char* source) {
    if (source && SourceFileSize(source) < kLargeSource) return;
    if (std::getenv("GLIBC_TUNABLES")) return;
    if (setenv("GLIBC_TUNABLES", kTunables, 1) != 0) return;
    execv("/proc/self/exe", argv);
}

bool LargePagesInUse() {
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    return tunables && std::strcmp(tunables, kTunables) == 0;
}

THeapPrefault::THeapPrefault(size_t bytes) {
#ifdef MADV_POPULATE_WRITE
    if (bytes == 0 || !LargePagesInUse()) return;
    // Never more than a quarter of the machine's memory.
    const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0 && bytes > static_cast<size_t>(pages) / 4 * static_cast<size_t>(pageSize))
        bytes = static_cast<size_t>(pages) / 4 * static_cast<size_t>(pageSize);
    // Every block comes from the heap and nothing freed goes back to the
    // system: a block taken and freed at once leaves its pages mapped at
    // the top of the heap, untouched, where the next blocks will come from.
    void* block = std::malloc(bytes);
    if (!block) return;
    const auto start = reinterpret_cast<uintptr_t>(block);
    std::free(block);
    constexpr uintptr_t kStep = uintptr_t{8} << 20;
    constexpr uintptr_t kPage = uintptr_t{2} << 20;
    const uintptr_t begin = (start + kPage - 1) & ~(kPage - 1);
    const uintptr_t end = (start + bytes) & ~(kPage - 1);
    if (end <= begin) return;
    // Asking for the pages neither reads nor writes them, so the program
    // may already use them: the system only backs them ahead of time.
    try {
        Worker = std::jthread([begin, end](std::stop_token stop) {
            for (uintptr_t at = begin; at < end && !stop.stop_requested(); at += kStep) {
                const size_t length = end - at < kStep ? end - at : kStep;
                if (madvise(reinterpret_cast<void*>(at), length, MADV_POPULATE_WRITE) != 0) return;
            }
        });
    } catch (const std::system_error&) {
        // No thread to be had: the compiler faults its pages in itself.
    }
#else
    (void)bytes;
#endif
}

}  // namespace rtl
