// The deliberate faults of language A: each makes a stage of an example
// compute something else than a compilation without it, from the stage
// where its pass breaks the rule; without it every stage agrees.
#include <gtest/gtest.h>

#include "FaultRuns.h"

namespace {

struct TFaultCase {
    const char* Fault;
    const char* Example;
    int32_t Input;
    const char* Parts;  // the first stage that parts from the tree without the fault
};

const TFaultCase kCases[] = {
    {"matrix", "faults.txt", 3, "tree"},
    {"fold-no-wrap", "faults.txt", 3, "fold"},
    {"fold-variable", "faults.txt", 3, "fold"},
    {"same-across-assign", "faults.txt", 3, "same"},
    {"jump-past-target", "nested_if.txt", 3, "triads"},
    {"compare-reversed", "nested_if.txt", 3, "asm"},
    {"lost-eax", "loop.txt", 3, "asm"},
};

TEST(FaultsA, EachBreaksAnExampleFromItsStageAndNoneAgrees) {
    for (const TFaultInfo& info : Faults()) {
        const TFaultCase* found = nullptr;
        for (const TFaultCase& c : kCases)
            if (info.Name == std::string(c.Fault)) found = &c;
        ASSERT_NE(found, nullptr) << info.Name << " has no example it breaks";
        const std::optional<TFault> fault = FaultNamed(found->Fault, true);
        ASSERT_TRUE(fault) << found->Fault;
        const std::string example = std::string(EXAMPLES_DIR) + "/" + found->Example;
        const TStartValues start{{"InpVar", found->Input}};
        EXPECT_EQ(faults::FirstParting(example, *fault, start), found->Parts) << found->Fault;
        EXPECT_EQ(faults::FirstParting(example, TFault::None, start), "") << found->Example;
    }
}

TEST(FaultsA, AreNamedAsTheToolsTakeThem) {
    EXPECT_EQ(FaultNamed("no-such-fault", true), std::nullopt);
    EXPECT_EQ(FaultNamed("fold-no-wrap", false), std::nullopt) << "language B does not add";
    EXPECT_EQ(FaultNamed("same-across-assign", false), std::nullopt) << "language B has one statement";
    EXPECT_EQ(FaultNamed("lost-eax", false), std::nullopt) << "language B has no commands";
    const std::string list = FaultList(true, TLanguage::English);
    EXPECT_EQ(list.rfind("matrix\tone cell of the precedence matrix flipped", 0), 0u) << list;
    EXPECT_EQ(FaultList(false, TLanguage::English).find("fold-no-wrap"), std::string::npos);
}

}  // namespace
