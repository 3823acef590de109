// Runs of the batch compiler in a folder of their own, for the tests that
// run tarvek as a user does.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Cp1251.h"
#include "StringList.h"

namespace batch {

namespace fs = std::filesystem;

struct TRun {
    int Status;
    std::vector<std::string> Log;  // UTF-8 lines of the error log
    std::string Stderr;            // UTF-8
    bool OutputWritten;
};

class TBatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        Dir = fs::temp_directory_path() /
              ("tarvek_batch_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(Dir);
        fs::create_directories(Dir);
    }
    void TearDown() override { fs::remove_all(Dir); }

    std::string Path(const std::string& name) const { return (Dir / name).string(); }
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(Path(name), std::ios::binary) << text;
    }

    // Runs tarvek with the arguments (each quoted) and reads the log; in
    // Russian, whatever language the environment asks for.
    TRun Run(const std::vector<std::string>& args, const std::string& log,
             const std::string& output) const {
        std::string command = "cd '" + Dir.string() + "' && env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG '" TARVEK_EXE "'";
        for (const std::string& a : args) command += " '" + a + "'";
        command += " 2>stderr.txt";
        int status = std::system(command.c_str());
        TRun run{WEXITSTATUS(status), {}, "", fs::exists(Path(output))};
        if (fs::exists(Path(log))) {
            rtl::TStringList lines;
            lines.LoadFromFile(Path(log));
            for (std::string_view l : lines) run.Log.push_back(rtl::Cp1251ToUtf8(l));
            EXPECT_TRUE(rtl::ReadFileBytes(Path(log)).ends_with("\r\n"));
        }
        run.Stderr = rtl::ReadFileBytes(Path("stderr.txt"));
        return run;
    }

    fs::path Dir;
};

}  // namespace batch
