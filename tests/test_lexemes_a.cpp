/*
 * Checks the text that lexemes and lexeme kinds turn into. One test builds a list, reads its
 * lexemes back by index and then empties it; the other asks for the text and name of kinds
 * directly. Win turns the UTF-8 literals into Windows-1251, the encoding the results are compared
 * in.
 */
#include <gtest/gtest.h>

#include "Cp1251.h"
#include "FncTree.h"
#include "LexElem.h"

namespace {
std::string Win(const char* utf8) { return rtl::Utf8ToCp1251(utf8); }
}  // namespace

TEST(LexElem, TextsOfLexemes) {
    InitIdentTable();
    TLexList list;
    list.Add(TLexem::CreateIdent(AddIdent("Abc"), 0, 0, 1));
    list.Add(TLexem::CreateNumber(7, 4, 0, 5));
    list.Add(TLexem::CreateNumber(-12, 4, 0, 5));
    list.Add(TLexem::CreateMarker(Win("Конец строки"), 9, 0, 0));
    list.Add(TLexem::CreateKind(lkAssign, 1, 0, 1));
    // Goes before the five lexemes already added, so Abc moves from index 0 to 1 and := ends up at
    // 5.
    list.InsertFirst(TLexem::CreateMarker("first", 0, 0, 0));
    ASSERT_EQ(list.Count(), 6);
    EXPECT_EQ(LexemText(list.GetLexem(0)), "first");
    EXPECT_EQ(LexemText(list.GetLexem(1)), "Abc");
    EXPECT_EQ(LexemText(list.GetLexem(2)), "7");
    EXPECT_EQ(LexemText(list.GetLexem(3)), "-12");
    EXPECT_EQ(LexemText(list.GetLexem(4)), Win("Конец строки"));
    EXPECT_EQ(LexemText(list.GetLexem(5)), ":=");
    EXPECT_THROW(list.GetLexem(6), std::out_of_range);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(AddIdent("Abc")->Name, "Abc") << "identifiers stay in the table";
    FreeIdentTable();
}

TEST(LexType, KindTextsAndNames) {
    EXPECT_EQ(LexKindText(lkMinus), "-");
    // Both kinds of minus share one text, so the text alone does not tell them apart.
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
