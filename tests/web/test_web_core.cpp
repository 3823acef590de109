// The web page's core built natively, as its tests in the browser cannot
// run it: under the sanitizers, the rows the page asks for one at a time
// (web_row) and takes away (web_export), of the current compilation and
// of the last success's while the text does not compile.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "Cp1251.h"
#include "WebTables.h"

extern "C" {
const TWebAnswer* web_compile(const char* utf8Source, int length, int boxes, int settled);
const TWebBytes* web_row(int view, int row);
const TWebBytes* web_export(int view, int format, int first, int last);
const TWebSelection* web_select(int view, int row);
}

namespace {

const TWebAnswer& Compiled(std::string_view source) {
    return *web_compile(source.data(), static_cast<int>(source.size()), wbDeleteConst | wbDeleteSame | wbOptimizeAsm, 1);
}

std::string Row(int view, int row) {
    const TWebBytes& bytes = *web_row(view, row);
    return rtl::Cp1251ToUtf8(std::string_view(bytes.Data, static_cast<size_t>(bytes.Length)));
}

// Every row of a view, each as the page asks for it.
std::vector<std::string> Rows(const TWebAnswer& answer, int view) {
    std::vector<std::string> rows;
    for (int i = 0; i < answer.Views[view].Rows; ++i) rows.push_back(Row(view, i));
    return rows;
}

// The view's rows as copied (UTF-8), one line each.
std::vector<std::string> Copied(const TWebAnswer& answer, int view) {
    const TWebBytes& bytes = *web_export(view, 0, 0, answer.Views[view].Rows - 1);
    const std::string text(bytes.Data, static_cast<size_t>(bytes.Length));
    std::vector<std::string> lines;
    for (size_t from = 0, end; from < text.size(); from = end + 1) {
        end = text.find('\n', from);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(from, end - from));
    }
    return lines;
}

TEST(WebCore, RowsAreMadeAsAskedForAndNameTheirCompilationsVariables) {
    const TWebAnswer& first = Compiled("prog\n  a := InpVar + 2;\n  CompileTest := a\nend.\n");
    ASSERT_LT(first.ErrorLength, 0);
    const std::vector<std::string> lexemes = Rows(first, wvLexemes);
    ASSERT_GE(lexemes.size(), 3u);
    EXPECT_EQ(lexemes[0], "Ключевое слово\tprog");
    EXPECT_EQ(lexemes[1], "Переменная\ta");
    EXPECT_EQ(Rows(first, wvTree)[0], "E");
    EXPECT_EQ(Rows(first, wvSame), (std::vector<std::string>{"1:\t+ (InpVar, 2)", "2:\t:= (a, ^1)",
                                                              "3:\t:= (CompileTest, a)", "4:\tnop (0, 0)"}));
    for (int view : {wvTree, wvTriads, wvFold, wvSame, wvAsm}) EXPECT_EQ(Copied(first, view), Rows(first, view)) << view;
    // A lexeme is copied with its number.
    EXPECT_EQ(Copied(first, wvLexemes)[1], "2\tПеременная\ta");
    // No row outside a view.
    for (const auto& [view, row] : {std::pair{-1, 0}, {wvCount, 0}, {wvLexemes, -1}, {wvSame, 4}})
        EXPECT_EQ(web_row(view, row)->Length, 0) << view << " " << row;

    // The text does not compile, and its own table of names has another
    // variable where a stood: the triads stay the last success's, with its
    // names, while the lexemes are the new text's.
    const TWebAnswer& failed = Compiled("prog\n  zz := 1;\n  CompileTest := zz +\nend.\n");
    ASSERT_GE(failed.ErrorLength, 0);
    EXPECT_EQ(Rows(failed, wvLexemes)[1], "Переменная\tzz");
    EXPECT_EQ(Rows(failed, wvSame)[1], "2:\t:= (a, ^1)");
    EXPECT_EQ(Copied(failed, wvSame)[1], "2:\t:= (a, ^1)");

    // A new success lets the old one go: its rows are the new text's.
    const TWebAnswer& next = Compiled("prog\n  b := 3;\n  CompileTest := b + 2\nend.\n");
    ASSERT_LT(next.ErrorLength, 0);
    EXPECT_EQ(Rows(next, wvTriads)[0], "1:\t:= (b, 3)");
    EXPECT_EQ(Rows(next, wvLexemes)[1], "Переменная\tb");
}

}  // namespace

// A click on a row of the last success's triads while the text does not
// compile selects that row and the commands made for it, found with the
// last success's names.
TEST(WebCore, AClickInTheLastSuccesssTriadsSelectsTheirRowAndCommands) {
    Compiled("prog\n  a := InpVar + 2;\n  CompileTest := a\nend.\n");
    const TWebAnswer& bad = Compiled("prog\n  zz := 1 # 2\nend.\n");
    ASSERT_EQ(bad.Stale, 1);
    const TWebSelection& s = *web_select(wvSame, 1);
    ASSERT_EQ(s.Views[wvSame].Count, 1);
    EXPECT_EQ(s.Views[wvSame].Rows[0], 1);
    EXPECT_GT(s.Views[wvAsm].Count, 0);
}