#include "TreeRun.h"

#include <vector>

#include "names/FncTree.h"
#include "SyntRule.h"

namespace {

int32_t Wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }

// The value of a binary rule's operation on its operands.
int32_t Apply(int rule, int32_t a, int32_t b) {
    switch (rule) {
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
    switch (rule) {
    case rAssign: case rOr: case rXor: case rAnd: case rLess: case rGreater: case rEqual: case rNotEqual:
    case rSub: case rAdd: case rNeg: case rNot: case rIf: case rIfElse: case rWhile:
        return true;
    default:
        return false;
    }
}

// An operand: a value, or a variable whose value is taken only when the
// operation, assignment or test that uses it runs. An assignment inside
// the other operand may change it first: in "s + s := 1" s is read after
// the assignment, as the program does.
struct TOperand {
    int32_t Value;
    const TVarInfo* Var;
};

// A node being run: its step, and how many values stood on the stack when
// it was entered, so that statements leave none behind.
struct TFrame {
    const TSymbol* Node;
    int Step;
    size_t Depth;
};

}  // namespace

TRunResult RunTree(const TSymbol& root, int32_t input, long maxSteps) {
    const TStartValues start{{"InpVar", input}};
    TRunVariables slot(start);
    std::vector<TFrame> frames{{&root, 0, 0}};
    std::vector<TOperand> values;
    auto pop = [&] {
        const TOperand v = values.back();
        values.pop_back();
        return v.Var ? slot[v.Var] : v.Value;
    };
    TRunResult run;
    while (!frames.empty()) {
        if (run.Steps == maxSteps) break;
        TFrame& f = frames.back();
        const TSymbol& node = *f.Node;
        const int step = f.Step++;
        if (step == 0 && node.SymbKind() == skNonterminal && Counts(node.Rule())) ++run.Steps;
        const size_t depth = f.Depth;
        auto enter = [&](int child) { frames.push_back({node.Child(child), 0, values.size()}); };
        // A statement's value (an assignment has one) is dropped.
        auto endStatement = [&] { values.resize(depth); };
        if (node.SymbKind() == skTerminal) {
            const TLexem& lexem = *node.Lexem();
            if (lexem.Kind() == lkIdent) values.push_back({0, lexem.VarInfo()});
            else values.push_back({lexem.ConstValue(), nullptr});
            frames.pop_back();
            continue;
        }
        switch (node.Rule()) {
        case rProgram:
        case rBlock:
            if (step == 0) {
                enter(1);
            } else {
                endStatement();
                frames.pop_back();
            }
            break;
        case rParenB:
        case rParenE:
        case rNeg:
            // The one child that matters is child 1.
            if (step == 0) {
                enter(1);
            } else {
                if (node.Rule() == rNeg) values.push_back({Wrap(-int64_t{pop()}), nullptr});
                frames.pop_back();
            }
            break;
        case rSequence:
            if (step == 0) {
                enter(0);
            } else if (step == 1) {
                endStatement();
                enter(2);
            } else {
                endStatement();
                frames.pop_back();
            }
            break;
        case rSemicolon:
            if (step == 0) {
                enter(0);
            } else {
                endStatement();
                frames.pop_back();
            }
            break;
        case rAssign:
            // Its value stays for an assignment that takes it (x := y := E).
            if (step == 0) {
                enter(2);
            } else {
                const int32_t value = pop();
                slot[node.Child(0)->Lexem()->VarInfo()] = value;
                values.push_back({value, nullptr});
                frames.pop_back();
            }
            break;
        case rIf:
        case rIfElse:
            if (step == 0) {
                enter(2);
            } else if (step == 1) {
                if (pop() != 0) enter(4);
                else if (node.Rule() == rIfElse) enter(6);
            } else {
                endStatement();
                frames.pop_back();
            }
            break;
        case rWhile:
            // The condition, then the body and the condition again, until
            // it is 0.
            if (step == 0) {
                enter(2);
            } else if (pop() != 0) {
                endStatement();
                f.Step = 0;
                enter(5);
            } else {
                endStatement();
                frames.pop_back();
            }
            break;
        case rNot:
            if (step == 0) {
                enter(2);
            } else {
                values.push_back({~pop() & 1, nullptr});
                frames.pop_back();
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
            if (step == 0) {
                enter(0);
            } else if (step == 1) {
                enter(2);
            } else {
                const int32_t b = pop(), a = pop();
                values.push_back({Apply(node.Rule(), a, b), nullptr});
                frames.pop_back();
            }
            break;
        default:
            // A statement with its semicolon, an identifier, a constant and
            // the chain rules: child 0.
            if (step == 0) enter(0);
            else frames.pop_back();
            break;
        }
    }
    run.Finished = frames.empty();
    slot.Report(run);
    return run;
}
