// A symbolic run of one stage (a syntax tree, a triad list, the commands),
// for the prover: values are terms (prove/Terms.h) and the run stops at
// each event the prover pairs with the other stage's. A branch on a value
// the run does not know stops it until the prover decides the side; a
// join (a place where paths meet again: a loop's head, the statement after
// a choice) stops it so that the prover can compare the two stages there
// and go on from any state; the end stops it for good. A pause only hands
// over to the other runs (see TSymbolicVariables).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "prove/SmallMap.h"
#include "prove/Terms.h"

struct TProveEvent {
    enum TKind : uint8_t { Branch, Join, End, Stuck, Pause } Kind = End;
    TTerm Condition = 0;  // Branch: 1 or 0; Decide(true) takes the side of 1
    int64_t Place = 0;    // Join: where, in the stage's own numbering
    std::string Why;      // Stuck: what the run could not do

    static TProveEvent Of(TKind kind, TTerm condition = 0, int64_t place = 0) {
        TProveEvent e;
        e.Kind = kind;
        e.Condition = condition;
        e.Place = place;
        return e;
    }
    // Out of steps.
    static TProveEvent OutOfSteps() {
        TProveEvent e = Of(Stuck);
        e.Why = "steps";
        return e;
    }
};

// The steps every symbolic run may still take, shared by the runs of one
// proof: a stage that loops without meeting a join ends the proof instead
// of the prover.
struct TProveBudget {
    long Steps = 0;
    bool Take() { return Steps-- > 0; }
};

// The variables of a symbolic run by their index in the identifier table.
// A variable the run has not given a value holds its start value: at the
// program's start what the language starts it with (an input is the atom
// of its index, any other 0), after a join the atom of its index.
class TSymbolicVariables {
public:
    explicit TSymbolicVariables(const std::function<bool(int32_t)>* isInput) : IsInput(isInput) {}
    TTerm Get(int32_t index, TTermPool& pool) const {
        if (const TTerm* value = Values.Find(index)) return *value;
        return Start(index, pool);
    }
    TTerm Start(int32_t index, TTermPool& pool) const {
        return AtStart && !(*IsInput)(index) ? pool.Const(0) : pool.Atom(index);
    }
    void Set(int32_t index, TTerm value) {
        Values.Set(index, value);
        if (++SincePause == kPauseEvery) SincePause = 0, PauseDue = true;
    }
    // Whether the run should pause after its step, once it has given
    // kPauseEvery values since the last pause. Why: the stages compute the
    // same terms in the same order, and a term the pool made moments ago
    // is found in its small cache of recent terms (Terms.h); followed one
    // after the other through a long stretch without a join, each run
    // would look up every term in the pool's large table, a cache miss
    // each. Pausing every few assignments, the runs take turns and stay
    // close together; a pause changes nothing else, and runs that assign
    // differently only drift apart.
    bool TakePause() {
        const bool due = PauseDue;
        PauseDue = false;
        return due;
    }
    // Every variable holds the atom of its index from here on.
    void Forget() {
        Values.Clear();
        AtStart = false;
    }
    const std::vector<std::pair<int32_t, TTerm>>& Assigned() const { return Values.Entries(); }

private:
    static constexpr int kPauseEvery = 32;
    const std::function<bool(int32_t)>* IsInput;
    TSmallMap Values;
    bool AtStart = true;
    bool PauseDue = false;
    int SincePause = 0;
};

class TProveCursor {
public:
    explicit TProveCursor(const std::function<bool(int32_t)>* isInput) : Vars(isInput) {}
    virtual ~TProveCursor() = default;
    // Runs to the next event.
    virtual TProveEvent Advance(TTermPool& pool, TProveBudget& budget) = 0;
    // After a Branch: the side to take.
    void Decide(bool one) { Decided = one ? 1 : 0; }
    virtual std::unique_ptr<TProveCursor> Clone() const = 0;
    // Becomes a copy of other, a run of the same stage: what Clone makes,
    // in a run let go before, whose storage is reused.
    virtual void Assign(const TProveCursor& other) = 0;
    // After a Join: nothing is known any more (variables, registers,
    // temporaries); the run goes on from there.
    virtual void Forget() { Vars.Forget(); }

    TSymbolicVariables Vars;

protected:
    // The side a branch on condition c (a term of 1 or 0) takes: false
    // when c is not a constant and the prover has not decided yet (the run
    // then stops at a Branch on c), the decision used up otherwise.
    bool Side(const TTermPool& pool, TTerm c, bool& one) {
        if (pool.IsConst(c)) {
            one = pool.ConstValue(c) != 0;
            return true;
        }
        if (Decided < 0) return false;
        one = Decided == 1;
        Decided = -1;
        return true;
    }

private:
    int Decided = -1;
};
