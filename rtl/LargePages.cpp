/*
 * Replaces the running process with a fresh start of itself, with glibc malloc tunables added to
 * the environment.
 */
#include "LargePages.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace rtl {

namespace {

constexpr const char* kTunables =
    "glibc.malloc.hugetlb=1:glibc.malloc.mmap_max=0:glibc.malloc.trim_threshold=4294967295:"
    "glibc.malloc.arena_max=1";

// The size of the file, 0 when it is no regular file.
size_t SourceFileSize(const char* name) {
    struct stat info {};
    return ::stat(name, &info) == 0 && S_ISREG(info.st_mode) ? static_cast<size_t>(info.st_size) : 0;
}

}  // namespace

void MayRestartWithLargePages(char** argv, const char* source) {
    // A path that stat fails on counts as 0 bytes, so it causes no restart.
    if (source && SourceFileSize(source) < kLargeSource) return;
    // execv passes the environment on, so this test also stops the restarted program from
    // restarting again.
    if (std::getenv("GLIBC_TUNABLES")) return;
    if (setenv("GLIBC_TUNABLES", kTunables, 1) != 0) return;
    execv("/proc/self/exe", argv);
}

}  // namespace rtl
