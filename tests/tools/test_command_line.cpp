// What every program and tool says to a newcomer: its usage and version,
// and the line editors read for each kind of error.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "BatchTest.h"
#include "StringList.h"

namespace {

namespace fs = std::filesystem;

class CommandLine : public batch::TBatchTest {
protected:
    // Runs the command in the folder with standard output and error kept.
    int Shell(const std::string& command, std::string& out, std::string& err) const {
        const int status = std::system(("cd '" + Dir.string() + "' && " + command + " >out.txt 2>err.txt").c_str());
        out = rtl::ReadFileBytes(Path("out.txt"));
        err = rtl::ReadFileBytes(Path("err.txt"));
        fs::remove(Path("out.txt"));
        fs::remove(Path("err.txt"));
        return WEXITSTATUS(status);
    }
};

TEST_F(CommandLine, EveryToolAnswersHelpAndVersionAndWritesNothing) {
    struct {
        const char* Name;
        const char* Exe;
    } tools[] = {
        {"tarvek", TARVEK_EXE},
        {"tarvek-dump", TARVEK_DUMP_EXE},
        {"zindel-dump", ZINDEL_DUMP_EXE},
        {"tarvek-run", TARVEK_RUN_EXE},
        {"zindel-run", ZINDEL_RUN_EXE},
#ifdef ZINDEL_EXE
        {"zindel", ZINDEL_EXE},
#endif
    };
    for (const auto& tool : tools) {
        for (const char* word : {"--help", "-h", "--version"}) {
            std::string out, err;
            // No display either: an answer never opens a window.
            const int status = Shell(std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '") + tool.Exe +
                                         "' " + word,
                                     out, err);
            EXPECT_EQ(status, 0) << tool.Name << " " << word;
            EXPECT_EQ(err, "") << tool.Name << " " << word;
            if (std::string(word) == "--version")
                EXPECT_EQ(out, std::string(tool.Name) + " " TARVEK_VERSION "\n");
            else
                EXPECT_TRUE(out.starts_with(std::string("usage: ") + tool.Name)) << out;
            EXPECT_TRUE(fs::is_empty(Dir)) << tool.Name << " " << word << " wrote a file";
        }
    }
    // Only the exact words: anything else first is still the source.
    std::string out, err;
    EXPECT_EQ(Shell("'" TARVEK_EXE "' --helpme", out, err), 2);
    EXPECT_TRUE(fs::exists(Path("--helpme.err")));
}

// Every compiler message of a batch run or a dump also goes to standard
// error as FILE:LINE:COLUMN: ошибка: MESSAGE, the column in characters.
TEST_F(CommandLine, ErrorsAreReportedWhereEditorsFindThem) {
    struct {
        const char* Exe;
        std::string Source;
        std::string Said;
    } cases[] = {
        {TARVEK_EXE, "prog x := 1;\r\n  y := # 2 end.", "s.txt:2:8: ошибка: Неверная лексема \"Недопустимая лексема\" в строке 2!\n"},
        {TARVEK_EXE, "prog x := 1;\r\n { open\r\n more", "s.txt:2:2: ошибка: Неверная лексема \"Незакрытый комментарий\" в строке 3!\n"},
        {TARVEK_EXE, "prog x := 1\r\ny := 2 end.", "s.txt:2:1: ошибка: Синтаксическая ошибка в строке 2 поз. 1!\n"},
        {TARVEK_EXE, "prog InpVar := 1 end.", "s.txt:1:6: ошибка: Семантическая ошибка в строке 1 поз. 6!\n"},
        {TARVEK_DUMP_EXE, "prog InpVar := 1 end.", "s.txt:1:6: ошибка: Семантическая ошибка в строке 1 поз. 6!\n"},
        {ZINDEL_DUMP_EXE, "x := a\r\n;;", "s.txt:2:2: ошибка: Синтаксическая ошибка в строке 2!\n"},
        {ZINDEL_DUMP_EXE, "x := a ^ b;", "s.txt:1:8: ошибка: Неверная лексема \"Недопустимая лексема\" в строке 1!\n"},
    };
    for (const auto& c : cases) {
        Write("s.txt", c.Source);
        std::string out, err;
        EXPECT_EQ(Shell(std::string("env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG '") + c.Exe + "' s.txt", out, err), 1)
            << c.Source;
        EXPECT_EQ(err, c.Said) << c.Source;
    }
}

// The environment's language chooses the language of the usage and of the
// error line; the files the compiler writes stay as they are.
TEST_F(CommandLine, TheEnvironmentChoosesEnglishOrRussian) {
    const auto hasCyrillic = [](const std::string& utf8) {
        return utf8.find("\xD0") != std::string::npos || utf8.find("\xD1") != std::string::npos;
    };
    struct {
        const char* Environment;
        bool English;
    } languages[] = {
        {"LANGUAGE=en", true},          {"LANGUAGE=en_GB:ru LANG=ru_RU.UTF-8", true}, {"LC_ALL=en_US.UTF-8", true},
        {"LC_MESSAGES=en_US.UTF-8", true}, {"LANG=en_US.UTF-8", true},            {"LANG=ru_RU.UTF-8", false},
        {"LANGUAGE=ru LANG=en_US.UTF-8", false}, {"LANG=C", false},              {"", false},
    };
    const std::string clean = "env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG ";
    Write("bad.txt", "prog x := 1\r\ny := 2 end.");
    std::string out, err;
    // The files of a run in Russian, to compare.
    ASSERT_EQ(Shell(clean + "'" TARVEK_EXE "' bad.txt", out, err), 1);
    const std::string log = rtl::ReadFileBytes(Path("bad.err"));
    const std::string russianLine = err;
    for (const auto& l : languages) {
        const std::string env = clean + l.Environment + " ";
        EXPECT_EQ(Shell(env + "'" TARVEK_DUMP_EXE "' --help", out, err), 0);
        EXPECT_TRUE(out.starts_with("usage: tarvek-dump")) << l.Environment;
        EXPECT_EQ(hasCyrillic(out), !l.English) << l.Environment << "\n" << out;
        fs::remove(Path("bad.err"));
        EXPECT_EQ(Shell(env + "'" TARVEK_EXE "' bad.txt", out, err), 1);
        EXPECT_EQ(err, l.English ? "bad.txt:2:1: error: Syntax error at line 2, column 1!\n" : russianLine) << l.Environment;
        // The log is the compiler's file: Russian whatever the language (after its dated header).
        const std::string written = rtl::ReadFileBytes(Path("bad.err"));
        EXPECT_EQ(written.substr(written.find("\r\n")), log.substr(log.find("\r\n"))) << l.Environment;
    }
    // The output program is the compiler's file too: the same bytes.
    Write("good.txt", "prog CompileTest := InpVar + 1 end.");
    ASSERT_EQ(Shell(clean + "'" TARVEK_EXE "' good.txt", out, err), 0);
    const std::string program = rtl::ReadFileBytes(Path("good.asm"));
    fs::remove(Path("good.asm"));
    ASSERT_EQ(Shell(clean + "LANGUAGE=en '" TARVEK_EXE "' good.txt", out, err), 0);
    EXPECT_EQ(rtl::ReadFileBytes(Path("good.asm")), program);
    Write("lex.txt", "x := a ^ b;");
    EXPECT_EQ(Shell(clean + "LANGUAGE=en '" ZINDEL_DUMP_EXE "' lex.txt", out, err), 1);
    EXPECT_EQ(err, "lex.txt:1:8: error: Invalid lexeme \"unrecognised text\" at line 1!\n");
    EXPECT_TRUE(out.find("Неверная лексема") != std::string::npos) << "the dump itself stays as it is";
}

// tarvek-run prints a line for each stage and input, then whether they
// agree, and says in its exit status what happened.
TEST_F(CommandLine, RunningEveryStageOfAProgram) {
    Write("p.txt", "prog if (InpVar < 0) CompileTest := 0 - InpVar else CompileTest := InpVar + 1 end.");
    std::string out, err;
    EXPECT_EQ(Shell("'" TARVEK_RUN_EXE "' p.txt -5 6", out, err), 0) << err;
    EXPECT_EQ(out,
              "tree\t-5\t5\t4\ntriads\t-5\t5\t6\nfold\t-5\t5\t6\nsame\t-5\t5\t6\nasm\t-5\t5\t12\n"
              "tree\t6\t7\t4\ntriads\t6\t7\t5\nfold\t6\t7\t5\nsame\t6\t7\t5\nasm\t6\t7\t12\nagree\n");
    Write("loop.txt", "prog while (0 < 1) do x := 1 end.");
    EXPECT_EQ(Shell("'" TARVEK_RUN_EXE "' --steps 50 loop.txt", out, err), 0);
    EXPECT_NE(out.find("tree\t0\tlimit\t50\n"), std::string::npos) << out;
    EXPECT_NE(out.find("triads\t0\tlimit\t50\n"), std::string::npos) << out;
    Write("bad.txt", "prog x := end.");
    EXPECT_EQ(Shell("'" TARVEK_RUN_EXE "' bad.txt", out, err), 1);
    EXPECT_TRUE(out.starts_with("== error\n")) << out;
    EXPECT_EQ(Shell("'" TARVEK_RUN_EXE "' missing.txt", out, err), 2);
}

// zindel-run prints each stage's final value of every variable, from the
// start values given.
TEST_F(CommandLine, RunningEveryStageOfALanguageBProgram) {
    Write("p.txt", "if a then x := y := (b or 2) and (b or 2) else x := 5 xor a;");
    std::string out, err;
    EXPECT_EQ(Shell("'" ZINDEL_RUN_EXE "' p.txt a=1 b=4", out, err), 0) << err;
    std::string expected;
    for (const char* stage : {"tree", "triads", "fold", "same"})
        expected += std::string(stage) + "\ta\t1\n" + stage + "\tx\t6\n" + stage + "\ty\t6\n" + stage + "\tb\t4\n";
    EXPECT_EQ(out, expected + "agree\n");
    EXPECT_EQ(Shell("'" ZINDEL_RUN_EXE "' p.txt a=0", out, err), 0);
    EXPECT_NE(out.find("same\tx\t5\n"), std::string::npos) << out;
    EXPECT_EQ(Shell("'" ZINDEL_RUN_EXE "' p.txt a", out, err), 2);
    Write("bad.txt", "x := ;");
    EXPECT_EQ(Shell("'" ZINDEL_RUN_EXE "' bad.txt", out, err), 1);
}

// With a deliberate fault the run tools compare every stage with the tree
// of a compilation without it, say which stage parts first and exit 4;
// --faults lists the language's faults and an unknown one is refused.
TEST_F(CommandLine, ADeliberateFaultShowsWhereTheStagesPart) {
    const std::string clean = "env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG ";
    Write("p.txt", "prog a := InpVar; b := a + 1; a := a + a; c := a + 1; CompileTest := b + c end.");
    std::string out, err;
    EXPECT_EQ(Shell("'" TARVEK_RUN_EXE "' --fault same-across-assign p.txt 3", out, err), 4) << err;
    EXPECT_EQ(out, "reference\t3\t11\t9\ntree\t3\t11\t9\ntriads\t3\t11\t10\nfold\t3\t11\t10\n"
                   "same\t3\t8\t9\nasm\t3\t8\t16\nparts\tsame\t3\ndisagree\n");
    EXPECT_EQ(Shell("'" TARVEK_RUN_EXE "' p.txt 3", out, err), 0) << "no fault unless asked for";
    EXPECT_EQ(out.find("reference"), std::string::npos) << out;

    Write("q.txt", "x := a and b or c;");
    EXPECT_EQ(Shell("'" ZINDEL_RUN_EXE "' --fault matrix q.txt a=0 b=1 c=1", out, err), 4) << err;
    EXPECT_TRUE(out.starts_with("reference\tx\t1\n")) << out;
    EXPECT_NE(out.find("tree\tx\t0\n"), std::string::npos) << out;
    EXPECT_TRUE(out.ends_with("parts\ttree\ndisagree\n")) << out;

    EXPECT_EQ(Shell(clean + "LANGUAGE=en '" ZINDEL_RUN_EXE "' --faults", out, err), 0);
    EXPECT_EQ(out, "matrix\tone cell of the precedence matrix flipped: '<' and '>' trade places\n"
                   "fold-variable\tfolding takes an operand that is not a constant for 0\n"
                   "jump-past-target\ta jump goes to the triad after its target\n");
    EXPECT_EQ(Shell(clean + "LANGUAGE=en '" ZINDEL_DUMP_EXE "' --fault fold-no-wrap q.txt", out, err), 2);
    EXPECT_EQ(err, "no such fault: fold-no-wrap (--faults lists them)\n");
    EXPECT_EQ(Shell("'" TARVEK_DUMP_EXE "' --fault fold-variable p.txt", out, err), 0) << err;
}

// --prove prints a line a stage: proved, or a counterexample the runs
// confirm (a fault the six inputs of the execution tier miss here), and
// exits 0 or 4; the tree is a stage of its own when a fault is on.
TEST_F(CommandLine, ProvingEveryStageForEveryInput) {
    Write("p.txt", "prog if (InpVar < 0) CompileTest := 0 - InpVar else CompileTest := InpVar + 1 end.");
    std::string out, err;
    EXPECT_EQ(Shell("'" TARVEK_RUN_EXE "' --prove p.txt", out, err), 0) << err;
    EXPECT_EQ(out, "triads\tproved\nfold\tproved\nsame\tproved\nasm\tproved\n");
    Write("hidden.txt", "prog if ((InpVar = 12345) and (InpVar < 20000)) CompileTest := 1 end.");
    EXPECT_EQ(Shell("'" TARVEK_RUN_EXE "' -A0 --fault compare-reversed --prove hidden.txt", out, err), 4) << err;
    EXPECT_EQ(out, "tree\tproved\ntriads\tproved\nfold\tproved\nsame\tproved\nasm\tcounterexample\t12345\n");
    EXPECT_EQ(Shell("'" TARVEK_RUN_EXE "' --prove p.txt 3", out, err), 2) << "no inputs to a proof";
    Write("bad.txt", "prog x := end.");
    EXPECT_EQ(Shell("'" TARVEK_RUN_EXE "' --prove bad.txt", out, err), 1);
    EXPECT_EQ(Shell("'" TARVEK_RUN_EXE "' --prove missing.txt", out, err), 2);

    Write("q.txt", "if a then x := (b or c) and (b or c) else x := (6 xor 3) and a;");
    EXPECT_EQ(Shell("'" ZINDEL_RUN_EXE "' --prove q.txt", out, err), 0) << err;
    EXPECT_EQ(out, "triads\tproved\nfold\tproved\nsame\tproved\n");
    Write("r.txt", "x := a and 5 or b;");
    EXPECT_EQ(Shell("'" ZINDEL_RUN_EXE "' --fault fold-variable --prove r.txt", out, err), 4) << err;
    EXPECT_TRUE(out.starts_with("tree\tproved\ntriads\tproved\nfold\tcounterexample\t")) << out;
    EXPECT_NE(out.find("\tcounterexample\ta="), std::string::npos) << out;
}

}  // namespace
