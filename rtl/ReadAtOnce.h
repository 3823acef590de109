// Reading a large file into memory in several parts at once.
#pragma once

#include <cstddef>

namespace rtl {

// Reads bytes [0, size) of the open regular file fd into data, which has
// room for them, without moving the file's offset; false, with data's
// bytes undefined, when the file gives fewer or a read fails.
//
// On machines where a fresh page of memory is dear (one cleared by the
// system on first touch, or backed by its host only then), reading a
// source of tens of megabytes into fresh memory takes most of its time in
// those first touches, and before the source is read nothing else can
// start: 90 ms for 40 MB on the machine of bench/README.md at its coldest.
// Parts of at least kPartBytes are read by threads of their own, up to
// kMostParts of them, and the system backs each part's pages on its own
// processor: half the time there. A smaller file, a machine of one
// processor, a build without threads (TARVEK_ONE_THREAD) or a thread that
// cannot be had read it on this thread alone.
bool ReadAtOnce(int fd, char* data, size_t size);

constexpr size_t kPartBytes = size_t{8} << 20;
constexpr int kMostParts = 4;

}  // namespace rtl
