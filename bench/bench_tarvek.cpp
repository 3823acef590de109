// bench_tarvek STAGE [LINES]: generates a language A program of about
// LINES lines (default 1,000,000), runs the compiler up to STAGE on it and
// prints the time of each step and the peak memory of the process.
// Stages: scan, parse, triads.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>

#include "FncTree.h"
#include "LexAuto.h"
#include "StringList.h"
#include "SyntSymb.h"
#include "TrdMake.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

long PeakKiB() {
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A straight-line program with comments, loops, conditions and repeated
// subexpressions over a few hundred variables; about 30 bytes a line.
std::string Generate(long lines) {
    std::string text = "prog\r\n";
    auto put = [&text](std::initializer_list<std::string_view> parts) {
        for (std::string_view p : parts) text += p;
        text += "\r\n";
    };
    for (long i = 0; i < lines; ++i) {
        std::string v = "v", w = "w";
        v += std::to_string(i % 311);
        w += std::to_string((i * 7) % 257);
        switch (i % 6) {
        case 0: put({v, " := (", w, " + 12) - (", w, " + 12);"}); break;
        case 1: put({"if (", v, " < ", w, ") ", v, " := -", w, ";"}); break;
        case 2: put({"{ step ", std::to_string(i), " } ", w, " := InpVar;"}); break;
        case 3: put({"while (", v, " > 1000) do ", v, " := ", v, " - 1;"}); break;
        case 4: put({"if ((", v, " = 1) or (", w, " <> 2)) ", v, " := 3 else"}); break;
        default: put({"  CompileTest := CompileTest + ", v, ";"}); break;
        }
    }
    text += "CompileTest := 0 end.\r\n";
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    std::string stage = argc > 1 ? argv[1] : "scan";
    long lines = argc > 2 ? std::atol(argv[2]) : 1000000;

    auto t0 = Clock::now();
    std::string text = Generate(lines);
    std::printf("generated    %10.3f s  %ld lines, %.1f MB\n", Seconds(t0), lines,
                text.size() / 1e6);

    InitIdentTable();
    auto t1 = Clock::now();
    rtl::TStringList source;
    source.SetText(text);
    std::printf("split lines  %10.3f s\n", Seconds(t1));

    auto t2 = Clock::now();
    TLexList lexemes;
    int result = ScanSource(source, lexemes);
    std::printf("scan         %10.3f s  %d lexemes, result %d\n", Seconds(t2), lexemes.Count(),
                result);

    lexemes.Add(TLexem::CreateMarker("end", static_cast<int>(source.TextLength()),
                                     source.Count() - 1, 0));
    TSymbStack stack;
    TTriadList triads;
    if (stage != "scan") {
        auto t = Clock::now();
        TSymbol* root = ParseLexemes(lexemes, stack);
        bool parsed = root->SymbKind == skNonterminal;
        std::printf("parse        %10.3f s  %s\n", Seconds(t), parsed ? "tree" : "syntax error");
        if (!parsed) delete root;
        if (parsed && stage != "parse") {
            t = Clock::now();
            TLexem* error = BuildTriads(root, triads);
            std::printf("triads       %10.3f s  %d triads%s\n", Seconds(t), triads.Count(),
                        error ? ", semantic error" : "");
        }
    }

    auto t3 = Clock::now();
    triads.Clear();
    stack.Clear();
    lexemes.Clear();
    FreeIdentTable();
    std::printf("free         %10.3f s\n", Seconds(t3));
    std::printf("peak memory  %10.1f MB\n", PeakKiB() / 1024.0);
    return 0;
}
