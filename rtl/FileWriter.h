// A file written in pieces that appears whole or not at all: the bytes go
// to a temporary file made beside the target (beside the file it names,
// for a link), which Commit renames over it. The temporary file is made new with a random name (never through a
// link someone planted), and before it takes the target's place it gets
// the target's mode and, for root, its owner. A target that exists and is
// no regular file (a device, a FIFO, a link to one) is written in place
// instead: it is never replaced. A writer destroyed without a commit
// removes its temporary file, and so does SIGINT or SIGTERM (see
// RemoveTemporaryFilesOnSignals).
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace rtl {

// A file that cannot be made, written or put in place.
class EFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TFileWriter {
public:
    // Throws EFileError when the file cannot be made.
    explicit TFileWriter(const std::string& fileName);
    ~TFileWriter();
    TFileWriter(const TFileWriter&) = delete;
    TFileWriter& operator=(const TFileWriter&) = delete;

    // Throws EFileError when the bytes cannot be written.
    void Write(std::string_view bytes);
    // Closes the file and puts it in place; throws EFileError.
    void Commit();

private:
    [[noreturn]] void Fail();
    void Forget();

    std::string FileName;
    std::string TempName;  // empty when the target is written in place
    int Fd = -1;
};

// From now on SIGINT and SIGTERM remove the temporary file of the writer
// that is open, then end the program as the signal would.
void RemoveTemporaryFilesOnSignals();

}  // namespace rtl
