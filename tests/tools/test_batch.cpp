// The batch compiler as a user runs it: command lines, the error log,
// the output file, the exit status and what reaches standard error.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>

#include "BatchTest.h"
#include "Cp1251.h"
#include "StringList.h"

namespace fs = std::filesystem;

namespace {

using TRun = batch::TRun;
class Batch : public batch::TBatchTest {};

// Only the shape of the date line is checked, since the time differs with each run. regex_match
// needs the whole line to fit, so text before or after the dashes fails too.
const std::regex kHeader(R"(--- \d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d ---)");
// x takes its value from InpVar, not from a constant, so x + 1 stays an addition in the output
// program, where the tests look for its short form.
const std::string kGood = "prog x := InpVar; CompileTest := x + 1 end.";

// The log header: the date line, then the program's path and the parameters.
void ExpectHeader(const std::vector<std::string>& log, size_t at, const std::string& params) {
    // A failed ASSERT returns from this helper alone: the calling test goes on. The check comes
    // first because both at and at + 1 are indexed below.
    ASSERT_GT(log.size(), at + 1);
    EXPECT_TRUE(std::regex_match(log[at], kHeader)) << log[at];
    EXPECT_TRUE(log[at + 1].ends_with("/tarvek " + params)) << log[at + 1];
    EXPECT_TRUE(log[at + 1].starts_with("/")) << "the full path of the program";
}

}  // namespace

TEST_F(Batch, DefaultsWriteProgramBesideTheSource) {
    Write("p.txt", kGood);
    TRun run = Run({"p.txt"}, "p.err", "p.asm");
    EXPECT_EQ(run.Status, 0);
    EXPECT_TRUE(run.OutputWritten);
    // Two lines are the header alone: a compilation without errors adds no line of its own.
    ASSERT_EQ(run.Log.size(), 2u);
    ExpectHeader(run.Log, 0, "p.txt");
    EXPECT_EQ(run.Stderr, "");
    std::string program = rtl::ReadFileBytes(Path("p.asm"));
    // The file is compared as raw bytes, so the CRLF line ends are part of what is checked.
    EXPECT_TRUE(program.starts_with("program MyTarvek;\r\n\r\nvar\r\n  x: integer;\r\n"));
    EXPECT_TRUE(program.ends_with("  readln;\r\nend.\r\n"));
    EXPECT_NE(program.find("\tinc\teax"), std::string::npos) << "-A is on by default";

    // A second run appends a second block.
    EXPECT_EQ(Run({"p.txt"}, "p.err", "p.asm").Log.size(), 4u);
}

TEST_F(Batch, OptionsChooseThePasses) {
    // Each pass has its own target here: 1 + 2 can be folded, the second a + InpVar repeats the
    // first, and b + 1 can become an inc.
    const std::string source = "prog a := 1 + 2; b := (a + InpVar) - (a + InpVar); CompileTest := b + 1 end.";
    Write("p.txt", source);
    // The rows also fix how options are read. The letter may be in either case, and a later option
    // overrides an earlier one, so -C0 -c1 folds. -A1x counts as on, -S2x as off, and -Ayes after
    // -A0 leaves the short forms off.
    struct {
        std::vector<std::string> Options;
        bool Folded, Same, ShortForms;
    } cases[] = {
        {{}, true, true, true},
        {{"-C0"}, false, true, true},
        {{"-S0"}, true, false, true},
        {{"-A0"}, true, true, false},
        {{"-a0", "-c0", "-s0"}, false, false, false},
        {{"-A0", "-Ayes"}, true, true, false},
        {{"-C0", "-c1"}, true, true, true},
        {{"-S2x"}, true, false, true},
        {{"-A1x"}, true, true, true},
    };
    for (auto& c : cases) {
        std::vector<std::string> args{"p.txt"};
        args.insert(args.end(), c.Options.begin(), c.Options.end());
        TRun run = Run(args, "p.err", "p.asm");
        EXPECT_EQ(run.Status, 0);
        std::string program = rtl::ReadFileBytes(Path("p.asm"));
        // The label is the row's first option only, so both rows that begin with -A0 fail under
        // the same name; the row without options has an empty label.
        std::string what = args.size() > 1 ? args[1] : "";
        auto count = [&program](const std::string& text) {
            size_t n = 0;
            for (size_t at = program.find(text); at != std::string::npos; at = program.find(text, at + 1)) ++n;
            return n;
        };
        // The operation stays readable in the output program unless folding removed it, so no
        // match at all means that the pass ran.
        EXPECT_EQ(count("+ (1, 2)") == 0, c.Folded) << what;
        // The expression is written twice in the source: one match means that the repeat was
        // dropped, and two that it was kept.
        EXPECT_EQ(count("+ (a, InpVar) }") == 1, c.Same) << what;
        EXPECT_EQ(program.find("\tinc\teax") != std::string::npos, c.ShortForms) << what;
        fs::remove(Path("p.err"));
    }
}

TEST_F(Batch, OutputAndLogNamesAndInvalidParameters) {
    Write("p.txt", kGood);
    // Parameters are counted from 1 with the source as the first, so -A is 2, x is 4, -Z1 is 6 and
    // -- is 9. Where -O or -E is repeated, the last one names the file.
    TRun run = Run({"p.txt", "-A", "-Oout1.pas", "x", "-Eone.log", "-Z1", "-Otwo.pas", "-Etwo.log", "--"},
                   "two.log", "two.pas");
    EXPECT_EQ(run.Status, 0);
    EXPECT_TRUE(run.OutputWritten);
    EXPECT_FALSE(fs::exists(Path("out1.pas")));
    EXPECT_FALSE(fs::exists(Path("p.err"))) << "-E replaces the default log";
    const std::string params = "p.txt -A -Oout1.pas x -Eone.log -Z1 -Otwo.pas -Etwo.log --";
    rtl::TStringList one;
    one.LoadFromFile(Path("one.log"));
    // The earlier log holds its header only. Even -A and x, which stand before -Eone.log, are
    // reported in the last log.
    ASSERT_EQ(one.Count(), 2);
    // The second log gets its header, then the invalid options in order.
    ASSERT_EQ(run.Log.size(), 6u);
    ExpectHeader(run.Log, 0, params);
    EXPECT_EQ(run.Log[2], "Неверный параметр 2: \"-A\"!");
    EXPECT_EQ(run.Log[3], "Неверный параметр 4: \"x\"!");
    EXPECT_EQ(run.Log[4], "Неверный параметр 6: \"-Z1\"!");
    EXPECT_EQ(run.Log[5], "Неверный параметр 9: \"--\"!");
}

TEST_F(Batch, CompileErrorsGoToTheLog) {
    struct {
        const char* Source;
        const char* Message;
        // Line and column count from 1: in the first case five characters of "prog " and five of
        // "x := " put 12x at column 11.
        const char* Where;  // on standard error, as editors read it
    } cases[] = {
        {"prog x := 12x end.", "Неверная лексема \"Недопустимая лексема\" в строке 1!", "1:11"},
        {"prog\r\n  x := 1;\r\n  else end.", "Синтаксическая ошибка в строке 3 поз. 3!", "3:3"},
        {"prog x := 1;\r\n  InpVar := 2 end.", "Семантическая ошибка в строке 2 поз. 3!", "2:3"},
        {"prog { open", "Неверная лексема \"Незакрытый комментарий\" в строке 1!", "1:6"},
    };
    for (auto& c : cases) {
        Write("p.txt", c.Source);
        // The unknown -Q does not stop the compilation; it only puts a line in the log ahead of
        // the error, which makes four lines with the header.
        TRun run = Run({"p.txt", "-Q"}, "p.err", "p.asm");
        EXPECT_EQ(run.Status, 1) << c.Source;
        EXPECT_FALSE(run.OutputWritten);
        ASSERT_EQ(run.Log.size(), 4u) << c.Source;
        EXPECT_EQ(run.Log[2], "Неверный параметр 2: \"-Q\"!");
        EXPECT_EQ(run.Log[3], c.Message);
        // The whole of standard error is compared, so the complaint about -Q must stay in the log
        // alone.
        EXPECT_EQ(run.Stderr, std::string("p.txt:") + c.Where + ": ошибка: " + c.Message + "\n");
        // Runs append to the log. If it stayed, the next case would find eight lines, and indexes
        // 2 and 3 would still show this case's messages.
        fs::remove(Path("p.err"));
    }
}

// An error near the end of a source of megabytes: the run that translated
// as it parsed has let the source's memory go, reads the file again and
// reports the error of the whole text.
TEST_F(Batch, ErrorsAtTheEndOfALongSourceAreThoseOfTheWholeText) {
    constexpr int kStatements = 250000;  // 7 MB
    std::string body = "prog\r\n";
    // The names repeat after 300 while the constant keeps changing: i = 301 gives x1 := (a + 1) -
    // (b + 301). The text grows long with few variables and no two equal statements.
    for (int i = 0; i < kStatements; ++i) body += "  x" + std::to_string(i % 300) + " := (a + 1) - (b + " + std::to_string(i) + ");\r\n";
    const std::string line = std::to_string(kStatements + 2);
    struct {
        const char* Tail;
        std::string Message;
        const char* Column;
    } cases[] = {
        {"  x := 12x end.", "Неверная лексема \"Недопустимая лексема\" в строке " + line + "!", "8"},
        {"  else end.", "Синтаксическая ошибка в строке " + line + " поз. 3!", "3"},
        {"  InpVar := 2 end.", "Семантическая ошибка в строке " + line + " поз. 3!", "3"},
        {"  { open", "Неверная лексема \"Незакрытый комментарий\" в строке " + line + "!", "3"},
    };
    for (auto& c : cases) {
        Write("p.txt", body + c.Tail);
        TRun run = Run({"p.txt"}, "p.err", "p.asm");
        EXPECT_EQ(run.Status, 1) << c.Tail;
        EXPECT_FALSE(run.OutputWritten);
        ASSERT_EQ(run.Log.size(), 3u) << c.Tail;
        EXPECT_EQ(run.Log[2], c.Message);
        EXPECT_EQ(run.Stderr, "p.txt:" + line + ":" + c.Column + ": ошибка: " + c.Message + "\n");
        fs::remove(Path("p.err"));
    }
    // A pipe reads only once: its source is kept whole for the second
    // compilation.
    Write("body.txt", body + cases[0].Tail);
    // The cat runs in the background because opening a FIFO for writing waits for a reader; in the
    // foreground the compiler would never start. The language variables are unset so that the
    // message comes in Russian.
    const std::string command = "cd '" + Dir.string() + "' && mkfifo pipe.txt && (cat body.txt > pipe.txt &) && "
                                "env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG '" TARVEK_EXE "' pipe.txt 2>pipe.log";
    EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 1);
    EXPECT_EQ(rtl::ReadFileBytes(Path("pipe.log")), "pipe.txt:" + line + ":8: ошибка: " + cases[0].Message + "\n");
}

TEST_F(Batch, ConstantTooLarge) {
    // This is 2 to the power 31, one more than a signed 32-bit integer can hold.
    Write("p.txt", "prog x := 2147483648 end.");
    TRun run = Run({"p.txt"}, "p.err", "p.asm");
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Log.size(), 2u) << "no line in the log";
    // Unlike the other compile errors, this one has no file position in front, though the status
    // is 1 as for them.
    EXPECT_EQ(run.Stderr, "'2147483648' is not a valid integer value\n");
    EXPECT_FALSE(run.OutputWritten);
}

TEST_F(Batch, UnreadableSource) {
    TRun run = Run({"missing.txt"}, "missing.err", "missing.asm");
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Stderr, "Ошибка чтения файла!\n");
    EXPECT_EQ(run.Log.size(), 2u) << "the header only: the read error is not logged";
    EXPECT_FALSE(run.OutputWritten);
}

TEST_F(Batch, UnwritableOutputFile) {
    Write("p.txt", kGood);
    // A directory under the output's name makes the write fail even for root, whom permission bits
    // would not stop. The source itself is good, so the status is 2 and the log keeps its header
    // only.
    fs::create_directories(Path("taken.asm"));
    TRun run = Run({"p.txt", "-Otaken.asm"}, "p.err", "none");
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Stderr, "Ошибка записи в файл \"taken.asm\"!\n");
    EXPECT_EQ(run.Log.size(), 2u);
    EXPECT_TRUE(fs::is_directory(Path("taken.asm")));
    for (auto& entry : fs::directory_iterator(Dir))
        EXPECT_FALSE(entry.path().filename().string().starts_with("taken.asm.tmp")) << "no half-written file";
}

TEST_F(Batch, UnwritableLog) {
    Write("p.txt", "prog x := ; end.");
    TRun run = Run({"p.txt", "-Eno/such/dir.err", "-W"}, "none", "p.asm");
    // The compile error decides the status; the log that cannot be written does not turn it into
    // 2.
    EXPECT_EQ(run.Status, 1);
    // One box a line: header, command line, invalid option, the compile error.
    std::string expected;
    // Each line meant for the log comes out after a write error instead. The texts stop at the
    // dashes and at the first slash because the date and the path vary.
    for (std::string line : {std::string("Ошибка записи в файл \"no/such/dir.err\"!\nОшибка компиляции: --- "),
                             std::string("Ошибка записи в файл \"no/such/dir.err\"!\nОшибка компиляции: /")}) {
        EXPECT_NE(run.Stderr.find(line), std::string::npos) << line;
    }
    // The message ends with its own exclamation mark and the box adds another, hence two.
    EXPECT_NE(run.Stderr.find("Ошибка компиляции: Неверный параметр 3: \"-W\"!!\n"), std::string::npos);
    EXPECT_NE(run.Stderr.find("Ошибка компиляции: Неверная лексема \"Недопустимая лексема\" в строке 1!!\n"),
              std::string::npos);
    // There is no falling back to the default log when the one named by -E fails.
    EXPECT_FALSE(fs::exists(Path("p.err")));
}

// Without parameters tarvek opens its window; with no display to open it
// on, it says so and ends as for a file it cannot use, writing nothing.
TEST_F(Batch, NoParametersAndNoDisplaySayWhyAndEndWithStatusTwo) {
    // All three variables are unset so that a desktop session running the tests cannot lend its
    // display and let the window open.
    const std::string command = "cd '" + Dir.string() +
                                "' && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" TARVEK_EXE
                                "' 2>stderr.txt";
    const int status = std::system(command.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 2);
    const std::string said = rtl::ReadFileBytes(Path("stderr.txt"));
    EXPECT_TRUE(said.starts_with("tarvek: ")) << said;
    EXPECT_NE(said.find("window"), std::string::npos) << said;
    // The shell's redirection makes that one file, so a second entry would be a log or an output
    // written without a source.
    EXPECT_EQ(std::distance(fs::directory_iterator(Dir), fs::directory_iterator()), 1) << "only stderr.txt";
}
