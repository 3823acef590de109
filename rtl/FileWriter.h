// A file written in pieces that appears whole or not at all: the bytes go
// to a temporary file beside the target, which Commit renames over it. A
// writer destroyed without a commit removes its temporary file.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace rtl {

class TFileWriter {
public:
    // Throws std::runtime_error when the temporary file cannot be made.
    explicit TFileWriter(const std::string& fileName);
    ~TFileWriter();
    TFileWriter(const TFileWriter&) = delete;
    TFileWriter& operator=(const TFileWriter&) = delete;

    // Throws std::runtime_error when the bytes cannot be written.
    void Write(std::string_view bytes);
    // Closes the file and puts it in place; throws std::runtime_error.
    void Commit();

private:
    void Fail();

    std::string FileName;
    std::string TempName;
    std::FILE* File = nullptr;
};

}  // namespace rtl
