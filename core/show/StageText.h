// Texts of the compilation stages as the dump tools print them, one line
// per entry (Windows-1251).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Compile.h"
#include "ExitStatus.h"
#include "common/Json.h"
#include "front/LexList.h"
#include "StringList.h"
#include "front/SyntSymb.h"
#include "triads/Triads.h"

// Each function hands its lines, one at a time, to a sink; the vector forms
// collect them.
using TLineSink = std::function<void(const std::string& line)>;

// "<n>\t<kind name>\t<text>\t<line>\t<pos>\t<offset>", n from 1, for the
// first count lexemes.
void LexemeLines(const TLexList& list, int count, const TLineSink& line);
// Pre-order, two blanks of indent per level up to level kTreeIndentLevels;
// a deeper node gets 2 * kTreeIndentLevels blanks and "[level N] " before
// its text, so that the text of a tree stays linear in its size. A
// nonterminal's text is followed by " [rule N]".
constexpr int kTreeIndentLevels = 100;
void TreeLines(const TSymbol& root, const TLineSink& line);
std::vector<std::string> TreeLines(const TSymbol& root);
// The listing of PrintTriads, jump targets marked with " *".
void MarkedTriadLines(const TTriadList& list, const TLineSink& line);
std::vector<std::string> MarkedTriadLines(const TTriadList& list);


// Writes the sections of a dump as UTF-8 to standard output, as they
// come.
class TStageDump {
public:
    // Lines are written out in pieces of about a megabyte, so a dump of any
    // size needs little memory.
    void Line(const std::string& text) {
        Out += text;
        Out += '\n';
        if (Out.size() >= (1u << 20)) Flush();
    }
    // A section's title; its lines follow through Sink.
    void Section(const char* title) { Line(title); }
    TLineSink Sink() {
        return [this](const std::string& text) { Line(text); };
    }
    void Flush();
    // "== error" and the message; returns the exit status.
    int Fail(const std::string& message, rtl::TExitStatus status) {
        Line("== error");
        Line(message);
        Flush();
        return status;
    }

private:
    std::string Out;
};

// Reads a dump's source: nothing when it was read, else the exit status,
// the dump's "== error" and its message written.
std::optional<int> ReadDumpSource(const std::string& fileName, rtl::TStringList& source, TStageDump& dump);

// "FILE:LINE:COLUMN: ошибка: MESSAGE" and a line end (UTF-8) for an error
// of the compilation that names a place, as editors and CI read it; empty
// for any other. Line and column count from 1, the column in characters of
// the source's Windows-1251 text. An error marker is placed by its offset,
// in the source's lines. In the language the environment asks for
// ("FILE:LINE:COLUMN: error: MESSAGE" in English).
std::string ErrorLine(const std::string& fileName, const TCompilation& c, const rtl::TStringList& source,
                      TLanguage language = LanguageFromEnvironment());

// Compiles the file for the run tools, keeping every triad list: the
// compilation, or none when it stopped, having printed "== error" and the
// message as the dumps do (the error line on standard error) and set
// status to the exit status.
std::unique_ptr<TCompilation> CompileForRun(const std::string& fileName, TCompileOptions options, int& status);

// The tools' options --faults and --fault NAME, at argv[i]: false for any
// other word. --fault sets the fault of the language's (languageA: whether
// it is language A) in options and moves i past NAME; --faults prints the
// faults, and an unknown name a message on standard error, and sets exit
// to the status the tool then ends with.
bool FaultOption(int argc, char** argv, int& i, bool languageA, TCompileOptions& options, std::optional<int>& exit);

// The dump tools' --dot WHAT: the picture, as Graphviz DOT (show/Dot.h),
// of the file's "tree", of a triad list's control flow ("cfg:triads",
// "cfg:fold", "cfg:same"), or of the scanner's "automaton" (no file),
// its words in the console's language. A source that does not compile
// that far prints "== error" and the message, as the dumps do. Returns the
// exit status; none for another WHAT.
bool IsDotPicture(std::string_view what);
int DumpDot(std::string_view what, const char* fileName, const TCompileOptions& options);
// The same when --dot was asked for alone (no other way of dumping, a
// file for every picture but the automaton, none for it), with an
// identifier table of its own; none otherwise.
std::optional<int> DumpDotAlone(const std::string& what, bool alone, const char* fileName,
                                const TCompileOptions& options);

// What a dump writes as the compilation goes: each stage (as an observer),
// the output program's lines, and how it ended.
class TDumpWriter : public TCompileObserver {
public:
    virtual void ProgramLine(const std::string& line) = 0;
    // The message of a compilation that stopped (none when the file could
    // not be read); returns the status.
    virtual int Fail(const std::string& message, const TCompilation* c, rtl::TExitStatus status) = 0;
    virtual void Done() = 0;
};

// The dump as one JSON object with the links between the stages (see
// docs/json-dump.md); source is the text being compiled, read later. The
// compilation must keep its links (TCompileOptions::KeepLinks).
std::unique_ptr<TDumpWriter> JsonDumpWriter(TStageDump& dump, bool endMarkerRow, const rtl::TStringList& source);

enum class TDumpFormat { Text, Json };

// Compiles the file and writes every stage it reaches as a section: the
// lexemes (with the end marker or without it, as the language's window
// shows them), the tree, the triads, after folding, after the removal of
// repeated operations, and the output program when the language has one;
// or "== error" and the message where it stops. As JSON, the same stages
// as the members of one object. Returns the exit status.
// With trace, the text dump first has the sections "== scan trace" and
// "== parse trace" (see TraceText.h), each written as it goes.
int DumpStages(const std::string& fileName, const TCompileOptions& options, bool endMarkerRow,
               TDumpFormat format = TDumpFormat::Text, bool trace = false);

// Compiles a source held in memory, handing each stage to writer as
// DumpStages does (the output program a line at a time, the links kept);
// the compilation, finished or stopped, goes to kept. Returns the exit
// status.
int CompileToWriter(TDumpWriter& writer, const rtl::TStringList& source, const TCompileOptions& options,
                    std::unique_ptr<TCompilation>& kept);
