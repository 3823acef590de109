/*
 * Turns a compilation's stages into lines of text and runs the compilations whose results the
 * tools print. DumpStages and CompileToWriter both go through WriteStages, which hands its writer
 * to Compile as the observer, so sections are written while the compilation runs and Done or Fail
 * follows once it has ended. The text sections gather in a TStageDump, whose buffer stays in
 * Windows-1251 until Flush converts it. CompileForRun and DumpDot instead wait for the finished
 * compilation and write to standard output only an error or the finished picture.
 */
#include "show/StageText.h"

#include <utility>

#include <cstdio>

#include "Cp1251.h"
#include "Language.h"
#include "SysUtils.h"
#include "show/Dot.h"
#include "show/TraceText.h"

namespace {

// Runs write with a sink that copies each line into a vector, so the vector forms give the same
// lines as the sink forms.
template <class TWrite>
std::vector<std::string> Collect(TWrite write) {
    std::vector<std::string> lines;
    write([&](const std::string& line) { lines.push_back(line); });
    return lines;
}

}  // namespace

// The caller keeps count within the list; it is not checked here. Line() is printed as stored,
// while ErrorLine adds one to it.
void LexemeLines(const TLexList& list, int count, const TLineSink& line) {
    for (int i = 0; i < count; ++i) {
        const TLexem& lexem = list.GetLexem(i);
        line(rtl::Format("%d\t%s\t%s\t%d\t%d\t%d", {i + 1, LexKindName(lexem.Kind()), LexemText(lexem),
                                                     lexem.Line(), lexem.Pos(), lexem.Offset()}));
    }
}

// Walks the tree with a stack of its own instead of recursion, so a very deep tree cannot exhaust
// the call stack.
void TreeLines(const TSymbol& root, const TLineSink& line) {
    std::vector<std::pair<const TSymbol*, int>> stack{{&root, 0}};
    std::string text;
    while (!stack.empty()) {
        // The pair is copied out, since pop_back would leave a reference to it dangling.
        auto [symbol, depth] = stack.back();
        stack.pop_back();
        // Depth 3 gets 6 blanks and depth 100 gets 200; depth 101 also gets 200, followed by
        // "[level 101] ".
        if (depth <= kTreeIndentLevels) {
            text.assign(2 * static_cast<size_t>(depth), ' ');
        } else {
            text.assign(2 * kTreeIndentLevels, ' ');
            text += rtl::Format("[level %d] ", {depth});
        }
        text += SymbolText(*symbol);
        if (symbol->SymbKind() == skNonterminal) {
            text += rtl::Format(" [rule %d]", {symbol->Rule()});
            // Children are pushed from last to first, so the first is popped next and the lines
            // come out in pre-order.
            for (int i = symbol->ChildCount() - 1; i >= 0; --i)
                stack.push_back({symbol->Child(i), depth + 1});
        }
        line(text);
    }
}

std::vector<std::string> TreeLines(const TSymbol& root) {
    return Collect([&](const TLineSink& line) { TreeLines(root, line); });
}

void MarkedTriadLines(const TTriadList& list, const TLineSink& line) {
    std::string text;
    for (int i = 0; i < list.Count(); ++i) {
        // One string serves all the triads, and AppendTriadText adds to what is there, so it must
        // be emptied each time.
        text.clear();
        AppendTriadText(text, list.Triad(i), i);
        if (list.Triad(i).IsJumpTarget) text += " *";
        line(text);
    }
}

std::vector<std::string> MarkedTriadLines(const TTriadList& list) {
    return Collect([&](const TLineSink& line) { MarkedTriadLines(list, line); });
}

// The buffer can be cut at any point without splitting a character, because Windows-1251 uses one
// byte for each; UTF-8 appears only in the local copy.
void TStageDump::Flush() {
    const std::string utf8 = rtl::Cp1251ToUtf8(Out);
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
    std::fflush(stdout);
    Out.clear();
}

std::string ErrorLine(const std::string& fileName, const TCompilation& c, const rtl::TStringList& source,
                      TLanguage language) {
    const TLexem* at = c.Error.Lexem;
    if (!at) return "";
    long long line = at->Line(), column = at->Pos();
    if (at->Kind() == lkMarker) {
        // A marker's Pos is the length it covers: its place is its offset,
        // in which every line end counts two.
        long long start = 0;
        // Finds the line whose range holds the offset. With lines "ab" and "cde", the first covers
        // offsets 0 to 3 and the second starts at 4, so offset 5 gives column 5 - 4 + 1 = 2 and is
        // printed as 2:2. The bound keeps an offset past the end on the last line.
        for (line = 0; line + 1 < source.Count(); ++line) {
            const long long next = start + static_cast<long long>(source[static_cast<int>(line)].size()) + 2;
            if (at->Offset() < next) break;
            start = next;
        }
        column = at->Offset() - start + 1;
    }
    // Line counts from 0 and gets one added; column already counts from 1. Only the message is
    // converted to UTF-8: the file name goes out with the bytes it came with.
    return rtl::Format("%s:%d:%d: ", {fileName, static_cast<int>(line + 1), static_cast<int>(column)}) +
           rtl::Cp1251ToUtf8(Tx(TText::ToolError, language) + ": " + CompileErrorText(c, language)) + "\n";
}

namespace {

// Prints each stage as soon as it exists.
class TTextDumpWriter : public TDumpWriter {
public:
    TTextDumpWriter(TStageDump& dump, bool endMarkerRow) : Dump(dump), EndMarkerRow(endMarkerRow) {}
    void Lexemes(const TCompilation& c) override {
        Dump.Section("== lexemes");
        LexemeLines(c.Lexemes, EndMarkerRow ? c.Lexemes.Count() : c.SourceLexemes, Dump.Sink());
    }
    void Tree(const TCompilation& c) override {
        Dump.Section("== tree");
        TreeLines(*c.Root, Dump.Sink());
    }
    void Triads(TStage stage, const TTriadList& triads) override {
        Dump.Section(stage == TStage::Triads ? "== triads" : stage == TStage::Fold ? "== fold" : "== same");
        MarkedTriadLines(triads, Dump.Sink());
    }
    void ProgramLine(const std::string& line) override {
        // The title waits for the first line, so a compilation that yields no program lines prints
        // no asm section.
        if (!ProgramStarted) Dump.Section("== asm");
        ProgramStarted = true;
        Dump.Line(line);
    }
    int Fail(const std::string& message, const TCompilation*, rtl::TExitStatus status) override {
        return Dump.Fail(message, status);
    }
    void Done() override { Dump.Flush(); }

private:
    TStageDump& Dump;
    const bool EndMarkerRow;
    bool ProgramStarted = false;
};

}  // namespace

namespace {

// Compiles source, handing each stage to writer as it comes; fileName (when
// there is one) names the source in an error line on standard error.
int WriteStages(TStageDump& dump, TDumpWriter& writer, const rtl::TStringList& source, const TCompileOptions& options,
                TDumpFormat format, bool trace, const std::string& fileName, std::unique_ptr<TCompilation>* kept) {
    // The output program, for a language that has one, is printed as it is
    // made: its section starts with its first bytes.
    TCompileOptions printing = options;
    printing.Program = TProgramTarget::Sink;
    // Only the JSON dump needs the links between stages; the text dump does without them.
    printing.KeepLinks = format == TDumpFormat::Json;
    std::string partial;  // the start of a line whose end has not come
    printing.ProgramSink = [&](std::string_view bytes) {
        // Hands over each complete line without its line end and keeps the rest for the next call:
        // "MOV\r\nAD" followed by "D\r\n" gives the lines "MOV" and "ADD".
        for (size_t end; (end = bytes.find("\r\n")) != std::string_view::npos; bytes.remove_prefix(end + 2)) {
            partial.append(bytes.substr(0, end));
            writer.ProgramLine(partial);
            partial.clear();
        }
        partial.append(bytes);
    };
    // Each trace's section starts with its first line.
    auto section = [&dump](const char* title) {
        // Each call of section makes a sink with its own started flag, hence mutable; a trace that
        // yields no lines leaves no title.
        return [&dump, title, started = false](const std::string& line) mutable {
            if (!started) dump.Section(title);
            started = true;
            dump.Line(line);
        };
    };
    TScanTraceLines scanTrace(section("== scan trace"));
    TParseTraceLines parseTrace(section("== parse trace"));
    if (trace && format == TDumpFormat::Text) {
        printing.ScanTrace = &scanTrace;
        printing.ParseTrace = &parseTrace;
    }
    std::unique_ptr<TCompilation> c = Compile(source, printing, &writer);
    int status = rtl::ExitDone;
    if (!c->Succeeded()) {
        // An empty fileName, as CompileToWriter passes, keeps the error line off standard error;
        // the writer is still told of the failure.
        if (!fileName.empty()) {
            const std::string where = ErrorLine(fileName, *c, source);
            std::fwrite(where.data(), 1, where.size(), stderr);
        }
        status = writer.Fail(c->Error.Message, c.get(), rtl::ExitCompileError);
    } else {
        writer.Done();
    }
    // Moved out last, because ErrorLine and Fail still read the compilation.
    if (kept) *kept = std::move(c);
    return status;
}

}  // namespace

int DumpStages(const std::string& fileName, const TCompileOptions& options, bool endMarkerRow, TDumpFormat format,
               bool trace) {
    TStageDump dump;
    rtl::TStringList source;
    std::unique_ptr<TDumpWriter> writer;
    // The JSON writer is given source while it is still empty and reads it later, so source must
    // be loaded in place and outlive the writer's use.
    if (format == TDumpFormat::Json) writer = JsonDumpWriter(dump, endMarkerRow, source);
    else writer = std::make_unique<TTextDumpWriter>(dump, endMarkerRow);
    try {
        source.LoadFromFile(fileName);
    } catch (const std::exception&) {
        return writer->Fail(msg::FileReadError(), nullptr, rtl::ExitFileError);
    }
    return WriteStages(dump, *writer, source, options, format, trace, fileName, nullptr);
}

int CompileToWriter(TDumpWriter& writer, const rtl::TStringList& source, const TCompileOptions& options,
                    std::unique_ptr<TCompilation>& kept) {
    TStageDump unused;  // written to only by traces
    return WriteStages(unused, writer, source, options, TDumpFormat::Json, false, "", &kept);
}

std::optional<int> ReadDumpSource(const std::string& fileName, rtl::TStringList& source, TStageDump& dump) {
    try {
        source.LoadFromFile(fileName);
    } catch (const std::exception&) {
        return dump.Fail(msg::FileReadError(), rtl::ExitFileError);
    }
    return std::nullopt;
}

bool FaultOption(int argc, char** argv, int& i, bool languageA, TCompileOptions& options, std::optional<int>& exit) {
    const std::string_view arg = argv[i];
    if (arg == "--faults") {
        const std::string list = rtl::Cp1251ToUtf8(FaultList(languageA, LanguageFromEnvironment()));
        std::fwrite(list.data(), 1, list.size(), stdout);
        exit = rtl::ExitDone;
        return true;
    }
    // A --fault with no word after it is not taken here, and i stays where it was.
    if (arg != "--fault" || i + 1 >= argc) return false;
    // i moves past the name even when it is unknown, which is why the message below can quote
    // argv[i]; options then keep their fault.
    const std::optional<TFault> fault = FaultNamed(argv[++i], languageA);
    if (fault) {
        options.Fault = *fault;
    } else {
        std::fputs((rtl::Format(ConsoleText(TText::FaultUnknown), {std::string(argv[i])}) + "\n").c_str(), stderr);
        exit = rtl::ExitFileError;
    }
    return true;
}

bool IsDotPicture(std::string_view what) {
    return what == "tree" || what == "cfg:triads" || what == "cfg:fold" || what == "cfg:same" || what == "automaton";
}

// The caller passes a word that IsDotPicture accepts: the last branch below takes whatever was not
// matched before it.
int DumpDot(std::string_view what, const char* fileName, const TCompileOptions& options) {
    const TLanguage language = LanguageFromEnvironment();
    std::string dot;
    if (what == "automaton") {
        dot = AutomatonDot(ScannerAutomaton(), language);
    } else {
        int status = rtl::ExitDone;
        // A tree is drawn of a source whose triads cannot be made.
        TCompileOptions upTo = options;
        if (what == "tree") upTo.StopAfter = TStage::Tree;
        const std::unique_ptr<TCompilation> c = CompileForRun(fileName ? fileName : "", upTo, status);
        if (!c) return status;
        // Built and Folded are the lists before and after folding, there because CompileForRun
        // sets KeepTriadStages; Triads is the final list.
        dot = what == "tree"         ? TreeDot(*c->Root, language)
              : what == "cfg:triads" ? FlowDot(c->Built, language)
              : what == "cfg:fold"   ? FlowDot(c->Folded, language)
                                     : FlowDot(c->Triads, language);
    }
    std::fwrite(dot.data(), 1, dot.size(), stdout);
    return rtl::ExitDone;
}

std::optional<int> DumpDotAlone(const std::string& what, bool alone, const char* fileName,
                                const TCompileOptions& options) {
    // The comparison turns away both wrong pairings: "automaton" with a file (true == true) and
    // another picture without one (false == false).
    if (what.empty() || !alone || (fileName != nullptr) == (what == "automaton")) return std::nullopt;
    // The table must exist before anything is compiled. DumpDot's compilation is local to it, so
    // it is gone before the table is freed.
    InitIdentTable();
    const int status = DumpDot(what, fileName, options);
    FreeIdentTable();
    return status;
}

// status is written only on failure, so the caller sets its own value for success. options is a
// copy, and the change below does not reach the caller's.
std::unique_ptr<TCompilation> CompileForRun(const std::string& fileName, TCompileOptions options, int& status) {
    TStageDump dump;
    rtl::TStringList source;
    if (const std::optional<int> failed = ReadDumpSource(fileName, source, dump)) {
        status = *failed;
        return nullptr;
    }
    options.KeepTriadStages = true;
    std::unique_ptr<TCompilation> c = Compile(source, options);
    if (c->Succeeded()) return c;
    const std::string where = ErrorLine(fileName, *c, source);
    std::fwrite(where.data(), 1, where.size(), stderr);
    status = dump.Fail(c->Error.Message, rtl::ExitCompileError);
    return nullptr;
}
