// Language A for the prover: its operations on terms, as TrdCalc and the
// tree runner compute them on numbers, and the symbolic run of its tree.
#include <string_view>

#include "prove/SymbolicTree.h"
#include "Language.h"

// Gives the operations of language A as terms, once by triad kind and once by grammar rule.
// TreeCursor hands Act, Counts and Loop to a TSymbolicTree; Act decides what a node does at each
// step, and takes the term of a two-operand rule from Apply. SymbolicOperation and Apply have to
// build matching terms for matching operations, or a tree and its triads could seem to differ.
bool IsInputVariable(std::string_view name) { return name == "InpVar"; }

bool LanguageHasLoops() { return true; }

TTerm SymbolicOperation(TTermPool& p, TTriadKind kind, TTerm a, TTerm b) {
    const TTerm one = p.Const(1);
    switch (kind) {
    case tdOr: return p.And(p.Or(a, b), one);
    case tdXor: return p.And(p.Xor(a, b), one);
    case tdAnd: return p.And(p.And(a, b), one);
    // Not flips the whole word, so the mask keeps the result a truth value: 0 becomes -1, then 1;
    // 1 becomes -2, then 0.
    case tdNot: return p.And(p.Not(a), one);
    case tdLess: return p.Less(a, b);
    case tdGreater: return p.Less(b, a);
    case tdEqual: return p.Equal(a, b);
    case tdNotEqual: return p.NotEqual(a, b);
    case tdAdd: return p.Add(a, b);
    case tdSub: return p.Sub(a, b);
    // The operand of a negation is argument 2, as in GenUnary's call for tdNeg; a is not used.
    case tdNeg: return p.Neg(b);
    default: return p.Const(0);
    }
}

namespace {

// The value of a binary rule's operation, as the tree runner's.
TTerm Apply(TTermPool& p, int rule, TTerm a, TTerm b) {
    const TTerm one = p.Const(1);
    switch (rule) {
    case rOr: return p.And(p.Or(a, b), one);
    case rXor: return p.And(p.Xor(a, b), one);
    case rAnd: return p.And(p.And(a, b), one);
    case rLess: return p.Less(a, b);
    case rGreater: return p.Less(b, a);
    case rEqual: return p.Equal(a, b);
    case rNotEqual: return p.NotEqual(a, b);
    case rSub: return p.Sub(a, b);
    case rAdd: return p.Add(a, b);
    default: return p.Const(0);
    }
}

// Rules that only group or pass on, such as rParenE, rBlock and rSequence, give false.
bool Counts(int rule) {
    switch (rule) {
    case rAssign: case rOr: case rXor: case rAnd: case rLess: case rGreater: case rEqual: case rNotEqual:
    case rSub: case rAdd: case rNeg: case rNot: case rIf: case rIfElse: case rWhile:
        return true;
    default:
        return false;
    }
}

bool Loop(int rule) { return rule == rWhile; }

// Step 0 starts a node and later steps follow its children. Child numbers count every symbol of
// the rule from 0, terminals too: in "if(B)EelseE" the condition is 2 and the branches are 4 and
// 6.
void Act(TSymbolicTree& r, const TSymbol& node, int step) {
    TTermPool& p = r.Pool();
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
    case rParenE: r.Pass(step, 1); break;
    case rNeg:
        if (step == 0) {
            r.Enter(1);
        } else {
            r.Push(p.Neg(r.Pop()));
            r.Leave();
        }
        break;
    case rSequence:
        if (step == 0) {
            r.Enter(0);
        } else if (step == 1) {
            // The first statement is closed before the second, child 2 after the semicolon, is
            // entered.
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
    case rIf: r.Choice(step, 2, 4, -1); break;
    case rIfElse: r.Choice(step, 2, 4, 6); break;
    case rWhile:
        // The condition is child 2 of "while(B)doE" and the body child 5. When Test returns false,
        // neither way is taken in this step.
        if (step == 0) {
            r.Enter(2);
        } else if (bool one = false; r.Test(one)) {
            r.EndStatement();
            if (one) {
                r.Again();
                r.Enter(5);
            } else {
                r.Leave();
                r.TargetNext();
            }
        }
        break;
    case rNot:
        if (step == 0) {
            r.Enter(2);
        } else {
            r.Push(p.And(p.Not(r.Pop()), p.Const(1)));
            r.Leave();
        }
        break;
    case rOr: case rXor: case rAnd: case rLess: case rGreater: case rEqual: case rNotEqual: case rSub: case rAdd:
        r.Binary(step, [&](TTerm a, TTerm b) { return Apply(p, node.Rule(), a, b); });
        break;
    // Chain rules, identifiers and constants hand over to child 0.
    default: r.Pass(step, 0); break;
    }
}

}  // namespace

std::unique_ptr<TProveCursor> TreeCursor(const TSymbol& root, const std::function<bool(int32_t)>* isInput) {
    return std::make_unique<TSymbolicTree>(root, Act, Counts, Loop, isInput);
}
