#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>
#include <vector>

#include "Cp1251.h"
#include "names/FncTree.h"
#include "IdentTableTest.h"
#include "front/LexList.h"

namespace {
std::string Win(const char* utf8) { return rtl::Utf8ToCp1251(utf8); }

using LexList = WithIdentTable;

}  // namespace

TEST_F(LexList, TextsOfLexemes) {
    TLexList list;
    list.Add(TLexem::CreateIdent(AddIdent("Abc"), 0, 0, 1));
    list.Add(TLexem::CreateNumber(7, 4, 0, 5));
    list.Add(TLexem::CreateNumber(-12, 4, 0, 5));
    list.Add(TLexem::CreateMarker(Win("Конец строки"), 9, 0, 0));
    list.Add(TLexem(lkAssign, 1, 0, 1));
    // Inserting at the front moves the index of each lexeme already there up by one, so Abc is
    // read at 1 below.
    list.InsertFirst(TLexem::CreateMarker("first", 0, 0, 0));
    ASSERT_EQ(list.Count(), 6);
    EXPECT_EQ(LexemText(list.GetLexem(0)), "first");
    EXPECT_EQ(LexemText(list.GetLexem(1)), "Abc");
    EXPECT_EQ(LexemText(list.GetLexem(2)), "7");
    EXPECT_EQ(LexemText(list.GetLexem(3)), "-12");
    EXPECT_EQ(LexemText(list.GetLexem(4)), Win("Конец строки"));
    EXPECT_EQ(LexemText(list.GetLexem(5)), ":=");
    // Six lexemes have the indexes 0 to 5, so an index equal to the count already throws.
    EXPECT_THROW(list.GetLexem(6), std::out_of_range);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(AddIdent("Abc")->Name, "Abc") << "identifiers stay in the table";
}

TEST(LexType, KindTextsAndNames) {
    // Both minuses share one text, so the kind and not the text has to tell them apart.
    EXPECT_EQ(LexKindText(lkMinus), "-");
    EXPECT_EQ(LexKindText(lkUnaryMinus), "-");
    EXPECT_EQ(LexKindText(lkMarker), "");
    EXPECT_EQ(LexKindText(lkIdent), "a");
    EXPECT_EQ(LexKindText(lkNumber), "c");
    EXPECT_EQ(LexKindText(lkFinish), "end.");
    for (TLexKind k : {lkOr, lkXor, lkAnd, lkNot, lkMarker, lkProg})
        EXPECT_EQ(LexKindName(k), Win("Ключевое слово")) << int(k);
    EXPECT_EQ(LexKindName(lkMinus), Win("Знак операции"));
    EXPECT_EQ(LexKindName(lkUnaryMinus), Win("Знак операции"));
    EXPECT_EQ(LexKindName(lkIdent), Win("Переменная"));
    EXPECT_EQ(LexKindName(lkNumber), Win("Константа"));
    EXPECT_EQ(LexKindName(lkSemicolon), Win("Разделитель"));
}

// Lexemes keep their places while the list grows at either end, across
// many chunks, and a follower on another thread reads each once, in order.
TEST_F(LexList, GrowsAtBothEndsAndCanBeFollowed) {
    const int n = 20000;
    TLexList list;
    std::vector<int32_t> seen;
    // The follower starts on an empty list, so Next has to wait for lexemes that are not there
    // yet; a null before Finish would leave seen short.
    std::jthread follower([&] {
        TLexFollower input(list);
        while (TLexem* l = input.Next()) seen.push_back(l->ConstValue());
    });
    TLexem* early = nullptr;
    for (int i = 0; i < n; ++i) {
        TLexem& l = list.Add(lkNumber, i, 0, i + 1);
        l.SetConstValue(i);
        if (i == 100) early = &l;
    }
    // Finish has to come before join: without it the follower would keep waiting for more and join
    // would not return. Only after join may this thread read seen.
    list.Finish();
    follower.join();
    ASSERT_EQ(seen.size(), size_t{n});
    for (int i = 0; i < n; ++i) ASSERT_EQ(seen[i], i);

    list.InsertFirst(TLexem::CreateNumber(-1, 0, 0, 0));
    list.InsertFirst(TLexem::CreateNumber(-2, 0, 0, 0));
    ASSERT_EQ(list.Count(), n + 2);
    EXPECT_EQ(list.GetLexem(0).ConstValue(), -2);
    EXPECT_EQ(list.GetLexem(1).ConstValue(), -1);
    for (int i = 0; i < n; ++i) ASSERT_EQ(list.GetLexem(i + 2).ConstValue(), i);
    // The lexeme added at index 100 is at 102 after two front insertions, yet at the same address,
    // so pointers to lexemes outlast growth at both ends.
    EXPECT_EQ(&list.GetLexem(102), early);
    EXPECT_EQ(early->Offset(), 100);
    list.Add(lkSemicolon, 0, 0, 0);
    EXPECT_EQ(list.GetLexem(n + 2).Kind(), lkSemicolon);
    EXPECT_THROW(list.GetLexem(n + 3), std::out_of_range);
    EXPECT_THROW(list.GetLexem(-1), std::out_of_range);

    list.Clear();
    TLexFollower none(list);
    // This follower is read on the same thread, so the list must be finished before Next is
    // called.
    list.Finish();
    EXPECT_EQ(none.Next(), nullptr);
}

// A follower that gives the lexemes it has read back has the writer make
// the next ones in the same memory, and a writer far ahead waits for it:
// the list's chunks stay few however long it grows. A follower that stops
// reading lets the writer go on.
TEST_F(LexList, ChunksGivenBackAreUsedAgainAndTheWriterStaysNear) {
    const int n = 600 * 4096;
    TLexList list;
    std::atomic<bool> inOrder = true;
    TLexFollower input(list);
    std::jthread follower([&] {
        // Late: a writer that did not wait would be done by now.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        for (int32_t i = 0; TLexem* l = input.Next(); ++i) {
            if (l->ConstValue() != i) inOrder = false;
            if (i % 1000 == 0) list.GiveBackBefore(i);
        }
    });
    std::set<TLexem*> chunks;
    for (int i = 0; i < n; ++i) {
        TLexem& l = list.Add(lkNumber, i, 0, 1);
        l.SetConstValue(i);
        if (i % 4096 == 0) chunks.insert(&l);
    }
    list.Finish();
    follower.join();
    EXPECT_TRUE(inOrder);
    EXPECT_LT(chunks.size(), size_t{420}) << "of 600";

    TLexList left;
    std::jthread stops([&] {
        TLexFollower input(left);
        for (int i = 0; i < 10; ++i) input.Next();
    });
    for (int i = 0; i < n; ++i) left.Add(lkNumber, i, 0, 1);
    left.Finish();
    EXPECT_EQ(left.Count(), n);
}