#include "FileWriter.h"

#include <unistd.h>

#include <stdexcept>

namespace rtl {

TFileWriter::TFileWriter(const std::string& fileName)
    : FileName(fileName), TempName(fileName + ".tmp" + std::to_string(::getpid())) {
    File = std::fopen(TempName.c_str(), "wb");
    if (!File) throw std::runtime_error("cannot create " + FileName);
}

TFileWriter::~TFileWriter() {
    if (!File) return;
    std::fclose(File);
    std::remove(TempName.c_str());
}

void TFileWriter::Write(std::string_view bytes) {
    if (!File) throw std::runtime_error("cannot write " + FileName);
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), File) != bytes.size()) Fail();
}

void TFileWriter::Commit() {
    if (!File) throw std::runtime_error("cannot write " + FileName);
    const bool closed = std::fclose(File) == 0;
    File = nullptr;
    if (closed && std::rename(TempName.c_str(), FileName.c_str()) == 0) return;
    std::remove(TempName.c_str());
    throw std::runtime_error("cannot write " + FileName);
}

void TFileWriter::Fail() {
    std::fclose(File);
    File = nullptr;
    std::remove(TempName.c_str());
    throw std::runtime_error("cannot write " + FileName);
}

}  // namespace rtl
