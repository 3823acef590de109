#include "TreeRun.h"

#include "triads/TreeRunner.h"

namespace {

// Whether running a node of the rule is a step: what a triad would do.
bool Counts(int rule) {
    return rule != rProgram && rule != rParen && rule != rOperand && rule != rChain1 && rule != rChain2;
}

}  // namespace

TRunResult RunTree(const TSymbol& root, const TStartValues& start, long maxSteps, TRunWatcher* watch) {
    return TTreeRunner(start, watch).Run(root, maxSteps, Counts, [](TTreeRunner& r, const TSymbol& node, int step) {
        switch (node.Rule()) {
        // if E then E [else E]: the condition, then one branch.
        case rIf: r.Choice(step, 1, 3, -1); break;
        case rIfElse:
        case rIfElse2: r.Choice(step, 1, 3, 5); break;
        case rAssign:
        case rAssign2: r.Assignment(node, step); break;
        case rOr: r.Binary(step, [](int32_t a, int32_t b) { return a | b; }); break;
        case rXor: r.Binary(step, [](int32_t a, int32_t b) { return a ^ b; }); break;
        case rAnd: r.Binary(step, [](int32_t a, int32_t b) { return a & b; }); break;
        case rParen: r.Pass(step, 1); break;
        // The program (E;), an operand and the chain rules: child 0.
        default: r.Pass(step, 0); break;
        }
    });
}
