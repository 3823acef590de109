#include "TreeRun.h"

#include <vector>

#include "SyntRule.h"

namespace {

struct TFrame {
    const TSymbol* Node;
    int Step;
};

// An operand: a value, or a variable whose value is taken only when the
// operation, assignment or test that uses it runs. An assignment inside
// the other operand may change it first: in "x or (x := 1)" x is read
// after the assignment, as the program does.
struct TOperand {
    int32_t Value;
    const TVarInfo* Var;
};

}  // namespace

TRunResult RunTree(const TSymbol& root, const TStartValues& start, long maxSteps) {
    TRunVariables slot(start);
    std::vector<TFrame> frames{{&root, 0}};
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
        if (step == 0 && node.SymbKind() == skNonterminal && node.Rule() != rProgram && node.Rule() != rParen &&
            node.Rule() != rOperand && node.Rule() != rChain1 && node.Rule() != rChain2)
            ++run.Steps;
        auto enter = [&](int child) { frames.push_back({node.Child(child), 0}); };
        if (node.SymbKind() == skTerminal) {
            const TLexem& lexem = *node.Lexem();
            if (lexem.Kind() == lkIdent) values.push_back({0, lexem.VarInfo()});
            else values.push_back({lexem.ConstValue(), nullptr});
            frames.pop_back();
            continue;
        }
        switch (node.Rule()) {
        case rIf:
        case rIfElse:
        case rIfElse2:
            // if E then E [else E]: the condition, then one branch.
            if (step == 0) {
                enter(1);
            } else if (step == 1) {
                if (pop() != 0) enter(3);
                else if (node.Rule() != rIf) enter(5);
            } else {
                frames.pop_back();
            }
            break;
        case rAssign:
        case rAssign2:
            // Its value stays for an assignment that takes it.
            if (step == 0) {
                enter(2);
            } else {
                const int32_t value = pop();
                slot[node.Child(0)->Lexem()->VarInfo()] = value;
                values.push_back({value, nullptr});
                frames.pop_back();
            }
            break;
        case rOr:
        case rXor:
        case rAnd:
            if (step == 0) {
                enter(0);
            } else if (step == 1) {
                enter(2);
            } else {
                const int32_t b = pop(), a = pop();
                values.push_back({node.Rule() == rOr ? (a | b) : node.Rule() == rXor ? (a ^ b) : (a & b), nullptr});
                frames.pop_back();
            }
            break;
        case rParen:
            if (step == 0) enter(1);
            else frames.pop_back();
            break;
        default:
            // The program (E;), an operand and the chain rules: child 0.
            if (step == 0) enter(0);
            else frames.pop_back();
            break;
        }
    }
    run.Finished = frames.empty();
    slot.Report(run);
    return run;
}
