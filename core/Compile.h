// One compilation of a source through every stage: the scan with the
// parse alongside it, the end marker, the triads, constant folding, the
// removal of repeated operations and then the language's own last stages
// (places and the output program for language A). This is the one place
// where the stages are strung together: the windows, the dump tools, the
// batch run, the bench, the fuzz targets and the tests all come here.
//
// Callers choose with TCompileOptions where to stop and what to keep, and
// see each stage as soon as it exists through a TCompileObserver, to show
// it, print it or let it go.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/Faults.h"
#include "front/LexList.h"
#include "StringList.h"
#include "front/SyntSymb.h"
#include "triads/Triads.h"

// The stages in the order they are made.
enum class TStage : uint8_t { None, Lexemes, Tree, Triads, Fold, Same, Places, Program };

enum class TCompileStatus : uint8_t {
    Done,
    LexicalError,      // a character no lexeme may hold, or a comment left open
    ConstantTooLarge,  // a constant above 2147483647
    SyntaxError,
    SemanticError,
    ProgramNotSaved,   // the output program's file could not be written
};

struct TCompileError {
    // The error marker of a lexical error, the lexeme where the parse
    // stopped, or the lexeme of the semantic error; none otherwise.
    const TLexem* Lexem = nullptr;
    int Line = 0;         // a lexical error's line, from 1, as the scan gives it
    // Where a constant too large stands, which no lexeme names: its byte
    // offset (every line end counting two) and length; -1 otherwise.
    long long Start = -1;
    int Length = 0;
    // A syntax error's topmost terminal and relation (TParseResult).
    const TLexem* Top = nullptr;
    char Relation = ' ';
    std::string Message;  // the language's message, Windows-1251
};

// Where the output program goes, for a language that has one.
enum class TProgramTarget : uint8_t {
    Lines,  // into TCompilation::Program
    File,   // into TCompileOptions::ProgramFile, as it is made
    Sink,   // to TCompileOptions::ProgramSink, as it is made
};

class TScanTracer;
class TParseTracer;

struct TCompileOptions {
    bool FoldConstants = true;
    bool DeleteConstTriads = true;  // after folding
    bool RemoveSame = true;
    bool DeleteSameTriads = true;   // after the removal
    bool OptimizeAsm = true;        // short commands for 0, 1 and -1
    // A fault switched on deliberately, to show what a rule is for
    // (common/Faults.h); none unless asked for.
    TFault Fault = TFault::None;
    // The cell of the precedence matrix TFault::Matrix flips, as the kinds
    // of the topmost terminal and the input; the language's own cell
    // (FaultMatrixCell) while either is -1.
    std::pair<int, int> FaultCell{-1, -1};
    TStage StopAfter = TStage::Program;
    // Whether the lexemes and the tree stay once the triads are made; a
    // batch run gives their memory back before the output program.
    bool KeepFrontEnd = true;
    // Whether the triads as built and after folding are kept as copies
    // beside the final list.
    bool KeepTriadStages = false;
    // Whether the compilation keeps what links its stages: the node each
    // triad was made for and where each triad went in the next list (see
    // TCompilation). The window asks for them with the front end and the
    // triad stages.
    bool KeepLinks = false;
    // Whether the parser may follow the scanner on a second thread. The
    // result is the same either way.
    bool ParseAlongside = true;
    // Whether, when nothing will look at the lexemes or the tree (no
    // KeepFrontEnd, KeepLinks, tracer or fault), the triads are made as the
    // parse completes the program's statements, letting their lexemes and
    // nodes go (triads/TrdStream.h). The result is the same either way; a
    // source with an error is compiled twice.
    bool TranslateAsParsed = false;
    // Tracers that see every step of the scanner and of the parser (both
    // then run on this thread); see front/Trace.h.
    TScanTracer* ScanTrace = nullptr;
    TParseTracer* ParseTrace = nullptr;
    TProgramTarget Program = TProgramTarget::Lines;
    std::string ProgramFile;
    // Gets the program's bytes, lines with CR LF, a few megabytes at a time.
    std::function<void(std::string_view bytes)> ProgramSink;
};

class TCompilation;

// Sees each stage as soon as it exists. The source is not read again once
// Lexemes has been called: a caller may let it go there. A compilation
// translated as parsed (TranslateAsParsed) is seen once its triads are
// made: its lexemes and tree have gone by Lexemes and Tree.
class TCompileObserver {
public:
    virtual ~TCompileObserver() = default;
    // The lexemes of a scan without errors, the end marker last.
    virtual void Lexemes(const TCompilation&) {}
    virtual void Tree(const TCompilation&) {}
    // The triad list after stage Triads, Fold and Same; also when the
    // pass was not asked for, and then unchanged.
    virtual void Triads(TStage, const TTriadList&) {}
    // The source's lines before line (from 0) will not be read again,
    // unless SourceAgain comes first: heard, with the triads made as the
    // parse goes, on the parser's thread while the scanner reads on.
    virtual void SourceReadBefore(int /*line*/) {}
    // The source is about to be compiled again from its start, after
    // SourceReadBefore: it must be whole again.
    virtual void SourceAgain() {}
};

class TCompilation {
public:
    TCompilation() = default;
    TCompilation(const TCompilation&) = delete;
    TCompilation& operator=(const TCompilation&) = delete;

    bool Succeeded() const { return Status == TCompileStatus::Done; }
    // Whether the whole source was scanned: its lexemes are all there.
    bool Scanned() const {
        return Status == TCompileStatus::Done || Status == TCompileStatus::SyntaxError ||
               Status == TCompileStatus::SemanticError;
    }

    TCompileStatus Status = TCompileStatus::Done;
    TStage Reached = TStage::None;  // the last stage made
    TCompileError Error;

    TLexList Lexemes;
    int SourceLexemes = 0;  // the lexemes of the source, without the end marker
    TFault Fault = TFault::None;  // the fault it was compiled with
    // The scanner writes the lexemes, the parser the stack and the
    // builder the triads, each on a thread of its own as a batch run
    // goes: each in cache lines of its own, which none of the others
    // writes (front/ScanParse.h, triads/TrdStream.h).
    alignas(64) TSymbStack Stack;  // owns the tree
    const TSymbol* Root = nullptr;
    alignas(64) TTriadList Triads;  // as the last stage made left them
    alignas(64) TTriadList Built;   // with KeepTriadStages: as generated
    TTriadList Folded;      // with KeepTriadStages: after folding
    int Temps = 0;          // the temporaries the places need
    // With KeepLinks: the node each triad of Built was made for (none for
    // the final nop); where each triad of Built is in Folded, and each
    // triad of Folded in Triads, -1 for one deleted. The moves are empty
    // while the pass has not run.
    std::vector<const TSymbol*> TriadNodes;
    std::vector<int32_t> FoldMoves, SameMoves;
    rtl::TStringList Program;
    bool OptimizeAsm = true;  // the options' OptimizeAsm it was compiled with
    // With KeepLinks, for a language with an output program made into
    // lines or handed to a sink: CommandTriads, made with the program;
    // while the program is handed on, for its lines so far. ProgramNames
    // is the count of the identifier table's names the program declared:
    // the program made again is the same while the table has no more.
    std::vector<int32_t> ProgramTriads;
    size_t ProgramNames = 0;
};

// Compiles the lines of a source. The identifier table must be set up;
// the names of earlier compilations stay in it.
std::unique_ptr<TCompilation> Compile(const rtl::TStringList& source, const TCompileOptions& options = {},
                                      TCompileObserver* observer = nullptr);

// The cell TFault::Matrix flips under the options: theirs when it is one
// of the matrix, the language's own otherwise.
std::pair<TLexKind, TLexKind> MatrixFaultCell(const TCompileOptions& options);
// A faultless compilation of the source for one compiled with a fault,
// to compare the stages with: its lexemes and tree (with the identifier
// table's names it shares), no triads kept, no program.
std::unique_ptr<TCompilation> CompileWithoutFault(const rtl::TStringList& source, const TCompileOptions& options);

// The message of a failed compilation in the language; in Russian, the
// compilation's own message, byte for byte.
std::string CompileErrorText(const TCompilation& c, TLanguage language);
