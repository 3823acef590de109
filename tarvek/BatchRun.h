// A batch run of Tarvek, started with a source file on the command line:
// the parameters read, the files checked apart, the error log with its
// header and a line for each invalid parameter, one compilation straight
// into the output program, and its message in the log and on standard
// error. The program runs it without a window; the form's creation handler
// runs the same routine.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Compile.h"
#include "ExitStatus.h"
#include "LogFile.h"
#include "MessageBox.h"

// How far a compilation got; callers compare with the stage they show.
enum TCompileResult : uint8_t {
    crFileError = 0,
    crLexError = 1,
    crSyntaxError = 2,
    crSemanticError = 3,
    crDone = 4,
};

// The command line of a batch run, read: parameter 1 is the source, the
// others options (-A, -C, -S on when their third character is 1, -E a log,
// -O the output program), any other parameter invalid.
struct TBatchCommandLine {
    std::vector<std::string> Params;  // the program's path, then the parameters
    std::string Source;
    std::string Output;                // the last -O, else the source with .asm
    std::vector<std::string> Logs;     // every -E in order, else the source with .err
    std::vector<std::string> Invalid;  // the log's line for each invalid parameter, in order
    bool OptimizeAsm = true, FoldConstants = true, RemoveSame = true;
};
TBatchCommandLine ReadCommandLine(std::vector<std::string> params);

// The compilation a batch run makes: folded and repeated triads deleted as
// they are found, the program written straight into the output file, the
// lexemes and the tree let go before it.
TCompileOptions BatchOptions(const TBatchCommandLine& line);

// Why the run must not go on: the output or a log would be the source, or
// the output a log; empty when the files are apart.
std::string FilesOverlap(const TBatchCommandLine& line);

// The error log: one log held, locked, at a time, so that a run's lines stay
// together and two runs never wait for each other's second log. A line that
// cannot be written is said on the console.
class TErrorLog {
public:
    explicit TErrorLog(ui::TMessageService& console) : Console(console) {}
    // Makes the file the log, with its two header lines: the date and time,
    // and the command line.
    void Open(const std::string& file, const std::vector<std::string>& params);
    void Append(const std::string& file, const std::string& line);
    void Close() { Held.reset(); }

private:
    ui::TMessageService& Console;
    std::unique_ptr<rtl::TLogFile> Held;
};

// The run up to its result: the refusal of files that overlap, the log's
// header and invalid parameters, the compilation and its report. The log
// that received the run's lines is left in logName. A constant too large
// leaves as rtl::EConvertError, and a failure of the compiler as its
// exception.
TCompileResult CompileBatch(const TBatchCommandLine& line, const TCompileOptions& options,
                            ui::TMessageService& console, TErrorLog& log, std::string& logName);

// The whole run, as the program's exit status: 0 compiled, 1 an error in
// the source (a constant too large said on the console), 2 a file that
// cannot be read or written, or would overwrite another, 3 out of memory or
// a failure of the compiler (on the console and in the log).
rtl::TExitStatus RunBatch(const TBatchCommandLine& line, const TCompileOptions& options,
                          ui::TMessageService& console);
