// The links between the stages of a compilation that the window and the
// JSON dumps show, on a source of many lexeme chunks that folds and
// removes repeated operations.
#include <gtest/gtest.h>

#include "Compile.h"
#include "names/FncTree.h"
#include "IdentTableTest.h"
#include "show/StageLinks.h"

using StageLinks = WithIdentTable;

TEST_F(StageLinks, EveryLexemeNodeAndTriadFindsItsPlace) {
    std::string text = "prog\r\n";
    for (int i = 0; i < 800; ++i)
        text += "  a := (InpVar + " + std::to_string(i % 7) + ") - (InpVar + " + std::to_string(i % 7) + ");\r\n";
    text += "  CompileTest := 2 + 3 end.\r\n";
    rtl::TStringList source;
    source.SetText(text);
    TCompileOptions options;
    options.KeepTriadStages = options.KeepLinks = true;
    options.StopAfter = TStage::Same;
    const std::unique_ptr<TCompilation> c = Compile(source, options);
    ASSERT_TRUE(c->Succeeded());
    ASSERT_GT(c->Lexemes.Count(), 2 * 4096) << "lexemes in several chunks";

    const TLexemeIndex index(c->Lexemes);
    const TSourceSpans spans(source);
    for (int i = 0; i < c->Lexemes.Count(); ++i) {
        const TLexem& lexem = c->Lexemes.GetLexem(i);
        ASSERT_EQ(index.Of(&lexem), i);
        const TSourceSpan span = spans.Of(lexem);
        const std::string shown = LexemText(lexem);
        if (lexem.Kind() != lkMarker) {
            ASSERT_EQ(text.substr(static_cast<size_t>(span.Start), static_cast<size_t>(span.Length)), shown) << i;
        }
    }
    EXPECT_EQ(index.Of(&*c->Stack.StartMarker), -1);

    // Nodes span what their children span, in order.
    const std::vector<TFlatNode> tree = FlatTree(*c->Root, index);
    EXPECT_EQ(tree[0].First, 0);
    EXPECT_EQ(tree[0].Last, c->Lexemes.Count() - 2) << "up to end., before the end marker";
    for (size_t i = 1; i < tree.size(); ++i) {
        const TFlatNode& parent = tree[static_cast<size_t>(tree[i].Parent)];
        ASSERT_LE(parent.First, tree[i].First);
        ASSERT_LE(tree[i].Last, parent.Last);
    }

    // Each stage's triads are the triads as built that the passes kept,
    // in order; the nop at the end came from no node.
    const TTriadLinks links(*c);
    const int counts[] = {c->Built.Count(), c->Folded.Count(), c->Triads.Count()};
    EXPECT_LT(counts[1], counts[0]) << "folding deleted its constants";
    EXPECT_LT(counts[2], counts[1]) << "the repeated operations went";
    for (int stage = 0; stage < 3; ++stage) {
        ASSERT_EQ(links.Count(stage), counts[stage]);
        int last = -1;
        for (int i = 0; i < counts[stage]; ++i) {
            const int b = links.BuiltOf(stage, i);
            ASSERT_GT(b, last);
            ASSERT_EQ(links.InStage(stage, b), i);
            last = b;
        }
        EXPECT_EQ(links.Node(links.BuiltOf(stage, counts[stage] - 1)), nullptr);
    }
    // The first triad, InpVar + 0, came from the first "+".
    const TLexem* plus = NodeLexem(*links.Node(0));
    ASSERT_TRUE(plus);
    EXPECT_EQ(LexemText(*plus), "+");
    EXPECT_EQ(index.Of(plus), 5);
}
