// The symbolic run of a syntax tree, which both languages share: the frame
// loop of the tree runner (triads/TreeRunner.h) on terms, giving only what
// each rule does. Its joins are the places a triad list has its jump
// targets: a loop's head (each time the loop's node begins), and the first
// node that is a step after a loop or a choice ends or an else branch
// begins. An explicit stack of frames
// walks the tree, so a tree of any depth runs without recursion. The
// stack is persistent, a list from the top frame down that copies share
// (a copy is made at every branch, and a long program's list of
// statements is a frame deep each): a frame is copied only when it changes
// while another copy still holds it.
//
// A terminal pushes its operand: a constant, or a variable read only when
// it is popped, as the tree runner reads it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "front/SyntSymb.h"
#include "prove/ProveCursor.h"

class TSymbolicTree final : public TProveCursor {
public:
    // act(run, node, n) does the node's n-th step (from 0) with the calls
    // below; counts(rule) says whether entering a node of the rule is a
    // step; loop(rule) whether a node of the rule is a loop.
    using TAct = void (*)(TSymbolicTree& run, const TSymbol& node, int n);
    using TRuleTest = bool (*)(int rule);

    TSymbolicTree(const TSymbol& root, TAct act, TRuleTest counts, TRuleTest loop,
                  const std::function<bool(int32_t)>* isInput)
        : TProveCursor(isInput), Act(act), Counts(counts), Loop(loop),
          Top(std::make_shared<TFrame>(TFrame{&root, 0, 0, nullptr})) {}
    TSymbolicTree(const TSymbolicTree&) = default;
    ~TSymbolicTree() override;

    TProveEvent Advance(TTermPool& pool, TProveBudget& budget) override;
    std::unique_ptr<TProveCursor> Clone() const override { return std::make_unique<TSymbolicTree>(*this); }

    // The steps of a rule, for act.
    TTermPool& Pool() { return *Terms; }
    void Enter(int child);
    void Leave() { Top = Top->Parent; }
    void Again() { Own().Step = 0; }
    void EndStatement() { Values.resize(Top->Depth); }
    void Push(TTerm value) { Values.push_back({value, -1}); }
    TTerm Pop();
    void Pass(int n, int child) {
        if (n == 0) Enter(child);
        else Leave();
    }
    // An operation on children 0 and 2.
    template <class TApply>
    void Binary(int n, TApply apply) {
        if (n == 0) {
            Enter(0);
        } else if (n == 1) {
            Enter(2);
        } else {
            const TTerm b = Pop(), a = Pop();
            Push(apply(a, b));
            Leave();
        }
    }
    // child 0 := child 2; the value stays.
    void Assignment(const TSymbol& node, int n);
    // Which side the topmost operand, tested for not 0, takes: false with
    // nothing changed when the prover must decide first. Pops it otherwise.
    bool Test(bool& one);
    // if: the condition, then the child then when it is not 0, or else the
    // child otherwise (none when -1).
    void Choice(int n, int condition, int then, int otherwise);
    // The next node that is a step is a join: a jump target comes next.
    void TargetNext() { AtTarget = true; }

private:
    struct TOperand {
        TTerm Value;
        int32_t Var;  // a variable read when popped, or -1
    };
    struct TFrame {
        const TSymbol* Node;
        int Step;
        size_t Depth;
        std::shared_ptr<TFrame> Parent;
    };
    // The top frame, copied first when another copy of the run holds it.
    TFrame& Own() {
        if (Top.use_count() > 1) Top = std::make_shared<TFrame>(*Top);
        return *Top;
    }

    TAct Act;
    TRuleTest Counts, Loop;
    TTermPool* Terms = nullptr;  // the pool of the Advance being run
    std::shared_ptr<TFrame> Top;  // none when the run has ended
    std::vector<TOperand> Values;
    bool Inside = false;       // the node at the top was begun: its join is behind
    bool AtTarget = false;     // a jump target came and no step since
    bool Undecided = false;    // the step waits for the prover
    TTerm Asked = 0;
};
