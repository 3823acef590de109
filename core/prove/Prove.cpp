#include "prove/Prove.h"

#include "prove/BitDecide.h"

#include <algorithm>
#include <climits>
#include <set>
#include <unordered_map>
#include <utility>

#include "common/SeededHash.h"
#include "names/FncTree.h"
#include "SysUtils.h"
#include "Language.h"

// --- The symbolic run of a triad list -----------------------------------

namespace {

// The joins of a triad list are its jump targets: the triads an if or a
// jump leads to, whether the paths meet there or (a loop's exit, an else
// branch) one comes alone. A jump that is a target only passes the paths
// on to its own target: the join is there.
std::vector<uint8_t> Joins(const TTriadList& list) {
    const int count = list.Count();
    std::vector<uint8_t> joins(static_cast<size_t>(count) + 1, 0);
    for (int i = 0; i < count; ++i) {
        const TTriad& t = list.Triad(i);
        const int64_t target = t.ArgValue(2);
        if ((t.Kind == tdIf || t.Kind == tdJump) && target >= 0 && target < count &&
            list.Triad(static_cast<int>(target)).Kind != tdJump)
            joins[static_cast<size_t>(target)] = 1;
    }
    return joins;
}

class TTriadCursor final : public TProveCursor {
public:
    TTriadCursor(const TTriadList& list, const std::function<bool(int32_t)>* isInput)
        : TProveCursor(isInput), List(&list), IsJoin(std::make_shared<std::vector<uint8_t>>(Joins(list))) {}

    TProveEvent Advance(TTermPool& pool, TProveBudget& budget) override {
        for (;;) {
            if (Pc >= List->Count()) return TProveEvent::Of(TProveEvent::End);
            if (!Inside && (*IsJoin)[static_cast<size_t>(Pc)]) {
                Inside = true;
                return TProveEvent::Of(TProveEvent::Join, 0, Pc);
            }
            Inside = true;
            if (!budget.Take()) return TProveEvent::OutOfSteps();
            const TTriad& t = List->Triad(Pc);
            int next = Pc + 1;
            switch (t.Kind) {
            case tdIf: {
                const TTerm c = pool.Truth(Value(t.Arg(1), pool));
                bool one;
                if (!Side(pool, c, one)) return TProveEvent::Of(TProveEvent::Branch, c);
                if (!one) next = t.ArgValue(2);
                break;
            }
            case tdJump: next = t.ArgValue(2); break;
            case tdAssign: {
                const TTerm v = Value(t.Arg(2), pool);
                Vars.Set(t.Arg(1).VarIndex, v);
                Results.Set(Pc, v);
                break;
            }
            case tdConst: Results.Set(Pc, pool.Const(t.ArgValue(1))); break;
            case tdSame: Results.Set(Pc, Value(t.Arg(1), pool)); break;
            case tdNop: break;
            default:
                Results.Set(Pc, SymbolicOperation(pool, t.Kind, Value(t.Arg(1), pool), Value(t.Arg(2), pool)));
                break;
            }
            Pc = next;
            Inside = false;
            if (Vars.TakePause()) return TProveEvent::Of(TProveEvent::Pause);
        }
    }
    std::unique_ptr<TProveCursor> Clone() const override { return std::make_unique<TTriadCursor>(*this); }
    void Assign(const TProveCursor& other) override { *this = static_cast<const TTriadCursor&>(other); }
    void Forget() override {
        TProveCursor::Forget();
        Results.Clear();
        Forgotten = true;
    }

private:
    TTerm Value(const TTriadArg& a, TTermPool& pool) const {
        switch (a.Kind) {
        case akNumber: return pool.Const(a.Value);
        case akIdent: return Vars.Get(a.VarIndex, pool);
        case akTriad: {
            if (const TTerm* result = Results.Find(a.Value)) return *result;
            // A result the run has not made: 0 from the start, as the
            // runner has it; after a join, unknown (an atom of its own that
            // no other value equals).
            return Forgotten ? pool.Atom(INT32_MIN + a.Value) : pool.Const(0);
        }
        }
        return pool.Const(0);
    }

    const TTriadList* List;
    std::shared_ptr<const std::vector<uint8_t>> IsJoin;
    int Pc = 0;
    bool Inside = false;  // the triad at Pc was begun: its join is behind
    bool Forgotten = false;
    TSmallMap Results;
};

}  // namespace

std::unique_ptr<TProveCursor> TriadListCursor(const TTriadList& list, const std::function<bool(int32_t)>* isInput) {
    return std::make_unique<TTriadCursor>(list, isInput);
}

// --- The two runs side by side -------------------------------------------

namespace {

std::string AtomName(int32_t atom) {
    if (atom >= 0) return IdentOfIndex(atom)->Name;
    return "?" + std::to_string(atom);
}

// The variables whose terms differ in the two runs, by index.
std::vector<int32_t> DifferentVariables(const TProveCursor& tree, const TProveCursor& stage, TTermPool& pool) {
    std::vector<int32_t> differ;
    for (const auto& [index, value] : tree.Vars.Assigned())
        if (value != stage.Vars.Get(index, pool)) differ.push_back(index);
    for (const auto& [index, value] : stage.Vars.Assigned())
        if (value != tree.Vars.Get(index, pool)) differ.push_back(index);
    std::sort(differ.begin(), differ.end());
    differ.erase(std::unique(differ.begin(), differ.end()), differ.end());
    return differ;
}

// The runs of one path (the reference's first, then each stage's), with
// the conditions its branches were taken on: each term and whether it
// was 1.
struct TJob {
    std::vector<std::unique_ptr<TProveCursor>> Runs;
    std::vector<std::pair<TTerm, bool>> Path;
    bool Generalized = false;  // a join passed: atoms are no longer the inputs
};

// The question about a path the bitwise decision answers: its conditions
// as terms that are 0 and terms that are not, with more terms of either
// kind. Conditions beyond what the decision takes are left out, which
// keeps an impossible answer true and makes a possible one a guess that
// the runs check.
TBitAnswer DecidePath(const TTermPool& pool, const TJob& job, std::vector<TTerm> zero, std::vector<TTerm> nonzero,
                      std::map<int32_t, int32_t>& values) {
    if (job.Generalized) return TBitAnswer::Unknown;
    for (auto it = job.Path.rbegin(); it != job.Path.rend(); ++it) {
        TTerm t;
        if (!TestedTerm(pool, it->first, t)) return TBitAnswer::Unknown;
        if (!it->second) zero.push_back(t);
        else if (nonzero.size() < kBitGoals) nonzero.push_back(t);
    }
    return DecideBits(pool, zero, nonzero, values);
}

// The joins met so far, each a tuple of places (one a run), kept once in
// one array and found by the compiler's seeded hash of its places.
class TJoinsMet {
public:
    explicit TJoinsMet(size_t runs) : Runs(runs) {}
    // False when the places were met before.
    bool Add(const std::vector<TProveEvent>& at) {
        const size_t made = Places.size();
        for (const TProveEvent& e : at) Places.push_back(e.Place);
        const int64_t* places = &Places[made];
        const uint64_t hash = Hash(places);
        if (Index.Find(hash, [&](uint32_t k) { return std::equal(places, places + Runs, &Places[k * Runs]); }) >= 0) {
            Places.resize(made);
            return false;
        }
        Index.Add(hash, static_cast<uint32_t>(made / Runs), [this](uint32_t k) { return Hash(&Places[k * Runs]); });
        return true;
    }

private:
    uint64_t Hash(const int64_t* places) const { return seeded::Hash(places, Runs * sizeof *places); }

    size_t Runs;
    std::vector<int64_t> Places;
    TTaggedOpenIndex Index;
};

class TMatcher {
public:
    TMatcher(TTermPool& pool, long steps, bool joins, size_t runs, TProofParting& parting,
             std::map<int32_t, int32_t>* witness)
        : Pool(pool), Budget{steps}, Steps(steps), AtJoins(joins), Parting(parting), Witness(witness),
          Events(runs), Joins(runs) {}

    bool Run(std::vector<std::unique_ptr<TProveCursor>> runs) {
        Jobs.push_back({std::move(runs), {}, false});
        while (!Jobs.empty()) {
            TJob job = std::move(Jobs.back());
            Jobs.pop_back();
            if (!Follow(job)) return false;
            // A path followed to its end (not put back to wait) leaves its
            // runs for the next branch to copy into.
            if (!job.Runs.empty()) Spare.push_back(std::move(job));
        }
        return true;
    }

private:
    // Follows a path to its end or to a join met before; false where a
    // stage parts from the reference on it.
    bool Follow(TJob& job) {
        std::vector<TProveEvent>& at = Events;
        const size_t runs = job.Runs.size();
        for (;;) {
            for (size_t r = 0; r < runs; ++r) at[r].Kind = TProveEvent::Pause;
            Settle(job);
            // A join only some runs have (a choice whose condition is a
            // constant leaves none in the commands) is no place to compare.
            for (;;) {
                bool joins = false, others = false, stuck = false;
                for (const TProveEvent& e : at) {
                    joins = joins || e.Kind == TProveEvent::Join;
                    stuck = stuck || e.Kind == TProveEvent::Stuck;
                    others = others || (e.Kind != TProveEvent::Join && e.Kind != TProveEvent::Stuck);
                }
                if (!joins || !others || stuck) break;
                for (size_t r = 0; r < runs; ++r)
                    if (at[r].Kind == TProveEvent::Join) at[r].Kind = TProveEvent::Pause;
                Settle(job);
            }
            for (const TProveEvent& e : at) {
                if (e.Kind != TProveEvent::Stuck) continue;
                Parting = {};
                for (const TProveEvent& s : at) {
                    if (s.Why != "steps") continue;
                    Parting.Why = TText::ProveWhySteps;
                    Parting.Steps = static_cast<int>(std::min<long>(Steps, INT_MAX));
                }
                return false;
            }
            const TProveEvent& a = at[0];
            for (size_t r = 1; r < runs; ++r) {
                if (at[r].Kind == a.Kind) continue;
                Parting = {};
                if (!Impossible(job, {}, {})) return false;
                // No input takes this path: nothing to compare on it.
                return true;
            }
            if (a.Kind == TProveEvent::End || a.Kind == TProveEvent::Join) {
                for (size_t r = 1; r < runs; ++r) {
                    const TValues values = CompareValues(job, *job.Runs[r]);
                    if (values == TValues::Differ) return false;
                    // No input takes this path with these values: nothing
                    // to compare further on it.
                    if (values == TValues::DeadPath) return true;
                }
                if (a.Kind == TProveEvent::End) return true;
                if (!AtJoins) continue;
                if (!Joins.Add(at)) return true;
                for (const auto& run : job.Runs) run->Forget();
                // The conditions so far were on the values before the join.
                job.Path.clear();
                job.Generalized = true;
                // The path last put aside (most often the other side of
                // the choice this join ends) goes first: it meets the
                // join again and ends there, and what waits stays a few
                // paths, not one a choice of the program.
                if (!Jobs.empty()) {
                    Jobs.insert(Jobs.end() - 1, std::move(job));
                    return true;
                }
                continue;
            }
            if (!Branch(job)) return false;
        }
    }

    // Whether a stage holds the reference's term in every variable, or
    // differs on some input that takes the path, or differs only where no
    // input takes it.
    enum class TValues : uint8_t { Same, Differ, DeadPath };
    TValues CompareValues(const TJob& job, const TProveCursor& stage) {
        const TProveCursor& tree = *job.Runs[0];
        const std::vector<int32_t> differ = DifferentVariables(tree, stage, Pool);
        if (differ.empty()) return TValues::Same;
        const int32_t first = differ.front();
        Parting = {};
        Parting.Why = TText::ProveWhyValue;
        Parting.Name = IdentOfIndex(first)->Name;
        Parting.Detail = Pool.Text(stage.Vars.Get(first, Pool), AtomName) + " <> " +
                         Pool.Text(tree.Vars.Get(first, Pool), AtomName);
        // Some variable differs: the xors of the two values, or-ed, are
        // not 0.
        TTerm any = Pool.Const(0);
        for (const int32_t v : differ) any = Pool.Or(any, Pool.Xor(stage.Vars.Get(v, Pool), tree.Vars.Get(v, Pool)));
        return Impossible(job, {}, {any}) ? TValues::DeadPath : TValues::Differ;
    }

    // Advances every run that paused (or is to start) to its next event
    // other than a pause, the runs taking turns from pause to pause.
    void Settle(TJob& job) {
        std::vector<TProveEvent>& at = Events;
        for (bool again = true; again;) {
            again = false;
            for (size_t r = 0; r < job.Runs.size(); ++r) {
                if (at[r].Kind != TProveEvent::Pause) continue;
                at[r] = Next(*job.Runs[r]);
                again = again || at[r].Kind == TProveEvent::Pause;
            }
        }
    }

    TProveEvent Next(TProveCursor& run) {
        TProveEvent e = run.Advance(Pool, Budget);
        while (!AtJoins && e.Kind == TProveEvent::Join) e = run.Advance(Pool, Budget);
        return e;
    }

    // Every run branches: each stage on the reference's condition (or its
    // negation) goes on with it down both sides, as it does on a
    // condition no input on this path tells apart; false otherwise.
    bool Branch(TJob& job) {
        const std::vector<TProveEvent>& at = Events;
        const TTerm tree = at[0].Condition;
        const size_t runs = job.Runs.size();
        std::vector<TTerm> apart;  // the stages' conditions the path must also keep
        std::vector<uint8_t> swapped(runs, 0);  // the stage branches on the negation
        for (size_t r = 1; r < runs; ++r) {
            const TTerm stage = at[r].Condition;
            if (stage == tree || std::find(apart.begin(), apart.end(), stage) != apart.end()) continue;
            if (tree == Pool.Xor(stage, Pool.Const(1))) {
                swapped[r] = 1;
                continue;
            }
            Parting = {};
            Parting.Why = TText::ProveWhyBranch;
            Parting.Detail = Pool.Text(stage, AtomName) + " <> " + Pool.Text(tree, AtomName);
            TTerm t, s;
            if (!TestedTerm(Pool, tree, t) || !TestedTerm(Pool, stage, s)) return false;
            if (!Impossible(job, {t}, {s}) || !Impossible(job, {s}, {t})) return false;
            apart.push_back(stage);
        }
        TJob other = Copy(job);
        for (size_t r = 0; r < runs; ++r) {
            const bool swap = swapped[r] != 0;
            job.Runs[r]->Decide(!swap);
            other.Runs[r]->Decide(swap);
        }
        job.Path.push_back({tree, true});
        other.Path.push_back({tree, false});
        for (const TTerm stage : apart) {
            job.Path.push_back({stage, true});
            other.Path.push_back({stage, false});
        }
        Jobs.push_back(std::move(other));
        return true;
    }

    // A copy of job for the other side of a branch: in the runs of a path
    // that ended, when there is one (a run and its maps are then copied
    // into storage of the same sizes, not allocated again at every
    // branch of a long program).
    TJob Copy(const TJob& job) {
        if (Spare.empty()) {
            TJob other{{}, job.Path, job.Generalized};
            other.Runs.reserve(job.Runs.size());
            for (const auto& run : job.Runs) other.Runs.push_back(run->Clone());
            return other;
        }
        TJob other = std::move(Spare.back());
        Spare.pop_back();
        for (size_t r = 0; r < job.Runs.size(); ++r) other.Runs[r]->Assign(*job.Runs[r]);
        other.Path = job.Path;
        other.Generalized = job.Generalized;
        return other;
    }

    // Whether no input takes the job's path with the terms of zero 0 and
    // those of nonzero not 0. When an input may, it is the witness, for
    // the runs to try first.
    bool Impossible(const TJob& job, const std::vector<TTerm>& zero, const std::vector<TTerm>& nonzero) {
        std::map<int32_t, int32_t> values;
        const TBitAnswer answer = DecidePath(Pool, job, zero, nonzero, values);
        if (answer == TBitAnswer::Possible && Witness) *Witness = values;
        return answer == TBitAnswer::Impossible;
    }

    TTermPool& Pool;
    TProveBudget Budget;
    long Steps;
    bool AtJoins;
    TProofParting& Parting;
    std::map<int32_t, int32_t>* Witness;
    std::vector<TJob> Jobs;
    std::vector<TJob> Spare;  // paths ended, their runs kept for Copy
    std::vector<TProveEvent> Events;  // what each run of the job followed met last
    TJoinsMet Joins;
};

long StepsFor(size_t size) { return static_cast<long>(std::min<size_t>(size, LONG_MAX / 64) * 16 + 100000); }

}  // namespace

namespace {

bool MatchRuns(std::vector<std::unique_ptr<TProveCursor>> runs, size_t size, TTermPool& pool,
               TProofParting& parting, std::map<int32_t, int32_t>* witness = nullptr) {
    const size_t count = runs.size();
    return TMatcher(pool, StepsFor(size), LanguageHasLoops(), count, parting, witness).Run(std::move(runs));
}

}  // namespace

bool RunsMatch(const TProveCursor& reference, const TProveCursor& stage, size_t size, TTermPool& pool,
               TProofParting& parting, std::map<int32_t, int32_t>* witness) {
    std::vector<std::unique_ptr<TProveCursor>> runs;
    runs.push_back(reference.Clone());
    runs.push_back(stage.Clone());
    return MatchRuns(std::move(runs), size, pool, parting, witness);
}

// --- Inputs to try --------------------------------------------------------

namespace {

// A fixed series, so that a proof says the same every time.
uint32_t NextRandom(uint64_t& state) {
    state += 0x9E3779B97F4A7C15ull;
    uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>(z ^ (z >> 31));
}

constexpr size_t kMostInputs = 400;

// The values worth trying: the limits of 32 bits, small numbers, each
// constant of the source with its neighbours and their negations, and
// random ones.
std::vector<int32_t> Values(const TCompilation& c, uint64_t& random) {
    std::vector<int32_t> values{0, 1, -1, 2, -2, INT32_MIN, INT32_MAX, INT32_MIN + 1, INT32_MAX - 1};
    std::set<int32_t> seen(values.begin(), values.end());
    auto add = [&](uint32_t v) {
        if (seen.insert(static_cast<int32_t>(v)).second) values.push_back(static_cast<int32_t>(v));
    };
    size_t constants = 0;
    for (int i = 0; i < c.SourceLexemes && constants < 64; ++i) {
        const TLexem& lexem = c.Lexemes.GetLexem(i);
        if (lexem.Kind() != lkNumber) continue;
        ++constants;
        const auto k = static_cast<uint32_t>(lexem.ConstValue());
        for (const uint32_t v : {k, k + 1, k - 1, 0u - k, 1u - k, 0u - k - 1}) add(v);
    }
    for (int i = 0; i < 32; ++i) add(NextRandom(random));
    return values;
}

std::vector<TStartValues> Inputs(const TCompilation& c) {
    std::vector<std::string> inputs;
    for (const std::string& name : ProgramVariables(c))
        if (IsInputVariable(name)) inputs.push_back(name);
    uint64_t random = 0x5EED;
    const std::vector<int32_t> values = Values(c, random);
    std::vector<TStartValues> tries;
    if (inputs.empty()) return {TStartValues{}};
    for (const int32_t v : values) {
        TStartValues start;
        for (const std::string& name : inputs) start[name] = v;
        tries.push_back(std::move(start));
    }
    if (inputs.size() > 1) {
        for (size_t i = 0; i < inputs.size() && i < 64; ++i) {
            TStartValues start;
            for (const std::string& name : inputs) start[name] = 0;
            start[inputs[i]] = -1;
            tries.push_back(std::move(start));
        }
        while (tries.size() < kMostInputs) {
            TStartValues start;
            for (const std::string& name : inputs) start[name] = values[NextRandom(random) % values.size()];
            tries.push_back(std::move(start));
        }
    }
    if (tries.size() > kMostInputs) tries.resize(kMostInputs);
    return tries;
}

int32_t StartOf(const TStartValues& start, const std::string& name) {
    const auto it = start.find(name);
    return it == start.end() ? 0 : it->second;
}

// Whether the stage's run differs from the tree's: one stops and the other
// does not, or a variable ends with another value (a variable one of them
// never met keeps its start value there).
bool RunsDiffer(const TStageRun& stage, const TRunResult& tree, const TStartValues& start) {
    if (!stage.Error.empty()) return false;
    if (stage.Run.Finished != tree.Finished) return true;
    if (!tree.Finished) return false;
    std::unordered_map<std::string, int32_t> treeVars(tree.Vars.begin(), tree.Vars.end());
    for (const auto& [name, value] : stage.Run.Vars) {
        const auto it = treeVars.find(name);
        if (value != (it == treeVars.end() ? StartOf(start, name) : it->second)) return true;
        if (it != treeVars.end()) treeVars.erase(it);
    }
    for (const auto& [name, value] : treeVars)
        if (value != StartOf(start, name)) return true;
    return false;
}

// Whether the stage's run from the start values every program has (every
// variable 0) finishes as the tree's does, with the same values.
bool SingleRunAgrees(const TCompilation& c, const TCompilation* reference, std::string_view stage,
                     TCommandLines commands, long steps) {
    const std::vector<TStageRun> runs = RunStages(c, {}, steps, commands);
    const TRunResult tree = reference ? RunStages(*reference, {}, steps)[0].Run : runs[0].Run;
    for (const TStageRun& run : runs)
        if (run.Stage == stage) return run.Error.empty() && run.Run.Finished && tree.Finished && !RunsDiffer(run, tree, {});
    return false;
}

}  // namespace

// --- The proof of a compilation -------------------------------------------

namespace {

struct TStageCursor {
    const char* Name;
    std::unique_ptr<TProveCursor> Cursor;
    size_t Size;
    bool Linked = false;  // computes what the stage before it computes
    // The stage left the list before it as it was (nothing folded,
    // nothing repeated): its run is that list's run.
    bool AsBefore = false;
};

// Whether two lists hold the same triads in the same order. The symbolic
// run of a list reads only the triads' kinds and operands.
bool SameTriads(const TTriadList& a, const TTriadList& b) {
    if (a.Count() != b.Count()) return false;
    for (int i = 0; i < a.Count(); ++i)
        if (!a.Triad(i).IsEqual(b.Triad(i))) return false;
    return true;
}

// Every stage beside the tree at once: most compilations are proved by
// one walk of each run. Where any stage parts from the tree nothing is
// concluded here, and the links below find which.
bool ProveAllAtOnce(std::vector<TStageCursor>& stages, const TProveCursor& tree, TTermPool& pool) {
    std::vector<std::unique_ptr<TProveCursor>> runs;
    runs.push_back(tree.Clone());
    size_t size = 0;
    for (const TStageCursor& stage : stages) {
        if (!stage.Cursor) return false;
        if (stage.AsBefore) continue;
        runs.push_back(stage.Cursor->Clone());
        size += stage.Size;
    }
    TProofParting ignored;
    if (!MatchRuns(std::move(runs), size, pool, ignored)) return false;
    for (TStageCursor& stage : stages) stage.Linked = true;
    return true;
}

// Each stage compared with the stage before it, the first with the tree: a
// stage that computes what a stage proved computes computes what the tree
// computes, and two lists side by side are followed faster than a tree
// beside a list. The links stop at the first that fails. The commands are
// linked to the final triads.
void ProveLinks(std::vector<TStageCursor>& stages, const TProveCursor& tree, TTermPool& pool,
                const TTriadList& triads, const std::function<bool(int32_t)>* isInput) {
    const TProveCursor* before = &tree;
    size_t beforeSize = 0;
    for (TStageCursor& stage : stages) {
        if (!stage.Cursor) return;
        TProofParting ignored;
        if (std::string_view(stage.Name) == "asm") {
            const auto list = TriadListCursor(triads, isInput);
            stage.Linked = RunsMatch(*list, *stage.Cursor, stage.Size + triads.Count(), pool, ignored);
        } else {
            stage.Linked = RunsMatch(*before, *stage.Cursor, beforeSize + stage.Size, pool, ignored);
        }
        if (!stage.Linked) return;
        before = stage.Cursor.get();
        beforeSize = stage.Size;
    }
}

// The symbolic run of the commands, the variables among their names found
// by the source's identifiers; none (error set) for lines that cannot be
// read.
std::unique_ptr<TProveCursor> CommandsCursor(const TCompilation& c, TCommandLines commands,
                                             const std::function<bool(int32_t)>* isInput, std::string& error) {
    std::unordered_map<std::string, int32_t> indexOf;
    std::vector<bool> named;  // by index: each identifier is named once
    for (int i = 0; i < c.SourceLexemes; ++i) {
        const TLexem& lexem = c.Lexemes.GetLexem(i);
        if (lexem.Kind() != lkIdent) continue;
        const auto index = static_cast<size_t>(lexem.VarInfo()->Index);
        if (index >= named.size()) named.resize(index + 1);
        if (named[index]) continue;
        named[index] = true;
        indexOf.emplace(lexem.VarInfo()->Name, lexem.VarInfo()->Index);
    }
    const auto varIndex = [&indexOf](std::string_view name) {
        const auto it = indexOf.find(std::string(name));
        return it == indexOf.end() ? -1 : it->second;
    };
    return CommandCursor(*commands.Lines, commands.From, c.Triads, varIndex, isInput, error);
}

}  // namespace

std::vector<TStageProof> ProveStages(const TCompilation& c, TCommandLines commands, const TCompilation* reference) {
    const std::function<bool(int32_t)> isInput = [](int32_t index) {
        return IsInputVariable(IdentOfIndex(index)->Name);
    };
    const TCompilation& model = reference ? *reference : c;
    TTermPool pool;
    const std::unique_ptr<TProveCursor> tree = TreeCursor(*model.Root, &isInput);

    std::vector<TStageCursor> stages;
    const auto lexemes = static_cast<size_t>(model.SourceLexemes);
    if (reference) stages.push_back({"tree", TreeCursor(*c.Root, &isInput), lexemes * 2});
    stages.push_back({"triads", TriadListCursor(c.Built, &isInput), lexemes + c.Built.Count()});
    stages.push_back({"fold", TriadListCursor(c.Folded, &isInput), lexemes + c.Folded.Count()});
    stages.push_back({"same", TriadListCursor(c.Triads, &isInput), lexemes + c.Triads.Count()});
    const size_t firstList = stages.size() - 3;
    stages[firstList + 1].AsBefore = SameTriads(c.Built, c.Folded);
    stages[firstList + 2].AsBefore = SameTriads(c.Folded, c.Triads);

    // The commands, read from their lines.
    std::string commandsError;
    if (commands.Lines) {
        TStageCursor commandsStage{"asm", CommandsCursor(c, commands, &isInput, commandsError),
                                   lexemes + static_cast<size_t>(commands.Lines->Count())};
        if (commandsStage.Cursor || !commandsError.empty()) stages.push_back(std::move(commandsStage));
    }
    if (!ProveAllAtOnce(stages, *tree, pool)) ProveLinks(stages, *tree, pool, c.Triads, &isInput);

    std::vector<TStageProof> proofs;
    std::vector<TStartValues> inputs;
    bool inputsMade = false;
    const long runSteps = std::max<long>(1000000, static_cast<long>(lexemes) * 50);
    // A stage linked to a stage proved is proved; from the first stage
    // that is not, each is compared with the tree itself.
    bool chained = true;
    for (TStageCursor& stage : stages) {
        TStageProof proof;
        proof.Stage = stage.Name;
        if (!stage.Cursor) {
            proof.Verdict = TProofVerdict::Unknown;
            proof.Parting.Why = TText::ProveWhyCommands;
            proof.Parting.Name = commandsError;
            proofs.push_back(std::move(proof));
            chained = false;
            continue;
        }
        chained = chained && stage.Linked;
        if (chained) {
            proofs.push_back(std::move(proof));
            continue;
        }
        std::map<int32_t, int32_t> witness;
        if (RunsMatch(*tree, *stage.Cursor, stage.Size, pool, proof.Parting, &witness)) {
            proofs.push_back(std::move(proof));
            continue;
        }
        if (!inputsMade) inputs = Inputs(c), inputsMade = true;
        proof.Verdict = TProofVerdict::Unknown;
        const auto differs = [&](const TStartValues& start) {
            const std::vector<TStageRun> runs = RunStages(c, start, runSteps, commands);
            const TRunResult treeRun = reference ? RunStages(*reference, start, runSteps)[0].Run : runs[0].Run;
            for (const TStageRun& run : runs)
                if (run.Stage == std::string_view(stage.Name)) return RunsDiffer(run, treeRun, start);
            return false;
        };
        // The input the bitwise decision found first, then the others.
        std::vector<TStartValues> tries;
        if (!witness.empty() && witness.begin()->first >= 0) {
            TStartValues start;
            for (const std::string& name : ProgramVariables(c))
                if (IsInputVariable(name)) start[name] = 0;
            for (const auto& [atom, value] : witness) start[IdentOfIndex(atom)->Name] = value;
            tries.push_back(std::move(start));
        }
        tries.insert(tries.end(), inputs.begin(), inputs.end());
        for (const TStartValues& start : tries) {
            if (differs(start)) {
                proof.Verdict = TProofVerdict::Counterexample;
                proof.Input = start;
                break;
            }
        }
        // A program without inputs has a single run: where it agrees with
        // the tree's, the stage is proved all the same.
        if (proof.Verdict == TProofVerdict::Unknown && inputs.size() == 1 && inputs[0].empty() &&
            SingleRunAgrees(c, reference, stage.Name, commands, runSteps))
            proof.Verdict = TProofVerdict::Proved;
        else if (proof.Verdict == TProofVerdict::Unknown && proof.Parting.Why != TText::ProveWhySteps)
            proof.Parting.Tried = static_cast<int>(inputs.size());
        proofs.push_back(std::move(proof));
    }
    return proofs;
}

bool AllProved(const std::vector<TStageProof>& proofs) {
    return std::all_of(proofs.begin(), proofs.end(),
                       [](const TStageProof& p) { return p.Verdict == TProofVerdict::Proved; });
}

const TStageProof* FirstCounterexample(const std::vector<TStageProof>& proofs) {
    for (const TStageProof& p : proofs)
        if (p.Verdict == TProofVerdict::Counterexample) return &p;
    return nullptr;
}

std::string InputText(const TStartValues& input) {
    // A program that reads no input: every input is the same.
    if (input.empty()) return "0";
    if (input.size() == 1 && input.begin()->first == "InpVar") return std::to_string(input.begin()->second);
    std::string text;
    for (const auto& [name, value] : input) {
        if (!text.empty()) text += ' ';
        text += name + "=" + std::to_string(value);
    }
    return text;
}

std::string ProofReason(const TStageProof& proof, TLanguage language) {
    const TProofParting& p = proof.Parting;
    std::string why;
    switch (p.Why) {
    case TText::ProveWhyValue: why = rtl::Format(Tx(p.Why, language), {p.Name, p.Detail}); break;
    case TText::ProveWhyBranch: why = rtl::Format(Tx(p.Why, language), {p.Detail}); break;
    case TText::ProveWhySteps: why = rtl::Format(Tx(p.Why, language), {p.Steps}); break;
    case TText::ProveWhyCommands: why = rtl::Format(Tx(p.Why, language), {p.Name}); break;
    default: why = Tx(TText::ProveWhyFlow, language); break;
    }
    if (p.Tried > 0) why = rtl::Format(Tx(TText::ProveWhyTried, language), {why, p.Tried});
    return why;
}

std::string ProofVerdictText(const TStageProof& proof, TLanguage language) {
    switch (proof.Verdict) {
    case TProofVerdict::Proved: return Tx(TText::ProveProved, language);
    case TProofVerdict::Counterexample: return Tx(TText::ProveCounterexample, language) + ": " + InputText(proof.Input);
    case TProofVerdict::Unknown: break;
    }
    return Tx(TText::ProveUnknown, language) + ": " + ProofReason(proof, language);
}
