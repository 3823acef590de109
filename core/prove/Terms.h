// Values of a symbolic run: terms over atoms (the value a variable, a
// register or a temporary held where the run began) built from 32-bit
// operations that wrap. Each distinct term is made once (hash-consing)
// and simplified as it is made, so that two stages that compute the same
// operations on the same values, whatever their order, registers and
// constants folded on the way, get the very same term: equal terms are
// equal for every value of the atoms. Unequal terms may still be equal
// values (nothing here decides that); the prover then looks for an input.
//
// The simplifications are exact on 32 bits and each only looks at a
// node's operands: constants folded, operands of the commutative
// operations ordered, neutral operands dropped, and the bits a term may
// have set (its mask: 1 for a comparison) used to drop an "and" that keeps
// them all or an "or" operand that cannot reach the bits kept.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using TTerm = uint32_t;

enum class TTermOp : uint8_t { Const, Atom, Add, Sub, Neg, And, Or, Xor, Not, Less, Equal };

class TTermPool {
public:
    TTermPool();

    TTerm Const(int32_t value);
    // An atom by its number; the caller numbers variables, registers and
    // temporaries apart.
    TTerm Atom(int32_t id);
    TTerm Add(TTerm a, TTerm b);
    TTerm Sub(TTerm a, TTerm b);
    TTerm Neg(TTerm a);
    TTerm And(TTerm a, TTerm b);
    TTerm Or(TTerm a, TTerm b);
    TTerm Xor(TTerm a, TTerm b);
    TTerm Not(TTerm a);  // every bit inverted
    // Comparisons give 1 or 0; Less is signed.
    TTerm Less(TTerm a, TTerm b);
    TTerm Equal(TTerm a, TTerm b);
    TTerm NotEqual(TTerm a, TTerm b);
    // 1 when a is not 0, else 0: what a branch tests.
    TTerm Truth(TTerm a);

    bool IsConst(TTerm t) const { return Nodes[t].Op == TTermOp::Const; }
    int32_t ConstValue(TTerm t) const { return static_cast<int32_t>(Nodes[t].A); }
    TTermOp Op(TTerm t) const { return Nodes[t].Op; }
    int32_t AtomId(TTerm t) const { return static_cast<int32_t>(Nodes[t].A); }
    // The operands of an operation (Neg and Not have only the left).
    TTerm Left(TTerm t) const { return Nodes[t].A; }
    TTerm Right(TTerm t) const { return Nodes[t].B; }
    // The bits t may have set.
    uint32_t Mask(TTerm t) const { return Nodes[t].Mask; }
    size_t Size() const { return Nodes.size(); }

    // The value of t with each atom given its value; no recursion, so
    // terms of any depth.
    int32_t Eval(TTerm t, const std::function<int32_t(int32_t atom)>& atom) const;
    // A short text of t for a reason, atoms named by name; at most about
    // limit characters, "..." for the rest.
    std::string Text(TTerm t, const std::function<std::string(int32_t atom)>& name, size_t limit = 80) const;

private:
    // 16 bytes: a proof of a large program makes millions.
    struct TNode {
        TTermOp Op;
        TTerm A, B;     // the operands; a constant's value or an atom's number in A
        uint32_t Mask;  // the bits that may be 1
        bool operator==(const TNode&) const = default;
    };
    static_assert(sizeof(TNode) == 16);
    static uint64_t Hash(const TNode& n);
    TTerm Make(TTermOp op, TTerm a, TTerm b, uint32_t mask, int32_t value = 0);
    void Grow();

    std::vector<TNode> Nodes;
    // Each term made, by its node: an open-addressing table of term
    // numbers plus one (0 free), at most three quarters full (the tag
    // makes a probe past another term cheap), the node read back
    // from Nodes where the high half of the hash beside it agrees.
    struct TSlot {
        uint32_t Term;
        uint32_t Tag;
    };
    std::vector<TSlot> Slots;
    // The terms made or found last, by a cheap hash of their node: the
    // runs of a proof compute the same terms one after the other between
    // two joins, and a term found here costs no lookup in the table above
    // (whose slots and nodes are mostly out of the cache). Direct-mapped
    // and a fixed size, so that nodes chosen to share a place only miss
    // it and go to the table, which is what its seeded hash is for.
    struct TRecent {
        TNode Node;
        TTerm Term = ~0u;  // none yet
    };
    static constexpr size_t kRecent = 8192;
    std::vector<TRecent> Recent;
    // The terms of small constants, of variables' atoms and of the atoms
    // just below them (a run's registers and flags), plus one (0 not made
    // yet), found without hashing.
    static constexpr int32_t kSmallFrom = -16, kSmallTo = 256;
    TTerm Small[kSmallTo - kSmallFrom] = {};
    static constexpr int32_t kSmallAtomFrom = -32;  // atoms -32 to -1
    TTerm SmallAtoms[-kSmallAtomFrom] = {};
    std::vector<TTerm> VariableAtoms;
};
