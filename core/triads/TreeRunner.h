// The frame loop of a run of a syntax tree, which both languages' tree
// runners share: they give only what each of their rules does. An explicit
// stack of frames walks the tree, so a tree of any depth runs without
// recursion; a stack of operands carries the values up.
//
// A terminal pushes its operand: a constant's value, or a variable whose
// value is read only when the operation, assignment or test that uses it
// pops it. An assignment inside the other operand may change it first: in
// "s + s := 1" s is read after the assignment, as the program does.
#pragma once

#include <cstdint>
#include <vector>

#include "front/SyntSymb.h"
#include "triads/TriadRun.h"

class TTreeRunner {
public:
    explicit TTreeRunner(const TStartValues& start, TRunWatcher* watch = nullptr) : Slot(start), Watch(watch) {}

    // Runs the tree from its root, at most maxSteps steps. counts(rule) says
    // whether entering a node of the rule is a step (what a triad would do);
    // act(runner, node, n) does the node's n-th step (from 0), with the
    // calls below, and leaves the node when it is done.
    template <class TCounts, class TAct>
    TRunResult Run(const TSymbol& root, long maxSteps, TCounts counts, TAct act) {
        Frames.push_back({&root, 0, 0});
        TRunResult run;
        while (!Frames.empty()) {
            if (run.Steps == maxSteps) break;
            TFrame& f = Frames.back();
            const TSymbol& node = *f.Node;
            const int n = f.Step++;
            if (node.SymbKind() == skTerminal) {
                const TLexem& lexem = *node.Lexem();
                if (lexem.Kind() == lkIdent) Values.push_back({0, lexem.VarInfo()});
                else Values.push_back({lexem.ConstValue(), nullptr});
                Frames.pop_back();
                continue;
            }
            if (n == 0 && counts(node.Rule())) {
                ++run.Steps;
                if (Watch) Watch->Step(-1, &node);
            }
            act(*this, node, n);
        }
        run.Finished = Frames.empty();
        Slot.Report(run);
        return run;
    }

    // Runs child i of the node being run next; the node's next step comes
    // after it.
    void Enter(int child) {
        const TSymbol* next = Frames.back().Node->Child(child);
        Frames.push_back({next, 0, Values.size()});
    }
    // The node is done.
    void Leave() { Frames.pop_back(); }
    // The node's steps start again from its first (a loop).
    void Again() { Frames.back().Step = 0; }
    // Drops what a statement left on the operand stack (an assignment's
    // value) since the node was entered.
    void EndStatement() { Values.resize(Frames.back().Depth); }

    void Push(int32_t value) { Values.push_back({value, nullptr}); }
    // The topmost operand's value, read now.
    int32_t Pop() {
        const TOperand v = Values.back();
        Values.pop_back();
        return v.Var ? Slot[v.Var] : v.Value;
    }
    void Assign(const TSymbol& variable, int32_t value) {
        Slot[variable.Lexem()->VarInfo()] = value;
        if (Watch) Watch->Assigned(variable.Lexem()->VarInfo()->Name, value);
    }

    // The steps of the shapes of rule both languages have, for a node at
    // its step n.
    //
    // A node whose value is its child's.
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
            const int32_t b = Pop(), a = Pop();
            Push(apply(a, b));
            Leave();
        }
    }
    // child 0 := child 2; the value stays for an assignment that takes it
    // (x := y := E).
    void Assignment(const TSymbol& node, int n) {
        if (n == 0) {
            Enter(2);
        } else {
            const int32_t value = Pop();
            Assign(*node.Child(0), value);
            Push(value);
            Leave();
        }
    }
    // if: the condition (child condition), then the child then when it is
    // not 0, or else the child otherwise (none when -1); the branch's value
    // is dropped.
    void Choice(int n, int condition, int then, int otherwise) {
        if (n == 0) {
            Enter(condition);
        } else if (n == 1) {
            if (Pop() != 0) Enter(then);
            else if (otherwise >= 0) Enter(otherwise);
        } else {
            EndStatement();
            Leave();
        }
    }

private:
    struct TOperand {
        int32_t Value;
        const TVarInfo* Var;  // a variable read when popped, or none
    };
    // A node being run: its next step, and how many operands stood on the
    // stack when it was entered, so that statements leave none behind.
    struct TFrame {
        const TSymbol* Node;
        int Step;
        size_t Depth;
    };

    TRunVariables Slot;
    TRunWatcher* Watch;
    std::vector<TFrame> Frames;
    std::vector<TOperand> Values;
};
