/*
 * Appends lines to a log whose exclusive lock is taken in the constructor and held for the
 * object's lifetime, which AppendLine relies on when it undoes a partial write.
 */
#include "LogFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace rtl {

TLogFile::TLogFile(const std::string& fileName) : FileName(fileName) {
    Fd = ::open(fileName.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (Fd < 0) throw EFileError("cannot open " + fileName);
    int locked;
    while ((locked = ::flock(Fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    // The destructor does not run when a constructor throws, so the descriptor is closed here.
    if (locked != 0) {
        ::close(Fd);
        throw EFileError("cannot lock " + fileName);
    }
}

TLogFile::~TLogFile() {
    // Closing the file releases the lock.
    if (Fd >= 0) ::close(Fd);
}

void TLogFile::AppendLine(std::string_view line) {
    // Text and line end share one buffer so that a single write carries both.
    std::string bytes(line);
    bytes += "\r\n";
    struct stat before {};
    const bool sized = ::fstat(Fd, &before) == 0;
    ssize_t written;
    while ((written = ::write(Fd, bytes.data(), bytes.size())) < 0 && errno == EINTR) {
    }
    if (written == static_cast<ssize_t>(bytes.size())) return;
    if (written > 0 && sized) (void)::ftruncate(Fd, before.st_size);
    throw EFileError("cannot write " + FileName);
}

}  // namespace rtl
