// The batch compiler against hostile files and conditions: names that
// would overwrite the source, runs that share a log, signals, a lack of
// memory, displays that do not answer, names in UTF-8 and special files.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <map>
#include <thread>

#include "BatchTest.h"
#include "Cp1251.h"
#include "StringList.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using batch::TRun;

const std::string kGood = "prog x := InpVar; CompileTest := x + 1 end.";

class BatchFiles : public batch::TBatchTest {
protected:
    // Runs a shell command in the folder; its exit status.
    int Shell(const std::string& command) const {
        const int status = std::system(("cd '" + Dir.string() + "' && " + command).c_str());
        return WEXITSTATUS(status);
    }
    // Whether a temporary file of a writer is left in the folder.
    bool TemporaryLeft() const {
        for (const auto& entry : fs::directory_iterator(Dir))
            if (entry.path().filename().string().starts_with(".tarvek-")) return true;
        return false;
    }
    // A source of n plain statements: megabytes of output program.
    static std::string LargeSource(int n) {
        std::string text = "prog\r\n";
        for (int i = 0; i < n; ++i) text += "x" + std::to_string(i % 500) + " := (a + 1) - (b + " + std::to_string(i) + ");\r\n";
        return text + "CompileTest := 0 end.\r\n";
    }
    // Whether a user other than root can be taken on for a test.
    static bool CanRunAsNobody() {
        return ::geteuid() == 0 && std::system("command -v setpriv >/dev/null 2>&1") == 0;
    }
};

// A name for the output or the log that is the source itself, or an output
// that is the log, is refused before anything is written: the source stays
// whole, nothing but the log is written, and the run ends with status 2.
TEST_F(BatchFiles, NamesThatWouldOverwriteTheSourceOrTheLogAreRefused) {
    struct {
        const char* Source;
        std::vector<std::string> Options;
        const char* Said;        // on standard error
        const char* LogWritten;  // the log that gets the refusal, or nothing
    } cases[] = {
        {"p.asm", {}, "Файл \"p.asm\" совпадает с исходным файлом!", "p.err"},
        {"q.err", {}, "Файл \"q.err\" совпадает с исходным файлом!", nullptr},
        {"p.txt", {"-Op.txt"}, "Файл \"p.txt\" совпадает с исходным файлом!", "p.err"},
        {"p.txt", {"-E./p.txt"}, "Файл \"./p.txt\" совпадает с исходным файлом!", nullptr},
        {"p.txt", {"-Oboth.out", "-Eboth.out"}, "Выходной файл \"both.out\" совпадает с протоколом ошибок!",
         "both.out"},
    };
    for (const auto& c : cases) {
        fs::remove_all(Dir);
        fs::create_directories(Dir);
        Write(c.Source, kGood);
        std::vector<std::string> args{c.Source};
        args.insert(args.end(), c.Options.begin(), c.Options.end());
        const TRun run = Run(args, c.LogWritten ? c.LogWritten : "none", "none");
        EXPECT_EQ(run.Status, 2) << c.Source;
        EXPECT_EQ(rtl::ReadFileBytes(Path(c.Source)), kGood) << c.Source;
        EXPECT_NE(run.Stderr.find(c.Said), std::string::npos) << c.Source << ": " << run.Stderr;
        size_t files = 2;  // the source and stderr.txt
        if (c.LogWritten) {
            ASSERT_EQ(run.Log.size(), 3u) << c.Source;
            EXPECT_EQ(run.Log[2], c.Said);
            ++files;
        }
        EXPECT_EQ(static_cast<size_t>(std::distance(fs::directory_iterator(Dir), fs::directory_iterator())), files)
            << c.Source;
    }
}

// Twenty runs append to one log at once, half of them failing: each run's
// block (header, command line, its message) stays whole, so no failure
// reads as a success.
TEST_F(BatchFiles, RunsSharingALogKeepTheirBlocksWhole) {
    constexpr int kRuns = 20;
    for (int i = 0; i < kRuns; ++i)
        Write("s" + std::to_string(i) + ".txt", i % 2 ? "prog x := ; end." : kGood);
    std::vector<std::future<int>> runs;
    for (int i = 0; i < kRuns; ++i)
        runs.push_back(std::async(std::launch::async, [this, i] {
            return Shell("'" TARVEK_EXE "' s" + std::to_string(i) + ".txt -Oout" + std::to_string(i) +
                         ".asm -Eshared.log 2>/dev/null");
        }));
    for (int i = 0; i < kRuns; ++i) EXPECT_EQ(runs[i].get(), i % 2 ? 1 : 0) << i;

    rtl::TStringList log;
    log.LoadFromFile(Path("shared.log"));
    std::map<std::string, int> linesAfter;  // a run's source, the lines after its command line
    std::string current;
    for (std::string_view line : log) {
        if (line.starts_with("--- ")) {
            current.clear();
        } else if (current.empty() && line.find(" -Eshared.log") != std::string_view::npos) {
            const size_t at = line.find(" s") + 1;
            current = std::string(line.substr(at, line.find(' ', at) - at));
            linesAfter[current] = 0;
        } else {
            ASSERT_FALSE(current.empty()) << "a line outside a block: " << line;
            ++linesAfter[current];
        }
    }
    ASSERT_EQ(linesAfter.size(), size_t{kRuns});
    for (int i = 0; i < kRuns; ++i) EXPECT_EQ(linesAfter["s" + std::to_string(i) + ".txt"], i % 2) << i;
}

// SIGINT and SIGTERM while the output program is written: the temporary
// file goes, the target is not made, and the run ends by the signal.
TEST_F(BatchFiles, AnInterruptedRunLeavesNoTemporaryFile) {
    Write("big.txt", LargeSource(400000));
    for (int signal : {SIGINT, SIGTERM}) {
        const std::string exe = TARVEK_EXE;
        const std::string source = Path("big.txt"), output = "-O" + Path("big.asm"), log = "-E" + Path("big.err");
        char* argv[] = {const_cast<char*>(exe.c_str()), const_cast<char*>(source.c_str()),
                        const_cast<char*>(output.c_str()), const_cast<char*>(log.c_str()), nullptr};
        pid_t pid;
        ASSERT_EQ(posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, environ), 0);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        bool seen = false;
        while (!(seen = TemporaryLeft()) && std::chrono::steady_clock::now() < deadline && !fs::exists(Path("big.asm")))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ::kill(pid, signal);
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (!seen) GTEST_SKIP() << "the program was written before a temporary file could be seen";
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_FALSE(TemporaryLeft()) << signal;
        EXPECT_FALSE(fs::exists(Path("big.asm"))) << signal;
    }
}

// Out of memory: one line on standard error and in the log, status 3, and
// no output program, whole or half.
TEST_F(BatchFiles, OutOfMemoryIsReportedWithStatusThree) {
#ifdef TARVEK_SANITIZED
    GTEST_SKIP() << "a sanitizer's own memory does not fit a limit of the address space";
#endif
    // More than 150 MB of heap for 52 MB of source (the source and its
    // triads alone), in 150 MB of address space.
    Write("big.txt", LargeSource(1600000));
    const int status = Shell("ulimit -v 150000 && '" TARVEK_EXE "' big.txt 2>stderr.txt");
    EXPECT_EQ(status, 3);
    const std::string said = rtl::ReadFileBytes(Path("stderr.txt"));
    EXPECT_EQ(said, "Недостаточно памяти для компиляции!\n");
    rtl::TStringList log;
    log.LoadFromFile(Path("big.err"));
    ASSERT_EQ(log.Count(), 3);
    EXPECT_EQ(rtl::Cp1251ToUtf8(log[2]), "Недостаточно памяти для компиляции!");
    EXPECT_FALSE(fs::exists(Path("big.asm")));
    EXPECT_FALSE(TemporaryLeft());
}

// A display that does not answer ends the window's start with one line and
// status 2; the program's parameters never reach Qt.
TEST_F(BatchFiles, ADisplayThatDoesNotAnswerEndsWithStatusTwo) {
    const std::string env = "env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:97 ";
    EXPECT_EQ(Shell(env + "'" TARVEK_EXE "' 2>stderr.txt"), 2);
    const std::string said = rtl::ReadFileBytes(Path("stderr.txt"));
    EXPECT_NE(said.find("tarvek: "), std::string::npos) << said;
    EXPECT_EQ(said.find("Aborted"), std::string::npos) << said;
#ifdef ZINDEL_EXE
    EXPECT_EQ(Shell(env + "'" ZINDEL_EXE "' -platform nosuch 2>stderr.txt"), 2);
    const std::string zindel = rtl::ReadFileBytes(Path("stderr.txt"));
    EXPECT_NE(zindel.find(":97"), std::string::npos) << "the display was tried, not -platform: " << zindel;
    EXPECT_EQ(zindel.find("nosuch"), std::string::npos) << zindel;
#endif
}

// A name in UTF-8 appears as it is on the console, and in its Windows-1251
// form in the log.
TEST_F(BatchFiles, NamesInUtf8AreShownAsTheyAre) {
    Write("p.txt", kGood);
    const TRun run = Run({"p.txt", "-Oнет/файл.asm"}, "p.err", "нет/файл.asm");
    EXPECT_EQ(run.Status, 2);
    EXPECT_NE(run.Stderr.find("Ошибка записи в файл \"нет/файл.asm\"!"), std::string::npos) << run.Stderr;
    ASSERT_GE(run.Log.size(), 2u);
    EXPECT_TRUE(run.Log[1].ends_with("p.txt -Oнет/файл.asm")) << run.Log[1];
}

// Special files named as the output are written in place, never replaced:
// a FIFO, and /dev/stdout for a user who may not make files in /dev.
TEST_F(BatchFiles, SpecialFilesAreWrittenInPlace) {
    Write("p.txt", kGood);
    ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
    auto reader = std::async(std::launch::async, [this] { return rtl::ReadFileBytes(Path("pipe")); });
    EXPECT_EQ(Run({"p.txt", "-Opipe"}, "p.err", "pipe").Status, 0);
    EXPECT_TRUE(reader.get().starts_with("program MyTarvek;\r\n"));
    struct stat info {};
    ASSERT_EQ(::lstat(Path("pipe").c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));

    // A replica of /dev/null stays a device.
    if (::geteuid() == 0 && ::mknod(Path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
        EXPECT_EQ(Run({"p.txt", "-Onull"}, "p.err", "null").Status, 0);
        ASSERT_EQ(::lstat(Path("null").c_str(), &info), 0);
        EXPECT_TRUE(S_ISCHR(info.st_mode));
    }

    if (!CanRunAsNobody()) GTEST_SKIP() << "no other user to run as (needs root and setpriv)";
    fs::permissions(Dir, fs::perms::all);
    fs::permissions(Path("p.txt"), fs::perms::all);
    const int status = Shell("setpriv --reuid=65534 --regid=65534 --clear-groups '" TARVEK_EXE
                             "' p.txt -O/dev/stdout -Enobody.err >out.txt 2>stderr.txt");
    EXPECT_EQ(status, 0) << rtl::ReadFileBytes(Path("stderr.txt"));
    EXPECT_TRUE(rtl::ReadFileBytes(Path("out.txt")).starts_with("program MyTarvek;\r\n"));
}

}  // namespace
