// What a language gives the core. The core is compiled once per language
// (core_a, core_b) with the language's folder on the include path, and
// this header is the one place where it reads that folder: every pass
// sees the language's enumerations whole (a switch over a triad kind is a
// jump table) and calls its functions directly, with no table of function
// pointers between them. A language folder supplies each name below; the
// core supplies everything else.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// --- Tables -------------------------------------------------------------
// LexType.h: enum TLexKind (the lexeme kinds, lkMarker and lkIdent,
// lkNumber, lkAssign among them) and LexKindCount.
#include "LexType.h"
// TrdType.h: enum TTriadKind (tdIf, tdJump, tdAssign, tdConst, tdSame,
// tdNop and the operations), TriadKindCount, and IsOperationKind: the kinds
// that compute a value from their operands, which folding and the removal
// of repeats may touch.
#include "TrdType.h"
// SyntRule.h: enum TRule, RuleCount, and MarkerKind, the kind of the start
// and the end marker.
#include "SyntRule.h"
#include "Texts.h"

class TSymbStack;

// One row per lexeme kind, in the order of TLexKind: its terminal text, as
// the rules spell it, and its name in the lexeme table (UTF-8).
struct TLexKindRow {
    TLexKind Kind;
    const char* Text;
    const char* Name;
};
extern const TLexKindRow LexKindRows[LexKindCount];

// One row per triad kind, in the order of TTriadKind.
struct TTriadKindRow {
    TTriadKind Kind;
    const char* Name;  // as the triad's text shows it
};
extern const TTriadKindRow TriadKinds[TriadKindCount];

// The rules from 1, row i holding rule i + 1: the right-hand side as
// terminal texts and the nonterminal letters, and the left-hand side.
struct TRuleRow {
    TRule Rule;
    const char* Text;
    const char* Name;
};
extern const TRuleRow RuleRows[RuleCount];
// The operator-precedence matrix: a row per topmost terminal on the stack,
// a column per input lexeme, each ' ' (none), '<', '=' or '>'.
extern const char* const PrecedenceRows[LexKindCount];
// Settles what the matrix cannot (language A: ")" before else); the
// relation as the matrix gives it otherwise.
char AdjustRelation(char relation, TLexKind top, TLexKind input, const TSymbStack& stack);

// What the core reads from those tables (front/LanguageTables.cpp).
const std::string& LexKindText(TLexKind kind);
const std::string& LexKindName(TLexKind kind);  // Windows-1251
// For a kind whose terminal text another kind has too, what tells the two
// apart ("binary" or "unary"); none for the others.
std::optional<TText> LexKindNote(TLexKind kind);
const char* RuleTable(int rule);                // the right-hand side of rule 1..RuleCount
const char* RuleName(int rule);                 // its left-hand side; "E" outside the table
char PrecedenceMatrix(TLexKind top, TLexKind input);
// The cell the fault TFault::Matrix flips: a topmost terminal and an input
// whose relation decides how the examples group.
std::pair<TLexKind, TLexKind> FaultMatrixCell();

class TLexList;
class TLexem;
class TScanTracer;
class TSymbol;
class TTriadList;
class TCompilation;
struct TCompileOptions;
struct TStageRun;
struct TCommandLines;
namespace rtl {
class TStringList;
}

// --- Scanner (LexAuto) --------------------------------------------------
// Appends the lexemes of the lines to the list and enters identifiers into
// the identifier table. Returns 0, or the line number (from 1) where
// scanning failed, with the error marker left in marker. A tracer sees
// every character's step. A constant above 2147483647 throws
// rtl::EConvertError.
int ScanSource(const rtl::TStringList& lines, TLexList& list, std::optional<TLexem>& marker,
               TScanTracer* tracer = nullptr);
// The same with the error marker put at index 0 of the list (made by the
// core, front/ScanSource.cpp).
int ScanSource(const rtl::TStringList& lines, TLexList& list);

// --- Translation of the rules (TrdMake) ---------------------------------
// Appends the triads of the program, a final nop, and marks the jump
// targets. Returns none, or the lexeme of the first semantic error.
// With nodes, also gives for each triad the node it was made for (none for
// the nop).
TLexem* BuildTriads(TSymbol* root, TTriadList& list, std::vector<const TSymbol*>* nodes = nullptr);
// What BuildTriads is made of, for a translation a statement at a time
// while the parse goes on (triads/TrdStream.h): the builder it translates
// with, and whether it would also look through the whole tree for names
// the output program cannot carry (it does for some identifier tables).
class TTriadBuilder;
TTriadBuilder TriadBuilder(TTriadList& list);
bool TriadsCheckNames();

// --- Values of the operations (TrdCalc) ---------------------------------
// The value of an operation on two constants, as the language's 32-bit
// integers compute it; what folding and the triad runner use.
int32_t CalcOperation(TTriadKind kind, int32_t a, int32_t b);
// The same as folding computes it with the fault TFault::FoldNoWrap on: a
// value beyond 32 bits stays at the limit it passed instead of wrapping.
int32_t CalcWithoutWrap(TTriadKind kind, int32_t a, int32_t b);

// --- Messages (Messages) ------------------------------------------------
// The texts the core reports, Windows-1251 format strings; a language's
// Messages.h declares the rest of its own.
namespace msg {
const std::string& FileReadError();  // a source that cannot be read
const std::string& BadLexeme();      // %s the bad lexeme's text, %d its line
const std::string& EndMarker();      // the text of the end marker lexeme
const std::string& Success();        // the status line after a compilation that succeeded
// The same two in a language, for a face.
const std::string& FileReadError(TLanguage language);
const std::string& Success(TLanguage language);
}  // namespace msg
// The messages of a syntax and a semantic error at a lexeme, filled in, in
// the language.
std::string SyntaxErrorText(const TLexem& at, TLanguage language = TLanguage::Russian);
std::string SemanticErrorText(const TLexem& at, TLanguage language = TLanguage::Russian);
// What of the language's own rules a semantic error at the lexeme broke
// (a name the output program cannot carry, a name it reserves), in the
// language; empty when none of them.
class TCompilation;
std::string LanguageSemanticReason(const TCompilation& c, const TLexem& at, TLanguage language);
// The message of a bad lexeme (its text, its line from 1), in the language.
std::string BadLexemeText(const std::string& lexeme, int line, TLanguage language);

// --- The stages after the triads (BackEnd) ------------------------------
// The language's stages after the removal of repeated operations, up to
// options.StopAfter; a language without them leaves the compilation as it
// is.
void CompileBackEnd(TCompilation& c, const TCompileOptions& options);
// For each line of the output program, the index of the triad of the final
// list it came from, or -1 for a line of the program's frame: those the
// compilation kept (TCompilation::ProgramTriads) while they still hold,
// else the commands are made once more. Empty for a language without an
// output program. The compilation must have reached its places.
std::vector<int32_t> CommandTriads(const TCompilation& c, bool optimizeAsm);

// --- Runs (StageRuns, TreeRun) ------------------------------------------
// The start values of the variables a run is given (InpVar, for language A).
using TStartValues = std::map<std::string, int32_t, std::less<>>;
// Every stage of a successful compilation that keeps its triad stages,
// run from the same start values: the tree by the language's rules first,
// then the three triad lists, then, where the language has them and the
// commands are given, the output program's commands. watch gives the
// watcher of a stage's run by the stage's name, or none.
class TRunWatcher;
using TStageWatchers = std::function<TRunWatcher*(std::string_view stage)>;
std::vector<TStageRun> RunStages(const TCompilation& c, const TStartValues& start, long maxSteps,
                                 TCommandLines commands, const TStageWatchers& watch);

// --- Proofs (ProveTree, ProveOps, ProveCommands) --------------------------
// What the prover (prove/Prove.h) needs of a language: the symbolic runs
// of its stages, on the terms of prove/Terms.h.
class TProveCursor;
class TTermPool;
using TTerm = uint32_t;
// Whether a variable of the name is an input, whose start value may be
// anything (language A: InpVar; language B: every variable); any other
// starts at 0.
bool IsInputVariable(std::string_view name);
// Whether the language has loops: without, every path of a program ends,
// and the prover follows each to its end instead of comparing the stages
// where paths meet.
bool LanguageHasLoops();
// The value of an operation on terms, as CalcOperation computes it.
TTerm SymbolicOperation(TTermPool& pool, TTriadKind kind, TTerm a, TTerm b);
// The symbolic run of a syntax tree, as RunTree runs it. isInput tells the
// variables by their index in the identifier table, and outlives the run.
std::unique_ptr<TProveCursor> TreeCursor(const TSymbol& root, const std::function<bool(int32_t)>* isInput);
// The symbolic run of the output program's commands, as RunCommands runs
// them, made from the triad list triads; varIndex gives a name's index in
// the identifier table, -1 for a temporary. None for a language without
// commands, or (error set) for lines that cannot be read.
std::unique_ptr<TProveCursor> CommandCursor(const rtl::TStringList& program, int from, const TTriadList& triads,
                                            const std::function<int32_t(std::string_view)>& varIndex,
                                            const std::function<bool(int32_t)>* isInput, std::string& error);
