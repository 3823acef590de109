// bench_tarvek [STAGE [SHAPE [STATEMENTS]]]: generates a language A program,
// runs the compiler up to STAGE on it and prints the time of each step and
// the peak memory of the process.
//   STAGE: scan, parse, triads or asm (every pass and the output program),
//          or source (only writes the generated program to standard output);
//   SHAPE: mixed (loops, conditions, comments; the default) or straight
//          (straight-line code full of repeated subexpressions and constants);
//   STATEMENTS: about one a line, 1,000,000 by default.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>

#include "FncTree.h"
#include "LargePages.h"
#include "LexAuto.h"
#include "OutputProgram.h"
#include "StringList.h"
#include "SyntSymb.h"
#include "TrdAsm.h"
#include "TrdMake.h"
#include "TrdOpt.h"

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

class TSourceWriter {
public:
    void Line(std::initializer_list<std::string_view> parts) {
        for (std::string_view p : parts) Text += p;
        Text += "\r\n";
    }
    std::string Text;
};

std::string Name(char prefix, long n) {
    std::string name(1, prefix);
    name += std::to_string(n);
    return name;
}

// Loops, conditions, comments and repeated subexpressions over a few
// hundred variables; about 37 bytes a line.
std::string Mixed(long lines) {
    TSourceWriter w;
    w.Line({"prog"});
    for (long i = 0; i < lines; ++i) {
        const std::string v = Name('v', i % 311), u = Name('w', (i * 7) % 257);
        switch (i % 6) {
        case 0: w.Line({v, " := (", u, " + 12) - (", u, " + 12);"}); break;
        case 1: w.Line({"if (", v, " < ", u, ") ", v, " := -", u, ";"}); break;
        case 2: w.Line({"{ step ", std::to_string(i), " } ", u, " := InpVar;"}); break;
        case 3: w.Line({"while (", v, " > 1000) do ", v, " := ", v, " - 1;"}); break;
        case 4: w.Line({"if ((", v, " = 1) or (", u, " <> 2)) ", v, " := 3 else"}); break;
        default: w.Line({"  CompileTest := CompileTest + ", v, ";"}); break;
        }
    }
    w.Line({"CompileTest := 0 end."});
    return w.Text;
}

// Straight-line code: repeated subexpressions, constants that fold, and
// assignments that end the repetition now and then.
std::string Straight(long lines) {
    TSourceWriter w;
    w.Line({"prog"});
    for (long i = 0; i < lines; ++i) {
        const std::string a = Name('a', i % 97), b = Name('b', (i * 5) % 89), c = Name('c', i % 53);
        switch (i % 4) {
        case 0: w.Line({c, " := (", a, " + ", b, ") - (", a, " + ", b, ");"}); break;
        case 1: w.Line({b, " := (", a, " + 2 - 0 + 3) + (", a, " + ", b, ");"}); break;
        case 2: w.Line({a, " := ", c, " - (2 + 3) + (", c, " - 5);"}); break;
        default: w.Line({"CompileTest := (", a, " + ", b, ") - -", c, ";"}); break;
        }
    }
    w.Line({"CompileTest := CompileTest end."});
    return w.Text;
}

void Report(const char* step, Clock::time_point since, const std::string& what = "") {
    std::printf("%-12s %8.3f s  peak %7.1f MB  %s\n", step, Seconds(since), PeakKiB() / 1024.0, what.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    rtl::UseLargePages(argv);
    const std::string stage = argc > 1 ? argv[1] : "asm";
    const std::string shape = argc > 2 ? argv[2] : "mixed";
    const long lines = argc > 3 ? std::atol(argv[3]) : 1000000;
    if ((stage != "scan" && stage != "parse" && stage != "triads" && stage != "asm" && stage != "source") ||
        (shape != "mixed" && shape != "straight")) {
        std::fprintf(stderr, "usage: bench_tarvek [scan|parse|triads|asm|source [mixed|straight [N]]]\n");
        return 2;
    }

    auto t = Clock::now();
    const std::string text = shape == "mixed" ? Mixed(lines) : Straight(lines);
    if (stage == "source") {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return 0;
    }
    Report("generate", t, std::to_string(lines) + " statements, " +
                              std::to_string(text.size() / 1000000.0).substr(0, 5) + " MB");
    const auto start = Clock::now();

    InitIdentTable();
    t = Clock::now();
    rtl::TStringList source;
    source.SetText(text);
    Report("split lines", t);

    t = Clock::now();
    TLexList lexemes;
    const int result = ScanSource(source, lexemes);
    Report("scan", t, std::to_string(lexemes.Count()) + " lexemes, result " + std::to_string(result));
    lexemes.Add(TLexem::CreateMarker("end", static_cast<int>(source.TextLength()), source.Count() - 1, 0));

    TSymbStack stack;
    TTriadList triads;
    if (stage != "scan") {
        t = Clock::now();
        TSymbol* root = ParseLexemes(lexemes, stack);
        const bool parsed = root->SymbKind() == skNonterminal;
        Report("parse", t, parsed ? "tree" : "syntax error");
        if (!parsed) delete root;
        if (parsed && stage != "parse") {
            t = Clock::now();
            TLexem* error = BuildTriads(root, triads);
            Report("triads", t, std::to_string(triads.Count()) + " triads" + (error ? ", semantic error" : ""));
        }
    }
    if (stage == "asm" && triads.Count() > 0) {
        t = Clock::now();
        FoldConstants(triads);
        triads.DeleteTriadsOfKind(tdConst);
        Report("fold", t, std::to_string(triads.Count()) + " triads");
        t = Clock::now();
        RemoveSameTriads(triads);
        triads.DeleteTriadsOfKind(tdSame);
        Report("same", t, std::to_string(triads.Count()) + " triads");
        t = Clock::now();
        const int temps = AllocateTemps(triads);
        Report("places", t, std::to_string(temps) + " temporaries");
        t = Clock::now();
        rtl::TStringList program = OutputProgram(triads, temps, true);
        Report("asm", t, std::to_string(program.Count()) + " lines");
    }

    t = Clock::now();
    triads.Clear();
    stack.Clear();
    lexemes.Clear();
    FreeIdentTable();
    Report("free", t);
    Report("total", start);
    std::printf("peak memory  %8.1f MB\n", PeakKiB() / 1024.0);
    return 0;
}
