/*
 * Evaluates a syntax tree directly, through a callback that tells TTreeRunner for each rule what
 * to do at each step of a node. Step 0 enters the first child needed; a later step takes up what
 * that child left, then enters another child or leaves the node. Values travel between nodes by
 * Push and Pop. Child numbers count keywords and parentheses too, so they have to agree with the
 * grammar rules, as those in TrdMake.cpp do.
 */
#include "TreeRun.h"

#include "triads/TreeRunner.h"

namespace {

int32_t Wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }

// The value of a binary rule's operation on its operands.
int32_t Apply(int rule, int32_t a, int32_t b) {
    switch (rule) {
    // Only the lowest bit of the operands matters: 2 or 4 gives 0 although neither operand is 0.
    case rOr: return (a | b) & 1;
    case rXor: return (a ^ b) & 1;
    case rAnd: return (a & b) & 1;
    case rLess: return a < b;
    case rGreater: return a > b;
    case rEqual: return a == b;
    case rNotEqual: return a != b;
    case rSub: return Wrap(int64_t{a} - b);
    case rAdd: return Wrap(int64_t{a} + b);
    default: return 0;
    }
}

// Whether running a node of the rule is a step: what a triad would do.
bool Counts(int rule) {
    // Parentheses, blocks and sequences only hand over to their children, so they do not count as
    // steps themselves.
    switch (rule) {
    case rAssign: case rOr: case rXor: case rAnd: case rLess: case rGreater: case rEqual: case rNotEqual:
    case rSub: case rAdd: case rNeg: case rNot: case rIf: case rIfElse: case rWhile:
        return true;
    default:
        return false;
    }
}

}  // namespace

TRunResult RunTree(const TSymbol& root, int32_t input, long maxSteps, TRunWatcher* watch) {
    const TStartValues start{{"InpVar", input}};
    return TTreeRunner(start, watch).Run(root, maxSteps, Counts, [](TTreeRunner& r, const TSymbol& node, int step) {
        switch (node.Rule()) {
        case rProgram:
        case rBlock:
            if (step == 0) {
                r.Enter(1);
            } else {
                r.EndStatement();
                r.Leave();
            }
            break;
        case rParenB:
        case rParenE:
            r.Pass(step, 1);
            break;
        case rNeg:
            if (step == 0) {
                r.Enter(1);
            } else {
                // Negating in 64 bits avoids signed overflow: -2147483648 becomes 2147483648,
                // which wraps back to -2147483648.
                r.Push(Wrap(-int64_t{r.Pop()}));
                r.Leave();
            }
            break;
        case rSequence:
            if (step == 0) {
                r.Enter(0);
            } else if (step == 1) {
                r.EndStatement();
                r.Enter(2);
            } else {
                r.EndStatement();
                r.Leave();
            }
            break;
        case rSemicolon:
            if (step == 0) {
                r.Enter(0);
            } else {
                r.EndStatement();
                r.Leave();
            }
            break;
        case rAssign: r.Assignment(node, step); break;
        // Child 2 is the condition and child 4 the statement run when it holds; -1 stands where
        // rIfElse names its else branch, child 6.
        case rIf: r.Choice(step, 2, 4, -1); break;
        case rIfElse: r.Choice(step, 2, 4, 6); break;
        case rWhile:
            // The condition, then the body and the condition again, until
            // it is 0.
            if (step == 0) {
                r.Enter(2);
            } else if (r.Pop() != 0) {
                r.EndStatement();
                // The body leaves no condition value to pop, so the node has to start over at step
                // 0, which evaluates child 2 again before the next test.
                r.Again();
                r.Enter(5);
            } else {
                r.EndStatement();
                r.Leave();
            }
            break;
        case rNot:
            if (step == 0) {
                r.Enter(2);
            } else {
                // Looks at the lowest bit only: 0 and 6 both give 1, and 1 gives 0.
                r.Push(~r.Pop() & 1);
                r.Leave();
            }
            break;
        case rOr:
        case rXor:
        case rAnd:
        case rLess:
        case rGreater:
        case rEqual:
        case rNotEqual:
        case rSub:
        case rAdd:
            r.Binary(step, [&node](int32_t a, int32_t b) { return Apply(node.Rule(), a, b); });
            break;
        default:
            // A statement with its semicolon, an identifier, a constant and
            // the chain rules: child 0.
            r.Pass(step, 0);
            break;
        }
    });
}
