#include "triads/TrdOpt.h"

#include <cstring>

#include <algorithm>
#include <bit>
#include <vector>

#include "names/FncTree.h"
#include "common/SeededHash.h"
#include "Language.h"

namespace {
// Infos a pass made and forgot at a jump target, to be used again.
using TSpareInfos = std::vector<std::unique_ptr<TAddVarInfo>>;

// Within one pass every info is of the pass's own kind, so an identifier
// that has one takes the new value into it instead of a new object, and
// so does a spare one.
template <class TInfo>
void StoreInfo(TVarInfo* var, int32_t value, TSpareInfos& spare) {
    if (TAddVarInfo* info = var->GetInfo()) {
        info->StoreValue(0, value);
    } else if (!spare.empty()) {
        spare.back()->StoreValue(0, value);
        var->SetIdentInfo(std::move(spare.back()));
        spare.pop_back();
    } else {
        var->SetIdentInfo(std::make_unique<TInfo>(value));
    }
}
}  // namespace

bool IsConstArg(const TTriadArg& arg, const TTriadList& list, int32_t& value) {
    switch (arg.Kind) {
    case akNumber: value = arg.Value; return true;
    case akIdent:
        if (!arg.Var()->GetInfo()) return false;
        value = arg.Var()->GetInfo()->LoadValue(0);
        return true;
    case akTriad: {
        const TTriad& t = list.Triad(arg.Value);
        if (t.Kind != tdConst) return false;
        value = t.ArgValue(1);
        return true;
    }
    }
    return false;
}

void FoldConstants(TTriadList& list, TFault fault) {
    ResetIdentInfo();
    TSpareInfos spare;
    const int count = list.Count();
    for (int i = 0; i < count; ++i) {
        TTriad& t = list.Triad(i);
        for (int j = 1; j <= 2; ++j) {
            if (!IsValuePosition(t.Kind, j) || t.ArgKind(j) != akTriad) continue;
            const TTriad& source = list.Triad(t.ArgValue(j));
            if (source.Kind == tdConst) t.SetArg(j, TTriadArg::Number(source.ArgValue(1)));
        }
        if (t.IsJumpTarget) ResetIdentInfo(&spare);

        int32_t a, b;
        if (t.Kind == tdAssign) {
            if (IsConstArg(t.Arg(2), list, b))
                StoreInfo<TConstInfo>(t.Arg(1).Var(), b, spare);
            else
                t.Arg(1).Var()->SetIdentInfo(nullptr);
        } else if (IsOperationKind(t.Kind)) {
            a = b = 0;
            const bool first = IsConstArg(t.Arg(1), list, a), second = IsConstArg(t.Arg(2), list, b);
            // The fault TFault::FoldVariable folds with one constant operand.
            if (!(first && second) && !(fault == TFault::FoldVariable && (first || second))) continue;
            const int32_t value =
                fault == TFault::FoldNoWrap ? CalcWithoutWrap(t.Kind, a, b) : CalcOperation(t.Kind, a, b);
            TTriad folded(tdConst, TTriadArg::Number(value), TTriadArg::Number(0));
            folded.IsJumpTarget = t.IsJumpTarget;
            t = folded;
        }
    }
}

int32_t ArgDependency(const TTriadList& list, const TTriadArg& arg) {
    switch (arg.Kind) {
    case akNumber: return 0;
    case akIdent: return arg.Var()->GetInfo() ? arg.Var()->GetInfo()->LoadValue(0) : 0;
    case akTriad: return list.Triad(arg.Value).Info;
    }
    return 0;
}

int32_t TriadDependency(const TTriadList& list, TTriad& triad) {
    triad.Info = std::max(ArgDependency(list, triad.Arg(1)), ArgDependency(list, triad.Arg(2))) + 1;
    return triad.Info;
}

namespace {

// An operation as the search for an earlier equal one sees it: kind,
// operands and dependency number.
struct TOperationKey {
    TTriadKind Kind {};
    TArgKind Kind1 {}, Kind2 {};
    int32_t Dependency = 0;
    uint32_t Value1 = 0, Value2 = 0;

    TOperationKey() = default;
    TOperationKey(const TTriad& t, int32_t dependency)
        : Kind(t.Kind), Kind1(t.ArgKind(1)), Kind2(t.ArgKind(2)), Dependency(dependency),
          Value1(Word(t.Arg(1))), Value2(Word(t.Arg(2))) {}
    static uint32_t Word(const TTriadArg& a) {
        return static_cast<uint32_t>(a.Kind == akIdent ? a.VarIndex : a.Value);
    }
    bool operator==(const TOperationKey&) const = default;
};

[[gnu::always_inline]] inline size_t HashKey(const TOperationKey& k) {
    // The key's fields packed without gaps, for a hash no source can make
    // collide.
    unsigned char bytes[15];
    bytes[0] = k.Kind;
    bytes[1] = k.Kind1;
    bytes[2] = k.Kind2;
    std::memcpy(bytes + 3, &k.Dependency, 4);
    std::memcpy(bytes + 7, &k.Value1, 4);
    std::memcpy(bytes + 11, &k.Value2, 4);
    return static_cast<size_t>(seeded::Hash(bytes, sizeof bytes));
}

// The first operation of each key in the current stretch, in an
// open-addressing table of triad indices: the key of an entry is read back
// from its triad, whose operands and dependency number no longer change
// once it has been passed. Beside each index is the high half of its key's
// hash, so that a probe reads a triad only when that half agrees.
// An entry from before the stretch counts as a free slot. All of a
// stretch's entries go stale together, so a probe that meets a free or
// stale slot has passed every entry of its key.
//
// The table also forgets the operations that no later one can repeat, so
// that on a long stretch it stays as small as the operations still live,
// within the caches, instead of holding every one: searching a million
// plain statements took a third of their compilation, waiting on memory.
// A later operation has an entry's key only with its dependency number,
// the largest of its operands' plus one. An identifier's number only grows
// (each assignment gives it its own index plus one, above every number
// before it), so once an identifier operand has been assigned again, its
// number is at least the entry's and no later key is the entry's. A triad
// operand is named again only by the operation it was made for, which
// comes before any assignment after it, and by the operations on its
// repeats, which there are only while its own entry lives. When the table
// is three quarters full, the entries still live are kept (in the order of
// their triads, so that a triad operand is known live or not first) and
// the rest dropped; the table grows only when the live ones fill more than
// three eighths of it, and at once to the room for the longest stretch
// when most stay live. What it costs: a look at every live entry's triad
// and operands each time the table fills.
class TFirstOperations {
public:
    // For a list whose longest stretch has keys operations.
    TFirstOperations(const TTriadList& list, int keys)
        : List(list), Longest(keys), Slots(std::min(SlotsFor(keys), kFirstSlots), TSlot{-1, 0}) {}
    // Whether the table is far larger than a processor's caches, so that a
    // search waits on memory: when the operations of a long stretch stay
    // live.
    bool Large() const { return Slots.size() * sizeof(TSlot) > (size_t{4} << 20); }

    // Asks the processor for the slot where a key would be looked for
    // first, ahead of the search.
    void Prefetch(const TOperationKey& key) const {
        __builtin_prefetch(&Slots[HashKey(key) & (Slots.size() - 1)]);
    }

    // The index stored for the key of triad i in the stretch that begins
    // at triad stretch, after storing i when the key had none.
    int FindOrAdd(int i, int stretch) {
        if (stretch != Stretch) {
            Stretch = stretch;
            Count = 0;
        }
        const TOperationKey key(List.Triad(i), List.Triad(i).Info);
        const size_t hash = HashKey(key);
        const uint32_t tag = Tag(hash);
        for (;;) {
            const size_t mask = Slots.size() - 1;
            for (size_t at = hash & mask;; at = (at + 1) & mask) {
                TSlot& slot = Slots[at];
                if (slot.Index < stretch) {
                    if (4 * (Count + 1) > 3 * Slots.size()) break;  // full: keep the live ones first
                    slot = {i, tag};
                    ++Count;
                    return i;
                }
                if (slot.Tag == tag && KeyOf(slot.Index) == key) return slot.Index;
            }
            KeepLive(i);
        }
    }

private:
    struct TSlot {
        int32_t Index;
        uint32_t Tag;
    };
    static constexpr size_t kFirstSlots = size_t{1} << 15;  // 256 KB
    static size_t SlotsFor(int keys) {
        size_t size = 1024;
        while (size * 3 < size_t(keys) * 4) size *= 2;
        return size;
    }
    static uint32_t Tag(size_t hash) { return static_cast<uint32_t>(static_cast<uint64_t>(hash) >> 32); }
    TOperationKey KeyOf(int index) const { return TOperationKey(List.Triad(index), List.Triad(index).Info); }

    // Whether a later operation may still have the key of entry k, whose
    // earlier triad operands are marked in Live when their entries live.
    bool MayRepeat(int k) const {
        const TTriad& t = List.Triad(k);
        for (int a = 1; a <= 2; ++a) {
            const TTriadArg& arg = t.Arg(a);
            if (arg.Kind == akIdent && ArgDependency(List, arg) >= t.Info) return false;
            if (arg.Kind == akTriad && !IsLive(arg.Value)) return false;
        }
        return true;
    }
    bool IsLive(int index) const {
        if (index < Base) return false;
        const auto bit = static_cast<size_t>(index - Base);
        return bit / 64 < Live.size() && (Live[bit / 64] >> (bit % 64) & 1);
    }

    // Drops the entries no operation from triad i on can repeat, and makes
    // room for more.
    void KeepLive(int i) {
        // The entries of the stretch, by triad, then each kept or not in turn.
        Base = i;
        for (const TSlot& slot : Slots)
            if (slot.Index >= Stretch) Base = std::min(Base, slot.Index);
        Live.assign(static_cast<size_t>(i - Base) / 64 + 1, 0);
        for (const TSlot& slot : Slots)
            if (slot.Index >= Stretch) {
                const auto bit = static_cast<size_t>(slot.Index - Base);
                Live[bit / 64] |= uint64_t{1} << (bit % 64);
            }
        size_t live = 0;
        ForEachLive([&](int k) {
            if (!MayRepeat(k)) return false;
            ++live;
            return true;
        });
        // When most entries stay live, they will: room for every operation
        // of the longest stretch at once, as the table had before it forgot.
        size_t size = 2 * live > Count ? std::max(Slots.size(), SlotsFor(Longest)) : Slots.size();
        while (8 * live > 3 * size) size *= 2;
        Slots = {};  // the entries are in Live: the old table goes first
        Slots.assign(size, TSlot{-1, 0});
        ForEachLive([&](int k) {
            const size_t hash = HashKey(KeyOf(k));
            size_t at = hash & (size - 1);
            while (Slots[at].Index >= 0) at = (at + 1) & (size - 1);
            Slots[at] = {k, Tag(hash)};
            return true;
        });
        Count = live;
    }
    // Calls keep(k) for every triad k marked live, in order; k stays marked
    // when it says so.
    template <class TKeep>
    void ForEachLive(const TKeep& keep) {
        for (size_t word = 0; word < Live.size(); ++word)
            for (uint64_t bits = Live[word]; bits; bits &= bits - 1) {
                const int bit = std::countr_zero(bits);
                if (!keep(Base + static_cast<int>(word * 64) + bit)) Live[word] &= ~(uint64_t{1} << bit);
            }
    }

    const TTriadList& List;
    const int Longest;
    std::vector<TSlot> Slots;
    int Stretch = -1;  // whose entries Count counts
    size_t Count = 0;
    // While keeping the live entries: one bit a triad from Base on.
    int Base = 0;
    std::vector<uint64_t> Live;
};

// The table of a stretch of a few hundred thousand operations that stay
// live (each on variables assigned once) is far larger than the caches,
// and each search waits on memory. Then the operation kAhead triads on has
// its key guessed from what is known now, and its slot asked for, so that
// it is in the cache when the search comes (when every operation was kept,
// this took a third off a million plain statements without a jump, and
// more than half off long expressions).
// An operand triad not yet done is guessed to stay as it is, with the
// dependency number guessed for it in turn (a long expression is a chain,
// each operation the operand of the next); an assignment or a repeat in
// between makes a guess wrong, which only costs the fetch: the search uses
// the key as it then is. In a small table the guesses would cost more
// than they save, and none is made.
constexpr int kAhead = 16;

// An operand that is a repeat becomes the operation it repeats.
void FollowRepeats(const TTriadList& list, TTriad& t) {
    for (int j = 1; j <= 2; ++j) {
        if (t.ArgKind(j) != akTriad) continue;
        const TTriad& target = list.Triad(t.ArgValue(j));
        if (target.Kind == tdSame) t.SetArgValue(j, target.ArgValue(1));
    }
}

// The guessed dependency numbers of the triads from the one being
// searched for up to the one guessed, by triad index.
class TGuesses {
public:
    TGuesses(const TTriadList& list, const TFirstOperations& first) : List(list), First(first) {}

    // Guesses triad j's key, every triad from done up to j guessed already,
    // and asks for its slot.
    void Guess(int j, int done) {
        TTriad guessed = List.Triad(j);
        if (!IsOperationKind(guessed.Kind)) return;
        // Only a triad already done can be a repeat.
        FollowRepeats(List, guessed);
        int32_t dependency = 0;
        for (int a = 1; a <= 2; ++a) {
            const TTriadArg& arg = guessed.Arg(a);
            const bool pending = arg.Kind == akTriad && arg.Value >= done && IsOperationKind(List.Triad(arg.Value).Kind);
            dependency = std::max(dependency, pending ? Dependencies[Ring(arg.Value)] : ArgDependency(List, arg));
        }
        Dependencies[Ring(j)] = ++dependency;
        if (!guessed.IsJumpTarget) First.Prefetch(TOperationKey(guessed, dependency));
    }

private:
    static_assert((kAhead & (kAhead - 1)) == 0, "the ring is indexed by the low bits");
    static size_t Ring(int index) { return static_cast<size_t>(index) & (2 * kAhead - 1); }

    const TTriadList& List;
    const TFirstOperations& First;
    int32_t Dependencies[2 * kAhead] = {};
};

void RemoveSameInStretches(TTriadList& list, TFault fault, int longest) {
    TFirstOperations first(list, longest);
    TGuesses guesses(list, first);
    TSpareInfos spare;
    const int count = list.Count();
    int stretch = 0;
    for (int i = 0; i < count; ++i) {
        // The first guesses after the table grew large are only as good as
        // the ring then holds: a wrong one costs a fetch.
        if (first.Large() && i + kAhead < count) guesses.Guess(i + kAhead, i);
        TTriad& t = list.Triad(i);
        if (t.IsJumpTarget) {
            ResetIdentInfo(&spare);
            stretch = i;
        }
        FollowRepeats(list, t);
        if (t.Kind == tdAssign) {
            // The fault TFault::SameAcrossAssign forgets the assignment.
            if (fault != TFault::SameAcrossAssign) StoreInfo<TDepInfo>(t.Arg(1).Var(), i + 1, spare);
        } else if (IsOperationKind(t.Kind)) {
            TriadDependency(list, t);
            const int k = first.FindOrAdd(i, stretch);
            if (k == i) continue;
            TTriad same(tdSame, TTriadArg::Triad(k), TTriadArg::Number(0));
            same.IsJumpTarget = t.IsJumpTarget;
            t = same;
        }
    }
}

}  // namespace

void RemoveSameTriads(TTriadList& list, TFault fault) {
    ResetIdentInfo();
    // A stretch begins at the first triad and at every jump target; the
    // table never needs room for more operations than the longest one has.
    const int count = list.Count();
    int longest = 0;
    for (int i = 0, operations = 0; i < count; ++i) {
        if (list.Triad(i).IsJumpTarget) operations = 0;
        operations += IsOperationKind(list.Triad(i).Kind);
        longest = std::max(longest, operations);
    }
    RemoveSameInStretches(list, fault, longest);
}
