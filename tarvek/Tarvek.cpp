// Tarvek: without parameters, opens the window. With parameters, compiles
// the source file named first into the output program and appends its
// reports to the error log, unattended; exit status 0 compiled, 1 a compile
// error (or a constant too large), 2 a file could not be read or written.
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "Cp1251.h"
#include "FormTarvek.h"
#include "LargePages.h"
#include "SysUtils.h"

namespace {

enum TExitCode { ExitDone = 0, ExitCompileError = 1, ExitFileError = 2 };

// The size of the source file, 0 when it is no regular file.
size_t SourceSize(const char* name) {
    struct stat info {};
    return ::stat(name, &info) == 0 && S_ISREG(info.st_mode) ? static_cast<size_t>(info.st_size) : 0;
}

// A source under a megabyte compiles in less time than a second start of
// the program takes, which is what large pages cost.
constexpr size_t kLargeSource = size_t{1} << 20;

// About the heap a compilation takes for each byte of source: lexemes,
// tree and triads of a program of plain statements.
constexpr size_t kHeapPerSourceByte = 10;

std::string ProgramPath(const char* argv0) {
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return argv0;
    return std::string(path, static_cast<size_t>(n));
}

int ExitCodeOf(TCompileResult result) {
    switch (result) {
    case crDone: return ExitDone;
    case crFileError: return ExitFileError;
    default: return ExitCompileError;
    }
}

}  // namespace

// The window lives in a library of its own beside the program, loaded only
// here: a batch run never loads the libraries of the screen, which would
// take longer than compiling a small source.
int RunWindow(int argc, char** argv, const std::string& path) {
    const std::string module = path.substr(0, path.find_last_of('/') + 1) + "libtarvek_window.so";
    void* library = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    using TRunWindow = int (*)(int, char**, const char*);
    auto run = library ? reinterpret_cast<TRunWindow>(dlsym(library, "TarvekRunWindow")) : nullptr;
    if (!run) {
        std::fprintf(stderr, "tarvek: cannot open the window: %s\n", dlerror());
        return ExitFileError;
    }
    return run(argc, argv, path.c_str());
}

int main(int argc, char** argv) {
    const size_t sourceSize = argc < 2 ? 0 : SourceSize(argv[1]);
    if (argc < 2 || sourceSize >= kLargeSource) rtl::UseLargePages(argv);
    if (argc < 2) return RunWindow(argc, argv, ProgramPath(argv[0]));

    std::vector<std::string> params{ProgramPath(argv[0])};
    for (int i = 1; i < argc; ++i) params.emplace_back(argv[i]);
    ui::TConsoleMessages messages;
    rtl::THeapPrefault prefault(sourceSize >= kLargeSource ? sourceSize * kHeapPerSourceByte : 0);
    TTarvekForm form(params, messages);
    try {
        form.FormCreate();
    } catch (const rtl::EConvertError& e) {
        messages.Show(ui::TMessageKind::Error, e.what());
        return ExitCompileError;
    }
    return ExitCodeOf(form.BatchResult);
}
