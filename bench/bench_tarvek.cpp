// bench_tarvek [STAGE [SHAPE [STATEMENTS]]]: generates a language A program,
// runs the compiler up to STAGE on it and prints the time of each step and
// the peak memory of the process.
//   STAGE: scan, parse, triads or asm (every pass and the output program),
//          run (asm, then every stage run for InpVar = 7, each timed),
//          prove (asm, then the proof of every stage, and its time over
//          the compilation's), or source (only writes the generated
//          program to standard output);
//   SHAPE: mixed (loops, conditions, comments; the default), straight
//          (straight-line code full of repeated subexpressions and constants),
//          names or operations (many of each), or crafted-names and
//          crafted-operations (the same, chosen to collide in hash tables
//          whose hash is not made to resist chosen inputs);
//   STATEMENTS: about one a line, 1,000,000 by default.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <iterator>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>

#include "AsmRun.h"
#include "Compile.h"
#include "names/FncTree.h"
#include "prove/Prove.h"
#include "LargePages.h"
#include "StringList.h"
#include "TreeRun.h"
#include "triads/TriadRun.h"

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

// Names of 32 characters that differ only in their 8th, 16th, 24th and
// 32nd: an open table whose slot comes from the low bits of a
// multiplicative hash over 8-byte words puts all of them into one slot.
// With crafted, the names vary there; without it, in their first
// characters, as ordinary names do. Letters are small: names that differ
// only in case are an error of language A.
std::string Names(long lines, bool crafted) {
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789_";
    constexpr long kBase = sizeof kChars - 1;
    TSourceWriter w;
    w.Line({"prog"});
    for (long i = 0; i < lines; ++i) {
        std::string name = "vvvvvvvawwwwwwwbxxxxxxxcyyyyyyyd";
        static const size_t kCrafted[] = {7, 15, 23, 31}, kPlain[] = {1, 2, 3, 4};
        long rest = i;
        for (size_t at : crafted ? kCrafted : kPlain) {
            name[at] = kChars[rest % kBase];
            rest /= kBase;
        }
        w.Line({name, " := 1;"});
    }
    w.Line({"CompileTest := 0 end."});
    return w.Text;
}

// "x := a + C" with constants C chosen so that the operations fall into one
// narrow window of a table the size the removal of repeats uses, under a
// multiplicative hash of the operation's fields; or, without crafted,
// consecutive constants.
std::string Operations(long lines, bool crafted) {
    auto oldHash = [](uint32_t value) {
        uint64_t h = 9 | (uint64_t{1} << 8);  // +, an identifier, a number
        for (uint64_t v : {uint64_t{1}, uint64_t{1}, uint64_t{value}}) {  // dependency, a, the constant
            h = (h ^ v) * 0x9E3779B97F4A7C15ULL;
            h ^= h >> 31;
        }
        return h;
    };
    size_t size = 1024;
    while (size * 3 < size_t(lines) * 4) size *= 2;
    TSourceWriter w;
    w.Line({"prog"});
    uint32_t next = 0;
    for (long i = 0; i < lines; ++i) {
        if (crafted)
            while ((oldHash(++next) & (size - 1)) >= 1024) {
            }
        else
            next = 1000000000 + static_cast<uint32_t>(i);  // as many digits as most crafted ones
        w.Line({"x := a + ", std::to_string(next & 0x7FFFFFFF), ";"});
    }
    w.Line({"CompileTest := x end."});
    return w.Text;
}

void Report(const char* step, Clock::time_point since, const std::string& what = "") {
    std::printf("%-12s %8.3f s  peak %7.1f MB  %s\n", step, Seconds(since), PeakKiB() / 1024.0, what.c_str());
}

// Reports the time of each stage as the compilation reaches it.
class TStageTimes : public TCompileObserver {
public:
    void Lexemes(const TCompilation& c) override {
        Report("scan, parse", Since, std::to_string(c.Lexemes.Count()) + " lexemes");
        Since = Clock::now();
    }
    void Tree(const TCompilation&) override { Since = Clock::now(); }
    void Triads(TStage stage, const TTriadList& triads) override {
        Report(stage == TStage::Triads ? "triads" : stage == TStage::Fold ? "fold" : "same", Since,
               std::to_string(triads.Count()) + " triads");
        Since = Clock::now();
    }
    Clock::time_point Since = Clock::now();
};

}  // namespace

int main(int argc, char** argv) {
    // As a batch run of a large source does.
    rtl::MayRestartWithLargePages(argv, nullptr);
    const std::string stage = argc > 1 ? argv[1] : "asm";
    const std::string shape = argc > 2 ? argv[2] : "mixed";
    const long lines = argc > 3 ? std::atol(argv[3]) : 1000000;
    const char* const shapes[] = {"mixed", "straight", "names", "crafted-names", "operations", "crafted-operations"};
    const bool fromFile = shape.starts_with("@");
    if ((stage != "scan" && stage != "parse" && stage != "triads" && stage != "asm" && stage != "run" &&
         stage != "prove" && stage != "source") ||
        (!fromFile && std::find(std::begin(shapes), std::end(shapes), shape) == std::end(shapes))) {
        std::fprintf(stderr, "usage: bench_tarvek [scan|parse|triads|asm|run|prove|source [SHAPE [N]]]\n"
                             "SHAPE: mixed, straight, names, crafted-names, operations, crafted-operations,\n"
                             "       or @FILE for the source in FILE (bench/programs.py writes more shapes)\n");
        return 2;
    }

    auto t = Clock::now();
    const bool crafted = shape.starts_with("crafted-");
    std::string text;
    try {
        text = fromFile                     ? rtl::ReadFileBytes(shape.substr(1))
               : shape == "mixed"           ? Mixed(lines)
               : shape == "straight"        ? Straight(lines)
               : shape.ends_with("names")   ? Names(lines, crafted)
                                            : Operations(lines, crafted);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_tarvek: %s\n", e.what());
        return 1;
    }
    if (stage == "source") {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return 0;
    }
    Report(fromFile ? "read" : "generate", t,
           (fromFile ? std::string() : std::to_string(lines) + " statements, ") +
               std::to_string(text.size() / 1000000.0).substr(0, 5) + " MB");
    const auto start = Clock::now();

    InitIdentTable();
    t = Clock::now();
    rtl::TStringList source;
    source.SetText(text);
    Report("split lines", t);

    TCompileOptions options;
    options.StopAfter = stage == "scan"     ? TStage::Lexemes
                        : stage == "parse"  ? TStage::Tree
                        : stage == "triads" ? TStage::Triads
                                            : TStage::Program;
    options.KeepTriadStages = stage == "run" || stage == "prove";
    TStageTimes times;
    const auto compileStart = Clock::now();
    std::unique_ptr<TCompilation> c = Compile(source, options, &times);
    const double compiled = Seconds(compileStart);
    Report("compile, all", compileStart);
    if (c->Reached == TStage::Program)
        Report("places, asm", times.Since, std::to_string(c->Temps) + " temporaries, " +
                                               std::to_string(c->Program.Count()) + " lines");
    if (!c->Succeeded()) std::printf("error: %s\n", c->Error.Message.c_str());
    if (stage == "run" && c->Succeeded()) {
        // Every stage run for InpVar = 7, timed apart from the compilation.
        const auto runStart = Clock::now();
        t = Clock::now();
        Report("run tree", t, std::to_string(RunTree(*c->Root, 7).Result));
        for (const auto& [name, list] : {std::pair<const char*, const TTriadList*>{"run triads", &c->Built},
                                         {"run fold", &c->Folded}, {"run same", &c->Triads}}) {
            t = Clock::now();
            Report(name, t, std::to_string(RunTriadList(*list, 7).Result));
        }
        t = Clock::now();
        std::string error;
        Report("run asm", t, std::to_string(RunCommands(c->Program, 7, kDefaultRunSteps, error).Result) + error);
        Report("run, all", runStart);
    }
    if (stage == "prove" && c->Succeeded()) {
        t = Clock::now();
        std::string verdicts;
        for (const TStageProof& p : ProveStages(*c, {&c->Program, 0}))
            verdicts += std::string(verdicts.empty() ? "" : ", ") + p.Stage + " " +
                        (p.Verdict == TProofVerdict::Proved ? "proved" : "NOT proved");
        const double proved = Seconds(t);
        Report("prove", t, verdicts);
        std::printf("prove / compile %6.2f\n", proved / compiled);
    }

    t = Clock::now();
    c.reset();
    FreeIdentTable();
    Report("free", t);
    Report("total", start);
    std::printf("peak memory  %8.1f MB\n", PeakKiB() / 1024.0);
    return 0;
}
