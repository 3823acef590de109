// The trace page's lines, made from a timeline's records when they are
// shown, are the lines the tracers write: for every example and golden
// source, generated programs, a stack deeper than the trace shows, errors
// of every kind and the fault that changes the parse.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "IdentTableTest.h"
#include "ProgramGen.h"
#include "SourceFiles.h"
#include "StringList.h"
#include "TraceLinesCheck.h"

namespace {

namespace fs = std::filesystem;

class TraceLines : public WithIdentTable {};

std::string Nested(int depth) {
    return "prog\r\n  a := " + std::string(static_cast<size_t>(depth), '(') + "InpVar" +
           std::string(static_cast<size_t>(depth), ')') + " + 1;\r\n  CompileTest := a\r\nend.\r\n";
}

}  // namespace

TEST_F(TraceLines, TheTimelineMakesTheLinesTheTracersWrite) {
    TNamedSources sources = SourceFiles({fs::path(EXAMPLES_DIR), fs::path(GOLDEN_A_DIR)});
    TProgramGen gen(11);
    for (int i = 0; i < 60; ++i) sources.push_back({"generated " + std::to_string(i), gen.Program()});
    sources.push_back({"a stack of 120", Nested(120)});
    sources.push_back({"an unclosed parenthesis deep down", "prog a := " + std::string(70, '(') + "1 end."});
    sources.push_back({"a bad lexeme", "prog a := 1 # end."});
    sources.push_back({"a handle no rule matches", "prog a := (1 + ) end."});
    sources.push_back({"another", "prog if (a) := 1 end."});
    sources.push_back({"a constant too large", "prog a := 2147483648 end."});
    sources.push_back({"an empty source", ""});
    sources.push_back({"a semantic error", "prog CompileTest := InpVar + undefined end."});
    for (const auto& [name, text] : sources) EXPECT_EQ(TraceLinesDiffer(text), "") << name;

    // The flipped cell of the matrix parses otherwise, and the trace shows
    // that parse.
    TCompileOptions fault;
    fault.Fault = TFault::Matrix;
    for (const auto& [name, text] : sources) EXPECT_EQ(TraceLinesDiffer(text, fault), "") << name << " with the fault";
}
