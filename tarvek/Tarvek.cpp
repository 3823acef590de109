// Tarvek: without parameters, opens the window. With parameters, compiles
// the source file named first into the output program and appends its
// reports to the error log, unattended; exit status 0 compiled, 1 a compile
// error (or a constant too large), 2 a file could not be read or written
// (or would overwrite another), 3 out of memory or a fault of the compiler.
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "ExitStatus.h"
#include "BatchRun.h"
#include "FileWriter.h"
#include "LargePages.h"
#include "names/FncTree.h"
#include "SysUtils.h"
#include "Texts.h"

namespace {

std::string ProgramPath(const char* argv0) {
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return argv0;
    return std::string(path, static_cast<size_t>(n));
}

// The window lives in a library of its own, loaded only here: a batch run
// never loads the libraries of the screen, which would take longer than
// compiling a small source. The library is beside the program in a build
// tree, and in ../lib/tarvek from it once installed. A program built
// without Qt has no such library and says so.
int RunWindow(int argc, char** argv, const std::string& path) {
    const std::string folder = path.substr(0, path.find_last_of('/') + 1);
    void* library = nullptr;
    for (const char* place : {"", "../lib/tarvek/"}) {
        const std::string module = folder + place + "libtarvek_window.so";
        if (::access(module.c_str(), F_OK) != 0) continue;
        library = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
        break;
    }
    using TRunWindow = int (*)(int, char**, const char*);
    auto run = library ? reinterpret_cast<TRunWindow>(dlsym(library, "TarvekRunWindow")) : nullptr;
    if (!run) {
        const char* why = library ? dlerror() : "this build has no window (it was built without Qt)";
        std::fprintf(stderr, "tarvek: cannot open the window: %s\n", why);
        return rtl::ExitFileError;
    }
    return run(argc, argv, path.c_str());
}

}  // namespace


int main(int argc, char** argv) {
    if (rtl::AnswerHelpOrVersion(argc, argv, "tarvek", ConsoleText(TText::TarvekUsage) + "\n")) return rtl::ExitDone;
    const char* source = argc < 2 ? nullptr : argv[1];
    rtl::MayRestartWithLargePages(argv, source);
    if (!source) return RunWindow(argc, argv, ProgramPath(argv[0]));

    std::vector<std::string> params{ProgramPath(argv[0])};
    for (int i = 1; i < argc; ++i) params.emplace_back(argv[i]);
    ui::TConsoleMessages messages;
    rtl::RemoveTemporaryFilesOnSignals();
    const TBatchCommandLine line = ReadCommandLine(std::move(params));
    InitIdentTable();
    const rtl::TExitStatus status = RunBatch(line, BatchOptions(line), messages);
    FreeIdentTable();
    return status;
}
