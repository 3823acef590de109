/*
 * Checks the identifier table: a hash picks a bucket, and each bucket holds a binary tree of
 * names. The table is shared state reached through free functions such as AddIdent and
 * IdentTableRoot, so the expected lists rely on each test starting with an empty one. Tests keep
 * raw node pointers, which stay usable only while the table that owns the nodes exists. Tree
 * shapes are compared, as text, with reference trees grown by FindOrInsert alone, so insertion
 * order matters as much as the set of names. Infos that count themselves show when the table frees
 * what its nodes own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>

#include "IdentTableTest.h"
#include "names/FncTree.h"

namespace {

using IdentTable = WithIdentTable;

// Counts its living objects in an int of the test, which must outlive every info that points to
// it. One value serves all indices: the index argument of StoreValue and LoadValue is ignored.
class TValueInfo : public TAddVarInfo {
public:
    explicit TValueInfo(int32_t v, int* alive) : Value(v), Alive(alive) { ++*Alive; }
    ~TValueInfo() override { --*Alive; }
    void StoreValue(int, int32_t v) override { Value = v; }
    int32_t LoadValue(int) const override { return Value; }
    int32_t Value;
    int* Alive;
};

// The shape of a tree as text: "name(left,right)".
std::string Shape(const TVarInfo* node) {
    // A missing child gives an empty string but its comma stays, so a lone right child reads
    // "a(,b)" and cannot be mistaken for a left one. The recursion goes as deep as the tree.
    if (!node) return "";
    if (!node->Left && !node->Right) return node->Name;
    return node->Name + "(" + Shape(node->Left.get()) + "," + Shape(node->Right.get()) + ")";
}

// IdentTableRoot counts buckets from 0 while hashes start at IdentHashMin, hence the subtraction.
TVarInfo* Bucket(std::string_view name) { return IdentTableRoot(IdentHash(name) - IdentHashMin); }

}  // namespace

TEST(IdentHash, SumsTheFirstAndMiddleCharactersModulo149From96) {
    struct {
        const char* Name;
        int Hash;
    } cases[] = {{"a", 194}, {"ab", 194}, {"abc", 195}, {"b", 196}, {"z", 244},
                 {"A", 130}, {"InpVar", 185}, {"CompileTest", 175}};
    // The middle character is at (length - 1) / 2: "InpVar" gives 'I' + 'p' = 73 + 112 = 185, and
    // "ab" takes 'a' twice, as "a" does. "z" reaches the top of the range: 244 - 96 = 148, the
    // largest remainder.
    for (auto& c : cases) EXPECT_EQ(IdentHash(c.Name), c.Hash) << c.Name;
    // Outside the scanner's alphabet the modulo and the floor of 96 apply.
    EXPECT_EQ(IdentHash("\x01"), 96);                  // v = -94
    // Bytes count as unsigned: 510 - 96 = 414, 414 % 149 = 116, and the hash is 212.
    EXPECT_EQ(IdentHash("\xff\xff"), (255 + 255 - 96) % 149 + 96);
}

TEST_F(IdentTable, AddsEachNameOnce) {
    TVarInfo* x = AddIdent("x");
    EXPECT_EQ(AddIdent("x"), x);
    // Case matters. 'X' hashes to 176 and 'x' to 240, so the joined list has "X" first although it
    // was added last.
    EXPECT_NE(AddIdent("X"), x);
    EXPECT_EQ(JoinIdentNames(",", "", ""), "X,x");
}

TEST_F(IdentTable, KeepsTheShapeOfPlainDescent) {
    TVarInfo* ab = AddIdent("ab");
    TVarInfo* a = AddIdent("a");
    // Both names hash to 194. "ab" came first and stays the root; "a" sorts below it and goes
    // left, with no rebalancing.
    EXPECT_EQ(Bucket("a"), ab);
    EXPECT_EQ(ab->Left.get(), a);

    // Random insertion orders give the same trees as FindOrInsert on a
    // separate tree, in every bucket.
    std::mt19937 rng(7);
    std::vector<std::string> names;
    // Names of 2 to 5 letters, at most 1020 different ones, so many of the 3000 additions repeat a
    // name and must leave the tree as it is.
    for (int i = 0; i < 3000; ++i) {
        std::string n(1, static_cast<char>('a' + rng() % 3));
        int len = 1 + rng() % 4;
        for (int k = 0; k < len; ++k) n += static_cast<char>('a' + rng() % 4);
        names.push_back(n);
    }
    std::map<int, std::unique_ptr<TVarInfo>> plain;
    for (const std::string& n : names) {
        AddIdent(n);
        auto& root = plain[IdentHash(n)];
        if (!root)
            root = std::make_unique<TVarInfo>(n);
        else
            root->FindOrInsert(n);
    }
    for (auto& [hash, root] : plain) {
        if (hash == IdentHash("ab")) continue;  // also holds "ab" and "a" from above
        EXPECT_EQ(Shape(IdentTableRoot(hash - IdentHashMin)), Shape(root.get())) << hash;
    }

    // Many names of one bucket (first and middle byte 'm'), more than the
    // table's order keeps in one block: at random, then each below all.
    std::vector<std::string> one;
    // Ten characters with 'm' at index 0 and 4, the first and middle positions, keep every name in
    // one bucket.
    for (int i = 0; i < 20000; ++i) {
        std::string n = "m";
        for (int k = 0; k < 3; ++k) n += static_cast<char>('a' + rng() % 26);
        n += 'm';
        for (int k = 0; k < 5; ++k) n += static_cast<char>('a' + rng() % 26);
        one.push_back(n);
    }
    // Eleven characters, so the middle is index 5, again 'm'. Digits sort below letters and i
    // counts down, so each name becomes the new smallest of the bucket.
    for (int i = 1500; i > 0; --i) one.push_back("m" + std::to_string(1000 + i) + "m" + std::to_string(10000 + i));
    std::unique_ptr<TVarInfo> plainOne;
    for (const std::string& n : one) {
        ASSERT_EQ(IdentHash(n), IdentHash("mm")) << n;
        AddIdent(n);
        if (!plainOne)
            plainOne = std::make_unique<TVarInfo>(n);
        else
            plainOne->FindOrInsert(n);
    }
    EXPECT_EQ(Shape(IdentTableRoot(IdentHash("mm") - IdentHashMin)), Shape(plainOne.get()));
}

// Letting go of the indexes of a table and adding names again: the same
// node for a name already in, and the trees of plain descent.
TEST_F(IdentTable, AddsAsBeforeAfterLettingGoOfItsIndexes) {
    std::mt19937 rng(11);
    std::vector<std::string> names;
    for (int i = 0; i < 4000; ++i) {
        std::string n(1, static_cast<char>('a' + rng() % 3));
        for (int k = 0, len = 1 + static_cast<int>(rng() % 5); k < len; ++k) n += static_cast<char>('a' + rng() % 4);
        names.push_back(n);
    }
    std::map<int, std::unique_ptr<TVarInfo>> plain;
    std::map<std::string, TVarInfo*> first;
    for (size_t i = 0; i < names.size(); ++i) {
        // The indexes are dropped twice, before names 2000 and 3000, so later additions must find
        // or place names among nodes that already exist.
        if (i == names.size() / 2 || i == names.size() * 3 / 4) LetGoOfIdentIndexes();
        TVarInfo* node = AddIdent(names[i]);
        // emplace keeps the entry of a name already present, so this compares the node with the
        // one returned when the name was first added.
        ASSERT_EQ(first.emplace(names[i], node).first->second, node) << names[i];
        ASSERT_EQ(IdentOfIndex(node->Index), node);
        auto& root = plain[IdentHash(names[i])];
        if (!root)
            root = std::make_unique<TVarInfo>(names[i]);
        else
            root->FindOrInsert(names[i]);
    }
    EXPECT_EQ(IdentCount(), first.size());
    for (auto& [hash, root] : plain) EXPECT_EQ(Shape(IdentTableRoot(hash - IdentHashMin)), Shape(root.get())) << hash;
}

TEST_F(IdentTable, JoinsNamesByBucketThenPreOrder) {
    AddIdent("b");
    AddIdent("InpVar");
    AddIdent("a");
    EXPECT_EQ(JoinIdentNames(",", "InpVar", "CompileTest"), "a,b");

    AddIdent("ac");  // bucket of "a" (97 + 97): right child of "a"
    AddIdent("aa");  // right child of "a", left child of "ac"
    EXPECT_EQ(Shape(Bucket("a")), "a(,ac(aa,))");
    // Skipping "ac" leaves out only its own name: its child "aa" is still listed. "x" is not in
    // the table, and skipping it changes nothing.
    EXPECT_EQ(JoinIdentNames(";", "ac", "x"), "InpVar;a;aa;b");  // bucket 185 first
}

TEST_F(IdentTable, JoinOfOnlySkippedNamesIsEmpty) {
    EXPECT_EQ(JoinIdentNames(",", "InpVar", "CompileTest"), "");
    AddIdent("CompileTest");
    AddIdent("InpVar");
    EXPECT_EQ(JoinIdentNames(",", "InpVar", "CompileTest"), "");
}

TEST_F(IdentTable, ResetFreesEveryInfo) {
    int alive = 0;
    TVarInfo* a = AddIdent("a");
    TVarInfo* b = AddIdent("b");
    a->SetIdentInfo(std::make_unique<TValueInfo>(1, &alive));
    a->SetIdentInfo(std::make_unique<TValueInfo>(2, &alive));
    EXPECT_EQ(alive, 1) << "a replaced info is freed";
    b->SetIdentInfo(std::make_unique<TValueInfo>(3, &alive));
    // Setting nullptr frees the info held, so two are alive before the reset: value 2 on a and
    // value 4 on b.
    b->SetIdentInfo(nullptr);
    b->SetIdentInfo(std::make_unique<TValueInfo>(4, &alive));
    EXPECT_EQ(a->GetInfo()->LoadValue(0), 2);
    ResetIdentInfo();
    EXPECT_EQ(alive, 0);
    // The reset drops infos but keeps the nodes, so a and b remain valid pointers here and below.
    EXPECT_EQ(a->GetInfo(), nullptr);
    EXPECT_EQ(b->GetInfo(), nullptr);

    a->SetIdentInfo(std::make_unique<TValueInfo>(5, &alive));
    a->ResetSubtreeInfo();
    EXPECT_EQ(alive, 0);
    ResetIdentInfo();
}

TEST_F(IdentTable, FreeAndInitLeaveAnEmptyUsableTable) {
    int alive = 0;
    AddIdent("a")->SetIdentInfo(std::make_unique<TValueInfo>(1, &alive));
    FreeIdentTable();
    EXPECT_EQ(alive, 0);
    // Freeing a table already freed must do no harm; InitIdentTable then comes before the next
    // use.
    FreeIdentTable();
    InitIdentTable();
    EXPECT_EQ(JoinIdentNames(",", "", ""), "");
    EXPECT_EQ(AddIdent("a")->Name, "a");
}

TEST_F(IdentTable, SortedNamesDegradeToAChainWithoutHarm) {
    // Same first and middle byte: one bucket, inserted in increasing order.
    const int n = 200000;
    std::vector<TVarInfo*> nodes;
    for (int i = 0; i < n; ++i) {
        char buf[32];
        // Fifteen characters put the middle at index 7, the last 'a' of the prefix. Zero padding
        // makes text order equal number order, so each name goes to the right of the one before.
        std::snprintf(buf, sizeof buf, "aaaaaaaa%07d", i);  // middle byte: an 'a'
        nodes.push_back(AddIdent(buf));
    }
    TVarInfo* root = nodes[0];
    for (int i = 1; i < n; ++i) ASSERT_EQ(nodes[i - 1]->Right.get(), nodes[i]);
    EXPECT_EQ(root->Left, nullptr);
    EXPECT_EQ(AddIdent(nodes[n / 2]->Name), nodes[n / 2]);
    std::string joined = JoinIdentNames(",", "", "");
    EXPECT_EQ(std::count(joined.begin(), joined.end(), ','), n - 1);
    int alive = 0;
    for (TVarInfo* node : nodes) node->SetIdentInfo(std::make_unique<TValueInfo>(0, &alive));
    // The chain is 200000 nodes deep, so a walk that recursed once per level would need as many
    // stack frames. The reset from the root must reach the last node.
    root->ResetSubtreeInfo();
    EXPECT_EQ(alive, 0);
}

// A table set aside keeps its names and their indices while another is in
// use, and frees them when it goes.
TEST_F(IdentTable, SavedTableKeepsItsNamesWhileAnotherIsInUse) {
    TVarInfo* a = AddIdent("alpha");
    const int32_t index = a->Index;
    {
        TSavedIdentTable saved;
        SwapIdentTable(saved);
        EXPECT_EQ(JoinIdentNames(",", "", ""), "") << "the table in use starts empty";
        AddIdent("beta");
        AddIdent("gamma");
        // Swapping exchanges the two tables whole: "alpha" is in use again under its old index,
        // and saved holds "beta" and "gamma".
        SwapIdentTable(saved);
        EXPECT_EQ(IdentOfIndex(index), a);
        EXPECT_EQ(JoinIdentNames(",", "", ""), "alpha");
        SwapIdentTable(saved);
        EXPECT_EQ(JoinIdentNames(",", "", ""), "beta,gamma");
        // This last swap puts "alpha" back in use before saved is destroyed; without it the
        // block's end would free "alpha" and leave the other two names in use.
        SwapIdentTable(saved);
    }
    EXPECT_EQ(JoinIdentNames(",", "", ""), "alpha") << "the saved table's names went with it";
}
