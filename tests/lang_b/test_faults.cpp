// The deliberate faults of language B: each makes a stage of an example
// compute something else than a compilation without it.
#include <gtest/gtest.h>

#include "FaultRuns.h"

namespace {

TEST(FaultsB, EachBreaksAnExampleFromItsStage) {
    const struct {
        const char* Fault;
        const char* Example;
        const char* Parts;
        TStartValues Start;
    } cases[] = {
        {"matrix", "b/faults.txt", "tree", {{"a", 1}, {"b", 1}, {"c", 7}}},
        {"fold-variable", "b/faults.txt", "fold", {{"a", 1}, {"b", 1}, {"c", 7}}},
        {"jump-past-target", "b/nested_if.txt", "triads", {{"a", 1}, {"b", 1}, {"c", 0}}},
    };
    // Goes through the compiler's own list of faults rather than the cases, so a language B fault
    // added without a case here fails the last check.
    for (const TFaultInfo& info : Faults()) {
        if (info.LanguageA) continue;
        bool found = false;
        for (const auto& c : cases) {
            if (info.Name != std::string(c.Fault)) continue;
            found = true;
            const std::string example = std::string(EXAMPLES_DIR) + "/" + c.Example;
            EXPECT_EQ(faults::FirstParting(example, *FaultNamed(c.Fault, false), c.Start), c.Parts) << c.Fault;
            // Without the fault the same example and start values must give no parting stage.
            // Otherwise the parting found above could come from the example itself and would prove
            // nothing about the fault.
            EXPECT_EQ(faults::FirstParting(example, TFault::None, c.Start), "") << c.Example;
        }
        EXPECT_TRUE(found) << info.Name << " has no example it breaks";
    }
}

}  // namespace
