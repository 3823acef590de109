/*
 * Splits a read into ranges that do not overlap, one for the calling thread and the rest for
 * threads of their own, which share only the failure flag. Each range is filled by positioned
 * reads, so the threads need no lock.
 */
#include "ReadAtOnce.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <vector>
#ifndef TARVEK_ONE_THREAD
#include <system_error>
#include <thread>
#endif

namespace rtl {

namespace {

// Reads bytes [from, to) of the file into data + from.
bool ReadPart(int fd, char* data, size_t from, size_t to) {
    while (from < to) {
        const ssize_t got = ::pread(fd, data + from, to - from, static_cast<off_t>(from));
        // A short read continues from where it stopped; end of file before `to` counts as failure.
        if (got <= 0) return false;
        from += static_cast<size_t>(got);
    }
    return true;
}

}  // namespace

bool ReadAtOnce(int fd, char* data, size_t size) {
#ifndef TARVEK_ONE_THREAD
    const auto processors = static_cast<size_t>(std::thread::hardware_concurrency());
    // An unknown processor count is 0, which leads to the single read below.
    const size_t parts = std::min({size / kPartBytes, static_cast<size_t>(kMostParts), processors});
    if (parts >= 2) {
        // Parts end on 2 MB, where the system's large pages do.
        constexpr size_t kAlign = size_t{2} << 20;
        // Rounded up, so the parts cover the file: 17 MB in two parts gives 10 MB and 7 MB.
        const size_t part = (size / parts + kAlign - 1) & ~(kAlign - 1);
        std::atomic<bool> failed{false};
        {
            // Joined at the end of this block, so `failed` is final when it is returned.
            std::vector<std::jthread> readers;
            size_t from = part;
            try {
                for (; from < size; from += part) {
                    readers.emplace_back([=, &failed] {
                        if (!ReadPart(fd, data, from, std::min(size, from + part))) failed = true;
                    });
                }
            } catch (const std::system_error&) {
                // The parts no thread took are read here.
            }
            if (!ReadPart(fd, data, 0, std::min(size, part))) failed = true;
            // `from` still names the part whose thread failed to start.
            for (; from < size; from += part)
                if (!ReadPart(fd, data, from, std::min(size, from + part))) failed = true;
        }
        return !failed;
    }
#endif
    return ReadPart(fd, data, 0, size);
}

}  // namespace rtl
