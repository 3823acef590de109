#include "BatchRun.h"

#include <cstdio>

#include "Cp1251.h"
#include "FileWriter.h"
#include "Messages.h"
#include "SysUtils.h"
#include "show/StageText.h"

TBatchCommandLine ReadCommandLine(std::vector<std::string> params) {
    TBatchCommandLine line;
    line.Params = std::move(params);
    line.Source = line.Params.size() > 1 ? line.Params[1] : "";
    for (size_t i = 2; i < line.Params.size(); ++i) {
        const std::string& p = line.Params[i];
        // An option needs a dash, a letter and at least one more character: -A1 turns it on, -A0
        // off, and a bare -A is invalid, as is -E without a name.
        const bool valid = p.size() >= 3 && p[0] == '-';
        const bool on = valid && p[2] == '1';
        switch (valid ? p[1] : '\0') {
        case 'A': case 'a': line.OptimizeAsm = on; break;
        case 'C': case 'c': line.FoldConstants = on; break;
        case 'S': case 's': line.RemoveSame = on; break;
        case 'E': case 'e': line.Logs.push_back(p.substr(2)); break;
        case 'O': case 'o': line.Output = p.substr(2); break;
        default:
            // The number shown is the position in Params, so the first parameter after the source
            // is number 2.
            line.Invalid.push_back(
                rtl::Format(msg::BadParameter(), {static_cast<int>(i), rtl::FileNameText(p)}));
            break;
        }
    }
    // Defaults wait until the loop is over, since an option may stand anywhere after the source:
    // prog.txt gives prog.asm and prog.err.
    if (line.Output.empty()) line.Output = rtl::ChangeFileExt(line.Source, ".asm");
    if (line.Logs.empty()) line.Logs.push_back(rtl::ChangeFileExt(line.Source, ".err"));
    return line;
}

TCompileOptions BatchOptions(const TBatchCommandLine& line) {
    TCompileOptions options;
    options.FoldConstants = options.DeleteConstTriads = line.FoldConstants;
    options.RemoveSame = options.DeleteSameTriads = line.RemoveSame;
    options.OptimizeAsm = line.OptimizeAsm;
    options.KeepFrontEnd = false;
    options.TranslateAsParsed = true;
    options.Program = TProgramTarget::File;
    options.ProgramFile = line.Output;
    return options;
}

std::string FilesOverlap(const TBatchCommandLine& line) {
    for (const std::string& file : line.Logs)
        if (rtl::SameFile(file, line.Source)) return rtl::Format(msg::SameAsSource(), {rtl::FileNameText(file)});
    if (rtl::SameFile(line.Output, line.Source))
        return rtl::Format(msg::SameAsSource(), {rtl::FileNameText(line.Output)});
    for (const std::string& file : line.Logs)
        if (rtl::SameFile(line.Output, file))
            return rtl::Format(msg::OutputIsLog(), {rtl::FileNameText(line.Output)});
    return "";
}

void TErrorLog::Open(const std::string& file, const std::vector<std::string>& params) {
    Append(file, rtl::Format("--- %s ---", {rtl::DateTimeText()}));
    std::string commandLine = params.empty() ? "" : rtl::FileNameText(params[0]);
    for (size_t i = 1; i < params.size(); ++i) commandLine += " " + rtl::FileNameText(params[i]);
    Append(file, commandLine);
}

void TErrorLog::Append(const std::string& file, const std::string& line) {
    try {
        if (!Held || Held->Name() != file) {
            // The held log is released before the next is opened; plain assignment would construct
            // the new one while the old was still locked.
            Held.reset();
            Held = std::make_unique<rtl::TLogFile>(file);
        }
        Held->AppendLine(line);
    } catch (const rtl::EFileError&) {
        // A failed write does not stop the run: the line goes to the console instead. If opening
        // failed, Held is empty and the next Append tries again.
        Console.Show(ui::TMessageKind::Error, rtl::Format(msg::LogWriteError(), {rtl::FileNameText(file), line}));
    }
}

namespace {

// A batch run never shows the source again: the lexemes keep its places,
// and its memory goes as the scanner leaves it behind, all of it once it
// is scanned. Compiled again (when the triads made as the parse went found
// an error), it is read from its file again; a source that is no regular
// file (a pipe, a device) may not read the same twice, and stays whole
// until it is scanned.
class TLetSourceGo : public TCompileObserver {
public:
    TLetSourceGo(rtl::TStringList& source, const std::string& fileName)
        : Source(source), FileName(fileName), ReadsAgain(rtl::FileExists(fileName)) {}
    void Lexemes(const TCompilation&) override { Source.Clear(); }
    void SourceReadBefore(int line) override {
        if (ReadsAgain && Source.LetGoBefore(line)) LetGo = true;
    }
    void SourceAgain() override {
        if (!LetGo) return;
        LetGo = false;
        try {
            Source.LoadFromFile(FileName);
        } catch (const std::exception&) {
            throw ESourceGone();
        }
    }
    // The file could not be read the second time.
    struct ESourceGone {};

private:
    rtl::TStringList& Source;
    const std::string& FileName;
    const bool ReadsAgain;
    bool LetGo = false;
};

}  // namespace

TCompileResult CompileBatch(const TBatchCommandLine& line, const TCompileOptions& options,
                            ui::TMessageService& console, TErrorLog& log, std::string& logName) {
    logName.clear();
    if (const std::string refusal = FilesOverlap(line); !refusal.empty()) {
        // Nothing is written over the source: the refusal goes to the
        // console, and to the log when that is another file.
        console.Show(ui::TMessageKind::Error, refusal);
        if (!rtl::SameFile(line.Logs.back(), line.Source)) {
            logName = line.Logs.back();
            log.Open(logName, line.Params);
            log.Append(logName, refusal);
        }
        return crFileError;
    }
    for (const std::string& file : line.Logs) {
        logName = file;
        log.Open(file, line.Params);
    }
    for (const std::string& invalid : line.Invalid) log.Append(logName, invalid);

    rtl::TStringList source;
    try {
        source.LoadFromFile(line.Source);
    } catch (const std::exception&) {
        console.Show(ui::TMessageKind::Error, msg::FileReadError());
        return crFileError;
    }
    TLetSourceGo letGo(source, line.Source);
    std::unique_ptr<TCompilation> c;
    try {
        c = Compile(source, options, &letGo);
    } catch (const TLetSourceGo::ESourceGone&) {
        console.Show(ui::TMessageKind::Error, msg::FileReadError());
        return crFileError;
    }
    // Besides the log, in the form editors and CI read.
    const std::string where = ErrorLine(line.Source, *c, source);
    std::fwrite(where.data(), 1, where.size(), stderr);
    const TCompileError& e = c->Error;
    switch (c->Status) {
    case TCompileStatus::ConstantTooLarge: throw rtl::EConvertError(e.Message);
    case TCompileStatus::LexicalError: log.Append(logName, e.Message); return crLexError;
    case TCompileStatus::SyntaxError: log.Append(logName, e.Message); return crSyntaxError;
    case TCompileStatus::SemanticError: log.Append(logName, e.Message); return crSemanticError;
    case TCompileStatus::ProgramNotSaved:
        // Nothing else would tell the user why no program came.
        console.Show(ui::TMessageKind::Error, rtl::Format(msg::SaveError(), {rtl::FileNameText(line.Output)}));
        return crFileError;
    case TCompileStatus::Done: break;
    }
    return crDone;
}

rtl::TExitStatus RunBatch(const TBatchCommandLine& line, const TCompileOptions& options,
                          ui::TMessageService& console) {
    // Both live outside the try block, so the handlers can still write to the log.
    TErrorLog log(console);
    std::string logName;
    // A failure of the compiler itself: on the console and in the log.
    auto fail = [&](const std::string& message) {
        console.Show(ui::TMessageKind::Error, message);
        if (!logName.empty()) log.Append(logName, message);
        return rtl::ExitFailure;
    };
    try {
        switch (CompileBatch(line, options, console, log, logName)) {
        case crDone: return rtl::ExitDone;
        case crFileError: return rtl::ExitFileError;
        // The three kinds of source error share one status.
        default: return rtl::ExitCompileError;
        }
    } catch (const rtl::EConvertError& e) {
        // EConvertError is itself a std::exception, so its handler has to come before the general
        // one, which would report a failure of the compiler.
        console.Show(ui::TMessageKind::Error, e.what());
        return rtl::ExitCompileError;
    } catch (const std::bad_alloc&) {
        return fail(msg::OutOfMemory());
    } catch (const std::exception& e) {
        return fail(rtl::Format(msg::InternalError(), {rtl::Utf8ToCp1251(e.what())}));
    }
}
