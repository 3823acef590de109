// An error log that one run appends to. The file is opened for appending
// and held under an advisory lock (flock) until the log is closed, so the
// blocks of runs that share a log never interleave. Each line goes to the
// file in one write; a line that could not be written whole is taken back,
// so the next run's first line never glues onto a torn one.
#pragma once

#include <string>
#include <string_view>

#include "FileWriter.h"

namespace rtl {

class TLogFile {
public:
    // Opens the file, made when missing, and waits for its lock. Throws
    // EFileError.
    explicit TLogFile(const std::string& fileName);
    ~TLogFile();
    TLogFile(const TLogFile&) = delete;
    TLogFile& operator=(const TLogFile&) = delete;

    const std::string& Name() const { return FileName; }
    // Appends the line and CR LF; throws EFileError, leaving the file as
    // it was before the line.
    void AppendLine(std::string_view line);

private:
    std::string FileName;
    int Fd = -1;
};

}  // namespace rtl
