#include "FileWriter.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

namespace rtl {

namespace {

// The temporary file a signal handler must remove: a path prepared before
// the file exists, so that the handler only reads it and calls unlink.
// One writer at a time has a temporary file.
char PendingPath[PATH_MAX + 1];
std::atomic<bool> PendingSet{false};

void Register(const std::string& path) {
    if (path.size() > PATH_MAX) return;
    std::memcpy(PendingPath, path.c_str(), path.size() + 1);
    PendingSet.store(true);
}
void Unregister() { PendingSet.store(false); }

void OnSignal(int signal) {
    if (PendingSet.load()) ::unlink(PendingPath);
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

std::string FolderOf(const std::string& fileName) {
    const size_t slash = fileName.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : fileName.substr(0, slash);
}

// A new file of a short random name in the folder, made exclusively: an
// existing file or link of that name makes it try another name.
int MakeTemporary(const std::string& folder, std::string& name) {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = folder + "/.tarvek-";
        for (int i = 0; i < 10; ++i) candidate += kLetters[random() % (sizeof kLetters - 1)];
        Register(candidate);
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            name = std::move(candidate);
            return fd;
        }
        Unregister();
        if (errno != EEXIST) return -1;
    }
    return -1;
}

mode_t CurrentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

TFileWriter::TFileWriter(const std::string& fileName) : FileName(fileName) {
    // A link is followed to the file it names, which is replaced there:
    // the link stays a link.
    if (char resolved[PATH_MAX]; ::realpath(fileName.c_str(), resolved)) FileName = resolved;
    struct stat target {};
    if (::stat(FileName.c_str(), &target) == 0 && !S_ISREG(target.st_mode)) {
        // A device, a FIFO or a link to one: written where it is.
        Fd = ::open(fileName.c_str(), O_WRONLY | O_CLOEXEC);
        if (Fd < 0) throw EFileError("cannot open " + FileName);
        return;
    }
    Fd = MakeTemporary(FolderOf(FileName), TempName);
    if (Fd < 0) throw EFileError("cannot create " + FileName);
}

TFileWriter::~TFileWriter() {
    if (Fd < 0) return;
    ::close(Fd);
    Forget();
}

void TFileWriter::Forget() {
    if (TempName.empty()) return;
    ::unlink(TempName.c_str());
    Unregister();
}

void TFileWriter::Write(std::string_view bytes) {
    if (Fd < 0) throw EFileError("cannot write " + FileName);
    if (!WriteAll(Fd, bytes)) Fail();
}

void TFileWriter::Commit() {
    if (Fd < 0) throw EFileError("cannot write " + FileName);
    if (TempName.empty()) {
        const int fd = Fd;
        Fd = -1;
        if (::close(fd) != 0) throw EFileError("cannot write " + FileName);
        return;
    }
    // The file it replaces keeps its mode and, where we may give it, its
    // owner; a new file gets the mode a plain creation would give it.
    struct stat old {};
    bool ok;
    if (::stat(FileName.c_str(), &old) == 0) {
        ok = ::fchmod(Fd, old.st_mode & 07777) == 0;
        if (ok && ::geteuid() == 0) ok = ::fchown(Fd, old.st_uid, old.st_gid) == 0;
    } else {
        ok = ::fchmod(Fd, 0666 & ~CurrentUmask()) == 0;
    }
    const int fd = Fd;
    Fd = -1;
    ok = ::close(fd) == 0 && ok;
    if (ok && std::rename(TempName.c_str(), FileName.c_str()) == 0) {
        Unregister();
        return;
    }
    Forget();
    throw EFileError("cannot write " + FileName);
}

void TFileWriter::Fail() {
    ::close(Fd);
    Fd = -1;
    Forget();
    throw EFileError("cannot write " + FileName);
}

void RemoveTemporaryFilesOnSignals() {
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM}) ::sigaction(signal, &action, nullptr);
}

}  // namespace rtl
