// Fuzz target: the whole Tarvek pipeline from source bytes to the output
// program. The first byte chooses the options as bits: 1 -A, 2 -C, 4 -S,
// and 8 has the parser follow the scanner on a second thread, as in
// Tarvek, instead of parsing after the scan; 16 traces the scanner and the
// parser and keeps the links between the stages, as the window does, and
// checks them: the reductions are the tree's nonterminals, the scanner
// emitted every lexeme, and every triad of every list is a triad as built;
// 32 has the trace page's lines made from a timeline's records compared
// with the tracers' (TraceLinesCheck.h), with 64 the fault that flips a
// cell of the matrix; 128 compiles the source as a batch run does, the
// triads made as the parse goes, and the ordinary way, which must give the
// same status, message, triads and program. Every stage of what compiles
// must be proved.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "Compile.h"
#include "names/FncTree.h"
#include "FuzzOptions.h"
#include "FuzzProve.h"
#include "show/StageLinks.h"
#include "show/TraceText.h"
#include "TraceLinesCheck.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

void CheckLinks(const TCompilation& c, const TParseTraceLines& parse, int emitted) {
    Check(emitted == c.SourceLexemes);
    const TLexemeIndex index(c.Lexemes);
    const std::vector<TFlatNode> tree = FlatTree(*c.Root, index);
    int nonterminals = 0, reductions = 0;
    for (const TFlatNode& n : tree) nonterminals += n.Symbol->SymbKind() == skNonterminal;
    for (const int r : parse.LineReduction) reductions += r >= 0;
    Check(nonterminals == reductions);
    const TTriadLinks links(c);
    const int counts[] = {c.Built.Count(), c.Folded.Count(), c.Triads.Count()};
    for (int stage = 0; stage < 3; ++stage) {
        Check(links.Count(stage) == counts[stage]);
        for (int i = 0; i < counts[stage]; ++i) Check(links.InStage(stage, links.BuiltOf(stage, i)) == i);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    InitIdentTable();
    rtl::TStringList lines;
    lines.SetText({reinterpret_cast<const char*>(data) + 1, size - 1});
    TCompileOptions options = BatchOptions(data[0]);
    options.ParseAlongside = data[0] & 8;
    options.KeepTriadStages = true;
    TScanTraceLines scan([](const std::string&) {});
    TParseTraceLines parse([](const std::string&) {});
    if (data[0] & 16) {
        options.ScanTrace = &scan;
        options.ParseTrace = &parse;
        options.KeepLinks = options.KeepTriadStages = true;
    }
    const auto c = Compile(lines, options);
    if ((data[0] & 16) && c->Succeeded()) CheckLinks(*c, parse, scan.Emitted);
    if (c->Succeeded()) MustProve(*c, {&c->Program, 0});
    if (data[0] & 128) {
        TCompileOptions batch = BatchOptions(data[0]);
        batch.KeepFrontEnd = false;
        batch.ParseAlongside = data[0] & 8;
        const auto ordinary = Compile(lines, batch);
        batch.TranslateAsParsed = true;
        const auto asParsed = Compile(lines, batch);
        rtl::TStringList ordinaryTriads, asParsedTriads;
        ordinary->Triads.PrintTriads(ordinaryTriads);
        asParsed->Triads.PrintTriads(asParsedTriads);
        Check(asParsed->Status == ordinary->Status && asParsed->Error.Message == ordinary->Error.Message &&
              asParsedTriads.Text() == ordinaryTriads.Text() && asParsed->Program.Text() == ordinary->Program.Text());
    }
    if (data[0] & 32) {
        TCompileOptions traced = BatchOptions(data[0]);
        if (data[0] & 64) traced.Fault = TFault::Matrix;
        const std::string differs = TraceLinesDiffer(lines.Text(), traced);
        if (!differs.empty()) std::fprintf(stderr, "%s\n", differs.c_str());
        Check(differs.empty());
    }
    FreeIdentTable();
    return 0;
}
