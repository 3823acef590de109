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
// while another copy still holds it. The frames of a run and of all its
// copies live in one array, counted by their holders and reused when let
// go: a step into a node is an entry taken from a free list, not an
// allocation. The counts are plain, so a run and its copies are followed
// on one thread.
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
          Stack(std::make_shared<TFrames>(), &root) {}

    TProveEvent Advance(TTermPool& pool, TProveBudget& budget) override;
    std::unique_ptr<TProveCursor> Clone() const override { return std::make_unique<TSymbolicTree>(*this); }
    void Assign(const TProveCursor& other) override { *this = static_cast<const TSymbolicTree&>(other); }

    // The steps of a rule, for act.
    TTermPool& Pool() { return *Terms; }
    void Enter(int child);
    void Leave();
    void Again() { Frames()[Own()].Step = 0; }
    void EndStatement() { Values.resize(Frames()[Stack.Top].Depth); }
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
    // The frames of a run and its copies, each held by the runs whose top
    // it is and by the frames above it.
    class TFrames {
    public:
        static constexpr uint32_t kNone = UINT32_MAX;
        struct TFrame {
            const TSymbol* Node;
            int Step;
            uint32_t Depth;   // the operands below the node's own
            uint32_t Parent;  // the frame below, or kNone
            uint32_t Holders;
        };
        // A frame of its one holder above parent, taking over the
        // caller's hold on parent.
        uint32_t Make(const TSymbol* node, size_t depth, uint32_t parent) {
            const TFrame frame{node, 0, static_cast<uint32_t>(depth), parent, 1};
            if (Free == kNone) {
                Items.push_back(frame);
                return static_cast<uint32_t>(Items.size() - 1);
            }
            const uint32_t made = Free;
            Free = Items[made].Parent;
            Items[made] = frame;
            return made;
        }
        void Hold(uint32_t f) {
            if (f != kNone) ++Items[f].Holders;
        }
        // Lets go of f, and of the frames below it it alone held.
        void Release(uint32_t f) {
            while (f != kNone && --Items[f].Holders == 0) {
                const uint32_t below = Items[f].Parent;
                Items[f].Parent = Free;
                Free = f;
                f = below;
            }
        }
        TFrame& operator[](uint32_t f) { return Items[f]; }

    private:
        std::vector<TFrame> Items;
        uint32_t Free = kNone;  // the frames let go, linked by Parent
    };
    // The top frame, copied first when another copy of the run holds it.
    uint32_t Own();

    TAct Act;
    TRuleTest Counts, Loop;
    TTermPool* Terms = nullptr;  // the pool of the Advance being run
    // The run's hold on its top frame, which a copy of the run takes too.
    struct TStack {
        TStack(std::shared_ptr<TFrames> frames, const TSymbol* root)
            : Frames(std::move(frames)), Top(Frames->Make(root, 0, TFrames::kNone)) {}
        TStack(const TStack& other) : Frames(other.Frames), Top(other.Top) { Frames->Hold(Top); }
        TStack& operator=(const TStack& other) {
            other.Frames->Hold(other.Top);
            Frames->Release(Top);
            if (Frames != other.Frames) Frames = other.Frames;
            Top = other.Top;
            return *this;
        }
        ~TStack() { Frames->Release(Top); }
        std::shared_ptr<TFrames> Frames;
        uint32_t Top;  // kNone when the run has ended
    } Stack;
    TFrames& Frames() { return *Stack.Frames; }
    std::vector<TOperand> Values;
    bool Inside = false;       // the node at the top was begun: its join is behind
    bool AtTarget = false;     // a jump target came and no step since
    bool Undecided = false;    // the step waits for the prover
    TTerm Asked = 0;
};
