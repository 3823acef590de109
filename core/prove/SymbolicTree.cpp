#include "prove/SymbolicTree.h"

#include "front/Lexem.h"
#include "Language.h"

TSymbolicTree::~TSymbolicTree() {
    // Frames one at a time: a list as long as the program, let go at once,
    // would be freed by a call per frame.
    while (Top && Top.use_count() == 1) Top = std::move(Top->Parent);
}

TProveEvent TSymbolicTree::Advance(TTermPool& pool, TProveBudget& budget) {
    Terms = &pool;
    while (Top) {
        const TSymbol& node = *Top->Node;
        const int n = Top->Step;
        if (node.SymbKind() == skTerminal) {
            const TLexem& lexem = *node.Lexem();
            if (lexem.Kind() == lkIdent) Values.push_back({0, lexem.VarInfo()->Index});
            else Values.push_back({pool.Const(lexem.ConstValue()), -1});
            Leave();
            continue;
        }
        const bool step = n == 0 && Counts(node.Rule());
        if (step && !Inside && (Loop(node.Rule()) || AtTarget)) {
            Inside = true;
            AtTarget = false;
            return TProveEvent::Of(TProveEvent::Join, 0, reinterpret_cast<int64_t>(&node));
        }
        if (step) {
            AtTarget = false;
            if (!budget.Take()) return TProveEvent::OutOfSteps();
        }
        Inside = true;
        TFrame& frame = Own();
        frame.Step = n + 1;
        TFrame* const at = Top.get();
        Undecided = false;
        Act(*this, node, n);
        if (Undecided) {
            // The step waits for the prover: nothing was entered or left.
            at->Step = n;
            return TProveEvent::Of(TProveEvent::Branch, Asked);
        }
        Inside = false;
    }
    return TProveEvent::Of(TProveEvent::End);
}

void TSymbolicTree::Enter(int child) {
    Top = std::make_shared<TFrame>(TFrame{Top->Node->Child(child), 0, Values.size(), Top});
}

TTerm TSymbolicTree::Pop() {
    const TOperand v = Values.back();
    Values.pop_back();
    return v.Var >= 0 ? Vars.Get(v.Var, *Terms) : v.Value;
}

void TSymbolicTree::Assignment(const TSymbol& node, int n) {
    if (n == 0) {
        Enter(2);
        return;
    }
    const TTerm value = Pop();
    Vars.Set(node.Child(0)->Lexem()->VarInfo()->Index, value);
    Push(value);
    Leave();
}

bool TSymbolicTree::Test(bool& one) {
    const TOperand& top = Values.back();
    const TTerm c = Terms->Truth(top.Var >= 0 ? Vars.Get(top.Var, *Terms) : top.Value);
    if (!Side(*Terms, c, one)) {
        Undecided = true;
        Asked = c;
        return false;
    }
    Values.pop_back();
    return true;
}

void TSymbolicTree::Choice(int n, int condition, int then, int otherwise) {
    if (n == 0) {
        Enter(condition);
    } else if (n == 1) {
        bool one = false;
        if (!Test(one)) return;
        if (one) {
            Enter(then);
        } else if (otherwise >= 0) {
            Enter(otherwise);
            AtTarget = true;
        }
    } else {
        EndStatement();
        Leave();
        AtTarget = true;
    }
}
