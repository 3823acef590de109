// Proof by execution: output programs of Tarvek are compiled by a Pascal
// compiler for 32-bit x86 and run under emulation; what they print must
// be what the source means. Every program is compiled under all eight
// combinations of -A, -C and -S, and each compilation is proved to
// compute in every stage what its tree computes for every input.
//   TARVEK_EXEC_RANDOM: how many generated programs (default 40)
//   TARVEK_EXEC_SEED:   the generator's seed (default 2026)
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <thread>

#include "AsmRun.h"
#include "Compile.h"
#include "Cp1251.h"
#include "FuzzOptions.h"
#include "names/FncTree.h"
#include "ProgramGen.h"
#include "prove/Prove.h"
#include "TriadOracle.h"

namespace fs = std::filesystem;

namespace {

// The order matters: expected values, oracle values and printed lines are matched to the inputs by
// position, with the largest value fifth and the smallest last.
const std::vector<int32_t> kInputs = {0, 1, -1, 7, 2147483647, INT32_MIN};

struct TExecCase {
    std::string Name;
    std::string Source;
    std::vector<int32_t> Expected;  // one value per input
};

// Returns only what the command prints to its standard output. A pipe that cannot be opened gives
// an empty string and the exit status is dropped, so callers notice a failure by the missing
// output.
std::string Capture(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    pclose(pipe);
    return out;
}

// A file that cannot be opened reads as an empty string, so a missing output shows up later as a
// mismatch.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The verdicts of the proof of a source under the options of -A, -C and
// -S (bits 1, 2 and 4 of combo), a line each, for a stage not proved.
std::string NotProved(const std::string& source, int combo) {
    // Compiles the source again inside this process, with an identifier table of its own, instead
    // of reading what the tarvek program wrote.
    InitIdentTable();
    rtl::TStringList lines;
    lines.SetText(source);
    TCompileOptions options = BatchOptions(static_cast<uint8_t>(combo));
    options.KeepTriadStages = true;
    const std::unique_ptr<TCompilation> c = Compile(lines, options);
    // A source that does not compile also yields a line, so an empty result means that it compiled
    // and no stage was left unproved.
    std::string verdicts = c->Succeeded() ? "" : "does not compile\n";
    if (c->Succeeded())
        for (const TStageProof& p : ProveStages(*c, {&c->Program, 0}))
            if (p.Verdict != TProofVerdict::Proved)
                verdicts += std::string(p.Stage) + ": " +
                            rtl::Cp1251ToUtf8(ProofVerdictText(p, TLanguage::English)) + "\n";
    FreeIdentTable();
    return verdicts;
}

// The values the unoptimised triads give, computed in this process.
std::vector<int32_t> OracleValues(const std::string& source, std::string& error) {
    // On a compile error the values stay empty and error names the kind. Callers pass in an empty
    // error, since it is not cleared here.
    InitIdentTable();
    rtl::TStringList lines;
    lines.SetText(source);
    TCompileOptions options;
    // Stops before the optimising passes, so a fault in one of them cannot slip into the reference
    // values too.
    options.StopAfter = TStage::Triads;
    const std::unique_ptr<TCompilation> c = Compile(lines, options);
    std::vector<int32_t> values;
    switch (c->Status) {
    case TCompileStatus::LexicalError:
    case TCompileStatus::ConstantTooLarge: error = "lexical error"; break;
    case TCompileStatus::SyntaxError: error = "syntax error"; break;
    case TCompileStatus::SemanticError: error = "semantic error"; break;
    default:
        for (int32_t input : kInputs) {
            auto value = RunTriads(c->Triads, input);
            if (!value) error = "does not end, or reads a variable it never assigned";
            // The 0 for a run without a result only keeps one value per input; error tells that it
            // is not a real one.
            values.push_back(value.value_or(0));
        }
    }
    FreeIdentTable();
    return values;
}

// The Pascal compiler is set up once for the suite, while each test gets a fresh working
// directory. The static counters add up over all tests run in one process.
class ExecutionA : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The directory macros are string literals that join with the quotes around them. The
        // script prints the compiler's directory, and the line end is cut off below because the
        // path goes inside quotes in later commands.
        FpcDir = Capture("'" EXEC_DIR "/setup_fpc.sh' '" CACHE_DIR "' 2>/dev/null");
        while (!FpcDir.empty() && FpcDir.back() == '\n') FpcDir.pop_back();
    }

    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so a missing compiler is
        // reported once a test and not as many wrong outputs.
        ASSERT_FALSE(FpcDir.empty()) << "the i386 Pascal compiler could not be set up";
        // The process number keeps test processes that run at the same time apart. Tests within
        // one process use the same path in turn, each removing it at its end.
        Work = fs::temp_directory_path() / ("tarvek_exec_" + std::to_string(getpid()));
        fs::create_directories(Work);
    }
    void TearDown() override { fs::remove_all(Work); }

    // Compiles every case under the eight option sets with tarvek, then each
    // distinct output program with the Pascal compiler, in parallel, and
    // checks what it prints for every input.
    void Check(const std::vector<TExecCase>& cases) {
        struct TBuild {
            std::string Program;
            std::vector<std::string> Uses;  // "case / options"
        };
        // Option sets often lead to the same program text, and keying by that text has each such
        // program built only once. Uses remembers who asked for it, for the failure message.
        std::map<std::string, TBuild> builds;  // by output program text
        // One entry for each case and option set, though many may share a build. The pointers lead
        // into the caller's cases, which must not change during the check.
        std::vector<std::pair<const TExecCase*, std::string>> runs;
        int index = 0;
        for (const TExecCase& c : cases) {
            const fs::path source = Work / ("s" + std::to_string(index++) + ".txt");
            // The unnamed stream closes at the end of the statement, so the whole source is on
            // disk before tarvek reads it.
            std::ofstream(source, std::ios::binary) << c.Source;
            for (int combo = 0; combo < 8; ++combo) {
                // Spells out the same bits that NotProved receives: combo 6 gives -A0 -C1 -S1.
                const std::string options = std::string(" -A") + char('0' + (combo & 1)) + " -C" +
                                            char('0' + ((combo >> 1) & 1)) + " -S" +
                                            char('0' + ((combo >> 2) & 1));
                const fs::path out = Work / "out.asm";
                // Every option set writes to the same path. Without the removal, a run that wrote
                // nothing would be credited with the program of the run before.
                fs::remove(out);
                const int status = std::system(("'" TARVEK_EXE "' '" + source.string() + "' -O" +
                                                out.string() + " -E" + (Work / "log.err").string() +
                                                options + " 2>/dev/null")
                                                   .c_str());
                ASSERT_EQ(WEXITSTATUS(status), 0) << c.Name << options << "\n" << c.Source;
                // Not fatal, unlike the check of the exit status: the program was written, so
                // running it can still show whether its values are wrong.
                EXPECT_EQ(NotProved(c.Source, combo), "") << c.Name << options << "\n" << c.Source;
                const std::string program = ReadFile(out);
                builds[program].Program = program;
                builds[program].Uses.push_back(c.Name + options);
                runs.push_back({&c, program});
            }
        }

        // Compile and run each distinct program once.
        std::map<std::string, std::string> outputs;
        std::mutex lock;
        std::vector<const TBuild*> queue;
        // Pointers to the elements of a map stay valid as long as these are not erased, and builds
        // is left alone while the workers run.
        for (auto& [text, build] : builds) queue.push_back(&build);
        std::atomic<size_t> next{0};
        auto worker = [&] {
            // The atomic counter gives each index to exactly one worker. A worker stops once its
            // index is past the end, so more threads than programs do no harm.
            for (size_t i; (i = next++) < queue.size();) {
                const fs::path dir = Work / ("b" + std::to_string(i));
                fs::create_directories(dir);
                std::ofstream(dir / "p.pas", std::ios::binary) << queue[i]->Program;
                std::string command = "'" EXEC_DIR "/fpc_run.sh' '" + FpcDir + "' '" + dir.string() + "'";
                // The inputs go on the command line in the order of kInputs, and the output is
                // expected to hold one line for each in that order.
                for (int32_t input : kInputs) command += " " + std::to_string(input);
                std::string out = Capture(command);
                fs::remove_all(dir);
                // Only the shared map needs the lock. Capture has already returned, so the slow
                // compilations and runs overlap freely.
                std::lock_guard<std::mutex> guard(lock);
                outputs[queue[i]->Program] = out;
            }
        };
        std::vector<std::jthread> threads;
        // hardware_concurrency may return 0 when the number is unknown; the maximum then still
        // leaves two workers.
        const unsigned n = std::max(2u, std::thread::hardware_concurrency());
        for (unsigned t = 0; t < n; ++t) threads.emplace_back(worker);
        // All workers must be done before outputs is read below without the lock.
        for (auto& t : threads) t.join();
        Compiled += builds.size();

        std::string expected;
        for (auto& [c, program] : runs) {
            expected.clear();
            for (int32_t v : c->Expected) expected += std::to_string(v) + "\n";
            // A program that the Pascal compiler rejects prints no values and so fails here, since
            // six lines are expected. Every run is compared with its own case, even when several
            // share one output; the message names the first user of the program.
            EXPECT_EQ(outputs[program], expected)
                << c->Name << " as " << builds[program].Uses.front() << "\n"
                << c->Source << "\n"
                << rtl::Cp1251ToUtf8(program);
            // The emulator of the commands computes what the real program does.
            rtl::TStringList lines;
            lines.SetText(program);
            std::string emulated, error;
            // The same program text goes through the emulator and must match the real output line
            // by line. This is what backs the use of the emulator alone in tests that do not run a
            // Pascal compiler.
            for (int32_t input : kInputs)
                emulated += std::to_string(RunCommands(lines, input, 100000000, error).Result) + "\n";
            EXPECT_EQ(error, "") << c->Name;
            EXPECT_EQ(emulated, outputs[program]) << c->Name << " emulated, as " << builds[program].Uses.front();
        }
        Runs += runs.size();
    }

    static std::string FpcDir;
    // Compiled counts distinct programs within each call of Check, Runs counts cases times option
    // sets. The test of generated programs prints both, including what earlier tests in the
    // process added.
    static size_t Compiled, Runs;
    fs::path Work;
};

std::string ExecutionA::FpcDir;
size_t ExecutionA::Compiled = 0;
size_t ExecutionA::Runs = 0;

// Narrows each value to 32 bits. The values are listed in the order of kInputs.
std::vector<int32_t> V(std::initializer_list<int64_t> values) {
    std::vector<int32_t> v;
    for (int64_t x : values) v.push_back(static_cast<int32_t>(x));
    return v;
}

}  // namespace

TEST_F(ExecutionA, GoldenPrograms) {
    // The expected values are written out and follow 32-bit wrap-around: "plus one" turns
    // 2147483647 into INT32_MIN. In "six alive" the signs alternate down the nesting, which leaves
    // InpVar + 4, so 0 gives 4 and 7 gives 11.
    std::vector<TExecCase> cases = {
        {"identity", "prog CompileTest := InpVar end.", V({0, 1, -1, 7, 2147483647, INT32_MIN})},
        {"negate", "prog CompileTest := -InpVar end.", V({0, -1, 1, -7, -2147483647, INT32_MIN})},
        {"plus one", "prog CompileTest := InpVar + 1 end.", V({1, 2, 0, 8, INT32_MIN, -2147483647})},
        {"minus one", "prog CompileTest := InpVar - 1 end.", V({-1, 0, -2, 6, 2147483646, 2147483647})},
        {"range", "prog if ((InpVar > 0) and (InpVar < 10)) CompileTest := 1 else CompileTest := 0 end.",
         V({0, 1, 0, 1, 0, 0})},
        {"or not", "prog if ((InpVar = 0) or not (InpVar <> 7)) CompileTest := 5 else CompileTest := 6 end.",
         V({5, 6, 6, 5, 6, 6})},
        {"xor", "prog if ((InpVar < 0) xor (InpVar < 5)) CompileTest := 1 else CompileTest := 0 end.",
         V({1, 1, 0, 0, 0, 0})},
        {"six alive",
         "prog CompileTest := (InpVar+1) - ((InpVar+2) - ((InpVar+3) - ((InpVar+4) - ((InpVar+5) - "
         "((InpVar+6) - (InpVar+7)))))) end.",
         V({4, 5, 3, 11, -2147483645, -2147483644})},
        {"twice in eax", "prog CompileTest := (InpVar + 1) + (InpVar + 1) end.", V({2, 4, 0, 16, 0, 2})},
        {"number first", "prog if (1 < InpVar + InpVar) CompileTest := 1 else CompileTest := 0 end.",
         V({0, 1, 0, 1, 0, 0})},
        {"and after load",
         "prog a := InpVar; b := 0; c := 0; d := 1; y := 0; if ((a < b) or (c < d)) begin x := 1; "
         "if ((a < b) and (1 > 2)) y := 2 end; CompileTest := y end.",
         V({0, 0, 0, 0, 0, 0})},
        {"or after load",
         "prog ve := 1; zb := 1; while (0 < zb) do begin if (- -ve = ve) begin beg := InpVar - InpVar; "
         "if (- -ve = ve or 0 = 1) vx := 1 end; CompileTest := vx; zb := 0 end end.",
         V({1, 1, 1, 1, 1, 1})},
        {"largest constant", "prog x := 2147483647; CompileTest := x + InpVar end.",
         V({2147483647, INT32_MIN, 2147483646, -2147483642, -2, -1})},
        {"smallest value", "prog CompileTest := -2147483647 - 1 - InpVar end.",
         V({INT32_MIN, 2147483647, -2147483647, 2147483641, 1, 0})},
        {"unusual names",
         "prog MyTarvek := InpVar; exit := 1; on := 2; out := MyTarvek + exit; mov := out - on; "
         "_ := mov; CompileTest := _ end.",
         V({-1, 0, -2, 6, 2147483646, 2147483647})},
        {"nested loops",
         "prog s := 0; i := 3; while (i > 0) do begin j := i; while (j > 0) do begin s := s + InpVar; "
         "j := j - 1 end; i := i - 1 end; CompileTest := s end.",
         V({0, 6, -6, 42, -6, 0})},
    };
    // The values of "loop" are ten times the input, wrapped: 2147483647 gives -10 and INT32_MIN
    // gives 0.
    const std::pair<const char*, std::vector<int32_t>> examples[] = {
        {"loop", V({0, 10, -10, 70, -10, 0})},
        {"nested_if", V({0, 1, -1, 1, 1, -1})},
        {"fold", V({-5, -4, -6, 2, 2147483642, 2147483643})},
        {"repeated", V({12, 14, 10, 26, 10, 12})},
        {"Tarvek1", V({0, 1, 0, 28, 0, 0})},
    };
    for (auto& [name, values] : examples)
        cases.push_back({std::string("example ") + name,
                         ReadFile(fs::path(EXAMPLES_DIR) / (std::string(name) + ".txt")), values});
    for (const TExecCase& c : cases) {
        std::string error;
        // Compares the written values with the unoptimised triads first. A mismatch here points at
        // the expectation or at the making of the triads, before optimisation and the Pascal
        // compiler come into play.
        EXPECT_EQ(OracleValues(c.Source, error), c.Expected) << c.Name << " " << error;
    }
    Check(cases);
}

TEST_F(ExecutionA, GeneratedProgramsAgreeWithTheTriads) {
    const char* count = std::getenv("TARVEK_EXEC_RANDOM");
    const char* seed = std::getenv("TARVEK_EXEC_SEED");
    // atoi gives 0 for text that is not a number, and then no program is made. With the same seed
    // a larger count only adds programs after the ones a smaller count gives.
    const int n = count ? std::atoi(count) : 40;
    TProgramGen gen(seed ? std::atoi(seed) : 2026);
    std::vector<TExecCase> cases;
    while (static_cast<int>(cases.size()) < n) {
        std::string source = gen.Program();
        std::string error;
        std::vector<int32_t> values = OracleValues(source, error);
        // Without reference values there is nothing to compare with, so the test ends here and
        // shows the source that broke the generator's promise to end and to assign before reading.
        ASSERT_EQ(error, "") << source;
        cases.push_back({"generated " + std::to_string(cases.size()), source, values});
    }
    Check(cases);
    std::printf("execution tier: %zu distinct output programs compiled, %zu program runs of %zu inputs\n",
                Compiled, Runs, kInputs.size());
}

TEST_F(ExecutionA, WordsOfTheOutputProgramAreRejected) {
    // Each of these compiles "successfully" into a program that the Pascal
    // compiler rejects or that computes a wrong value, unless refused.
    for (const char* word : {"var", "Begin", "string", "integer", "writeln", "inpvar", "compiletest",
                             "result", "ebx", "EAX", "al", "sp", "byte", "dword", "ptr", "offset",
                             "st", "xmm0", "mm7", "cr0", "eip", "_Tmp0", "in", "of", "div", "type",
                             "program", "function"}) {
        const fs::path source = Work / "w.txt";
        std::ofstream(source, std::ios::binary)
            << "prog a := 1; b := 2; c := 3; " << word << " := InpVar; CompileTest := (a + b) - (c + "
            << word << ") end.";
        const int status = std::system(("'" TARVEK_EXE "' '" + source.string() + "' -O" +
                                        (Work / "w.asm").string() + " -E" + (Work / "w.err").string())
                                           .c_str());
        EXPECT_EQ(WEXITSTATUS(status), 1) << word;
        // The log is in code page 1251 while this source is in UTF-8, so the expected text is
        // converted before the search.
        EXPECT_NE(ReadFile(Work / "w.err").find(rtl::Utf8ToCp1251("Семантическая ошибка в строке 1 поз. 30!")),
                  std::string::npos)
            << word;
        // The next word writes its log to the same path; a message left from this one could
        // otherwise make it pass.
        fs::remove(Work / "w.err");
    }
}
