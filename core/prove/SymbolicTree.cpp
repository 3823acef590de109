/*
 * Walks a syntax tree step by step on symbolic terms. Advance takes the top frame, handles a
 * terminal itself and hands any other node to Act, whose calls push and drop frames and pass
 * operands through Values. The frame's Step and the Inside flag let a later Advance resume where
 * an event stopped it.
 */
#include "prove/SymbolicTree.h"

#include "front/Lexem.h"
#include "Language.h"

uint32_t TSymbolicTree::Own() {
    TFrames& frames = Frames();
    uint32_t& top = Stack.Top;
    if (frames[top].Holders == 1) return top;
    // A copy, not a reference: Make may grow the array and move the frames.
    const TFrames::TFrame old = frames[top];
    frames.Hold(old.Parent);
    const uint32_t made = frames.Make(old.Node, old.Depth, old.Parent);
    frames[made].Step = old.Step;
    frames.Release(top);
    return top = made;
}

void TSymbolicTree::Leave() {
    uint32_t& top = Stack.Top;
    const uint32_t below = Frames()[top].Parent;
    // Held before the release, which would free the frame below if this one was its only holder.
    Frames().Hold(below);
    Frames().Release(top);
    top = below;
}

TProveEvent TSymbolicTree::Advance(TTermPool& pool, TProveBudget& budget) {
    Terms = &pool;
    while (Stack.Top != TFrames::kNone) {
        const TSymbol& node = *Frames()[Stack.Top].Node;
        const int n = Frames()[Stack.Top].Step;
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
            // Step is still 0, so the next Advance meets this node again; Inside then lets it pass
            // without a second join.
            return TProveEvent::Of(TProveEvent::Join, 0, reinterpret_cast<int64_t>(&node));
        }
        if (step) {
            AtTarget = false;
            if (!budget.Take()) return TProveEvent::OutOfSteps();
        }
        Inside = true;
        const uint32_t at = Own();
        // Set before Act, so that Again can put it back to 0.
        Frames()[at].Step = n + 1;
        Undecided = false;
        Act(*this, node, n);
        if (Undecided) {
            // The step waits for the prover: nothing was entered or left.
            Frames()[at].Step = n;
            return TProveEvent::Of(TProveEvent::Branch, Asked);
        }
        Inside = false;
        if (Vars.TakePause()) return TProveEvent::Of(TProveEvent::Pause);
    }
    return TProveEvent::Of(TProveEvent::End);
}

void TSymbolicTree::Enter(int child) {
    Stack.Top = Frames().Make(Frames()[Stack.Top].Node->Child(child), Values.size(), Stack.Top);
}

TTerm TSymbolicTree::Pop() {
    const TOperand v = Values.back();
    Values.pop_back();
    // In x + (x := 5) the left x is read here after the assignment, giving 5 + 5.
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
    // Read in place, since an undecided step is repeated and needs the operand again.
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
        // Drops what the chosen side left, so both sides end with equally many operands.
        EndStatement();
        Leave();
        AtTarget = true;
    }
}
