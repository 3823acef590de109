// Tarvek: with parameters, compiles the source file named first into the
// output program and appends its reports to the error log, unattended.
// Exit status: 0 compiled, 1 a compile error (or a constant too large),
// 2 a file could not be read or written.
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

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: tarvek SOURCE [-A1|-A0] [-C1|-C0] [-S1|-S0] [-ELOG] [-OOUTPUT]\n");
        return ExitFileError;
    }
    rtl::UseLargePages(argv);

    std::vector<std::string> params{ProgramPath(argv[0])};
    for (int i = 1; i < argc; ++i) params.emplace_back(argv[i]);
    ui::TConsoleMessages messages;
    TTarvekForm form(params, messages);
    try {
        form.FormCreate();
    } catch (const rtl::EConvertError& e) {
        messages.Show(ui::TMessageKind::Error, e.what());
        return ExitCompileError;
    }
    return ExitCodeOf(form.BatchResult);
}
