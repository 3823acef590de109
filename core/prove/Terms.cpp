/*
 * Turns each requested operation into a term number: a builder such as Add or And first tries its
 * simplifications, which may call other builders, and what no rule settles goes to Make. Make
 * looks in the small Recent cache, then in the hash table, and appends a node when neither has it.
 * Nodes are never changed or removed, so a term's number stays good for the pool's life and is
 * higher than its operands'. Eval and Text rely on those stored nodes and add none.
 */
#include "prove/Terms.h"

#include <cstring>
#include <utility>
#include <variant>

#include "common/SeededHash.h"

namespace {

constexpr uint32_t kAllBits = 0xFFFFFFFFu;

// Folding goes through unsigned because signed overflow is undefined in C++: 0x7FFFFFFF + 1
// becomes 0x80000000 here and comes back as the lowest int32_t.
int32_t Wrap(uint32_t v) { return static_cast<int32_t>(v); }
uint32_t Bits(int32_t v) { return static_cast<uint32_t>(v); }

}  // namespace

// Packs the fields into nine bytes so that the padding after Op is not hashed. Mask is left out
// because it follows from the operation and its operands, so it never tells two nodes apart.
uint64_t TTermPool::Hash(const TNode& n) {
    unsigned char bytes[9];
    bytes[0] = static_cast<unsigned char>(n.Op);
    std::memcpy(bytes + 1, &n.A, 4);
    std::memcpy(bytes + 5, &n.B, 4);
    return seeded::Hash(bytes, sizeof bytes);
}

TTermPool::TTermPool() : Recent(kRecent) {
    Nodes.reserve(1024);
    // The slot count must stay a power of two, since probing wraps with size - 1; Grow keeps this
    // by doubling.
    Slots.assign(2048, TSlot{0, 0});
}

// Expects operands already simplified and, for commutative operations, ordered by the caller: Make
// itself would give a + b and b + a two terms.
TTerm TTermPool::Make(TTermOp op, TTerm a, TTerm b, uint32_t mask, int32_t value) {
    const bool leaf = op == TTermOp::Const || op == TTermOp::Atom;
    const TNode node{op, leaf ? static_cast<TTerm>(value) : a, b, mask};
    const uint64_t mixed = (uint64_t{node.A} * 0x9E3779B97F4A7C15u) ^ (uint64_t{b} * 0xC2B2AE3D27D4EB4Fu) ^
                           static_cast<uint64_t>(op);
    // Bits 40 to 52 of the mix pick one of the 8192 places; a collision just overwrites the place,
    // as the table still holds the term.
    TRecent& recent = Recent[(mixed >> 40) & (kRecent - 1)];
    // The test for an empty place matters: its zeroed node equals the node of constant 0, which
    // would otherwise be answered with ~0u.
    if (recent.Term != ~0u && recent.Node == node) return recent.Term;
    const uint64_t hash = Hash(node);
    const auto tag = static_cast<uint32_t>(hash >> 32);
    const size_t wrap = Slots.size() - 1;
    size_t at = static_cast<size_t>(hash) & wrap;
    // Ends at a free slot because the table is never full; that slot is then where the new term
    // goes.
    for (; Slots[at].Term != 0; at = (at + 1) & wrap)
        if (Slots[at].Tag == tag && Nodes[Slots[at].Term - 1] == node) return recent = {node, Slots[at].Term - 1}, recent.Term;
    const auto term = static_cast<TTerm>(Nodes.size());
    Nodes.push_back(node);
    Slots[at] = {term + 1, tag};
    // Grows after the insertion, so the slot index found above is not used again. With 2048 slots
    // this happens at the 1537th node.
    if (Nodes.size() * 4 > Slots.size() * 3) Grow();
    recent = {node, term};
    return term;
}

// Places are computed again from the nodes, since a slot keeps only the high half of its hash. The
// tags stay valid, and no nodes are compared because the old table holds no duplicates.
void TTermPool::Grow() {
    std::vector<TSlot> old(Slots.size() * 2, TSlot{0, 0});
    old.swap(Slots);
    const size_t wrap = Slots.size() - 1;
    for (const TSlot& slot : old) {
        if (slot.Term == 0) continue;
        size_t at = static_cast<size_t>(Hash(Nodes[slot.Term - 1])) & wrap;
        while (Slots[at].Term != 0) at = (at + 1) & wrap;
        Slots[at] = slot;
    }
}

TTerm TTermPool::Const(int32_t value) {
    // Small constants (0 and 1 above all) are asked for at every step.
    if (value >= kSmallFrom && value < kSmallTo) {
        // Value -16 is at index 0 and 255 at index 271. The reference survives Make, which does
        // not touch this array.
        TTerm& known = Small[static_cast<size_t>(value - kSmallFrom)];
        if (known == 0) known = Make(TTermOp::Const, 0, 0, Bits(value), value) + 1;
        return known - 1;
    }
    return Make(TTermOp::Const, 0, 0, Bits(value), value);
}

TTerm TTermPool::Atom(int32_t id) {
    // A variable's atom, by its index, read at every first use after a
    // join.
    if (id >= 0) {
        // Grows to the largest index asked for, so memory follows the highest id, not the number
        // of atoms used. The reference below is taken after the resize, which may move the
        // elements.
        if (static_cast<size_t>(id) >= VariableAtoms.size()) VariableAtoms.resize(static_cast<size_t>(id) + 1, 0);
        TTerm& known = VariableAtoms[static_cast<size_t>(id)];
        if (known == 0) known = Make(TTermOp::Atom, 0, 0, kAllBits, id) + 1;
        return known - 1;
    }
    // The atoms of a run's registers and flags, asked for at every join.
    if (id >= kSmallAtomFrom) {
        TTerm& known = SmallAtoms[static_cast<size_t>(id - kSmallAtomFrom)];
        if (known == 0) known = Make(TTermOp::Atom, 0, 0, kAllBits, id) + 1;
        return known - 1;
    }
    return Make(TTermOp::Atom, 0, 0, kAllBits, id);
}

TTerm TTermPool::Add(TTerm a, TTerm b) {
    if (IsConst(a) && IsConst(b)) return Const(Wrap(Bits(ConstValue(a)) + Bits(ConstValue(b))));
    // Puts a constant on the right, otherwise the lower term number on the left. The rules below
    // therefore look for a constant only in b.
    if (IsConst(a) || (!IsConst(b) && b < a)) std::swap(a, b);
    if (IsConst(b)) {
        if (ConstValue(b) == 0) return a;
        // (x + 3) + 5 becomes x + 8, and (x + 3) + -3 becomes x. A sum thus never holds another
        // sum with a constant directly under its own constant.
        if (Op(a) == TTermOp::Add && IsConst(Nodes[a].B))
            return Add(Nodes[a].A, Const(Wrap(Bits(ConstValue(Nodes[a].B)) + Bits(ConstValue(b)))));
    }
    return Make(TTermOp::Add, a, b, kAllBits);
}

TTerm TTermPool::Sub(TTerm a, TTerm b) {
    if (IsConst(a) && IsConst(b)) return Const(Wrap(Bits(ConstValue(a)) - Bits(ConstValue(b))));
    if (a == b) return Const(0);
    // x - 5 is stored as x + -5, so it shares the folding in Add, and no Sub node has a constant
    // operand. The lowest int32_t negates to itself, which is still right modulo 2^32.
    if (IsConst(b)) return Add(a, Const(Wrap(0u - Bits(ConstValue(b)))));
    // c - b is -b + c, as the commands compute it (dec, then neg).
    if (IsConst(a)) return Add(Neg(b), a);
    return Make(TTermOp::Sub, a, b, kAllBits);
}

// Pushes the sign inward so that a constant stays outermost: 5 - (x + 3) goes through -x + -3 and
// ends as -x + 2.
TTerm TTermPool::Neg(TTerm a) {
    if (IsConst(a)) return Const(Wrap(0u - Bits(ConstValue(a))));
    if (Op(a) == TTermOp::Neg) return Nodes[a].A;
    if (Op(a) == TTermOp::Sub) return Sub(Nodes[a].B, Nodes[a].A);
    if (Op(a) == TTermOp::Add && IsConst(Nodes[a].B))
        return Add(Neg(Nodes[a].A), Const(Wrap(0u - Bits(ConstValue(Nodes[a].B)))));
    return Make(TTermOp::Neg, a, 0, kAllBits);
}

TTerm TTermPool::And(TTerm a, TTerm b) {
    if (IsConst(a) && IsConst(b)) return Const(ConstValue(a) & ConstValue(b));
    if (IsConst(a) || (!IsConst(b) && b < a)) std::swap(a, b);
    if (a == b) return a;
    // Also covers a constant 0, whose mask is empty. A comparison and 2 gives 0, as masks 1 and 2
    // share no bit.
    if ((Mask(a) & Mask(b)) == 0) return Const(0);
    if (IsConst(b)) {
        const uint32_t c = Bits(ConstValue(b));
        // Masking a comparison with 255 changes nothing: its mask 1 lies within 255.
        if ((Mask(a) & ~c) == 0) return a;
        const TNode& n = Nodes[a];
        if (n.Op == TTermOp::And && IsConst(n.B)) return And(n.A, Const(Wrap(c & Bits(ConstValue(n.B)))));
        if (n.Op == TTermOp::Or) {
            // With c = 2, (p < q) | y becomes y & 2, because the comparison can only set bit 0.
            const TTerm x = n.A, y = n.B;
            if ((Mask(x) & c) == 0) return And(y, b);
            if ((Mask(y) & c) == 0) return And(x, b);
        }
    }
    return Make(TTermOp::And, a, b, Mask(a) & Mask(b));
}

TTerm TTermPool::Or(TTerm a, TTerm b) {
    if (IsConst(a) && IsConst(b)) return Const(ConstValue(a) | ConstValue(b));
    if (IsConst(a) || (!IsConst(b) && b < a)) std::swap(a, b);
    if (a == b) return a;
    if (IsConst(b) && ConstValue(b) == 0) return a;
    // A constant with every bit a may have set: (x < y) or 1 is 1.
    if (IsConst(b) && (Mask(a) & ~Bits(ConstValue(b))) == 0) return b;
    // The mask is an upper bound: a bit in it may be 1, a bit outside it is surely 0. Every rule
    // that drops an operand depends on that.
    return Make(TTermOp::Or, a, b, Mask(a) | Mask(b));
}

TTerm TTermPool::Xor(TTerm a, TTerm b) {
    if (IsConst(a) && IsConst(b)) return Const(ConstValue(a) ^ ConstValue(b));
    if (IsConst(a) || (!IsConst(b) && b < a)) std::swap(a, b);
    if (a == b) return Const(0);
    if (IsConst(b)) {
        if (ConstValue(b) == 0) return a;
        const TNode& n = Nodes[a];
        if (n.Op == TTermOp::Xor && IsConst(n.B)) return Xor(n.A, Const(ConstValue(n.B) ^ ConstValue(b)));
    }
    return Make(TTermOp::Xor, a, b, Mask(a) | Mask(b));
}

TTerm TTermPool::Not(TTerm a) {
    if (IsConst(a)) return Const(~ConstValue(a));
    if (Op(a) == TTermOp::Not) return Nodes[a].A;
    // Inverting sets the bits the operand could not have, so even a comparison's narrow mask
    // widens to all bits.
    return Make(TTermOp::Not, a, 0, kAllBits);
}

// Operands are not reordered, since x < y and y < x differ.
TTerm TTermPool::Less(TTerm a, TTerm b) {
    if (IsConst(a) && IsConst(b)) return Const(ConstValue(a) < ConstValue(b) ? 1 : 0);
    if (a == b) return Const(0);
    return Make(TTermOp::Less, a, b, 1);
}

TTerm TTermPool::Equal(TTerm a, TTerm b) {
    if (IsConst(a) && IsConst(b)) return Const(ConstValue(a) == ConstValue(b) ? 1 : 0);
    if (IsConst(a) || (!IsConst(b) && b < a)) std::swap(a, b);
    if (a == b) return Const(1);
    if (IsConst(b)) {
        const uint32_t c = Bits(ConstValue(b));
        // The constant needs a bit that a can never have: a comparison equals 2 for no input.
        if ((c & ~Mask(a)) != 0) return Const(0);
        // Here c can only be 0 or 1, so equality with 1 is a itself and equality with 0 is a
        // flipped.
        if (Mask(a) == 1) return c == 1 ? a : Xor(a, Const(1));
    }
    return Make(TTermOp::Equal, a, b, 1);
}

TTerm TTermPool::NotEqual(TTerm a, TTerm b) { return Xor(Equal(a, b), Const(1)); }

// A term limited to bit 0 is already its own truth value; x & 2 is not, and becomes a comparison
// with 0.
TTerm TTermPool::Truth(TTerm a) { return (Mask(a) & ~1u) == 0 ? a : NotEqual(a, Const(0)); }

int32_t TTermPool::Eval(TTerm t, const std::function<int32_t(int32_t atom)>& atom) const {
    // Operands are made before the terms that use them, so one pass in
    // the order of making computes every term up to t.
    std::vector<int32_t> value(static_cast<size_t>(t) + 1, 0);
    std::vector<bool> needed(static_cast<size_t>(t) + 1, false);
    needed[t] = true;
    // Going down from t meets each user before its operands, so one pass marks all that t depends
    // on. The test before the decrement stops the unsigned counter after 0.
    for (TTerm i = t + 1; i-- > 0;) {
        if (!needed[i]) continue;
        const TNode& n = Nodes[i];
        if (n.Op != TTermOp::Const && n.Op != TTermOp::Atom) {
            needed[n.A] = true;
            // Neg and Not store 0 in B as filler; marking it would compute term 0 needlessly and
            // might ask for an unrelated atom.
            if (n.Op != TTermOp::Neg && n.Op != TTermOp::Not) needed[n.B] = true;
        }
    }
    for (TTerm i = 0; i <= t; ++i) {
        // Skipping the rest means atom is called once for each distinct atom t depends on, and for
        // no other.
        if (!needed[i]) continue;
        const TNode& n = Nodes[i];
        // A leaf's A is a value or an atom number, not a term, so using it as an index could run
        // past the vector.
        const uint32_t a = n.Op == TTermOp::Const || n.Op == TTermOp::Atom ? 0 : Bits(value[n.A]);
        const uint32_t b = n.Op == TTermOp::Const || n.Op == TTermOp::Atom ? 0 : Bits(value[n.B]);
        int32_t& v = value[i];
        switch (n.Op) {
        case TTermOp::Const: v = static_cast<int32_t>(n.A); break;
        case TTermOp::Atom: v = atom(static_cast<int32_t>(n.A)); break;
        case TTermOp::Add: v = Wrap(a + b); break;
        case TTermOp::Sub: v = Wrap(a - b); break;
        case TTermOp::Neg: v = Wrap(0u - a); break;
        case TTermOp::And: v = Wrap(a & b); break;
        case TTermOp::Or: v = Wrap(a | b); break;
        case TTermOp::Xor: v = Wrap(a ^ b); break;
        case TTermOp::Not: v = Wrap(~a); break;
        case TTermOp::Less: v = Wrap(a) < Wrap(b) ? 1 : 0; break;
        case TTermOp::Equal: v = a == b ? 1 : 0; break;
        }
    }
    return value[t];
}

std::string TTermPool::Text(TTerm t, const std::function<std::string(int32_t atom)>& name, size_t limit) const {
    // A stack of what is still to be written: a term, or a piece of text.
    std::vector<std::variant<TTerm, const char*>> todo{t};
    std::string text;
    while (!todo.empty()) {
        // Checked before each item, so the last piece may overrun the limit. It also bounds the
        // work: a shared operand is written out at each use, and the full text could be
        // exponentially long.
        if (text.size() > limit) return text + "...";
        const auto item = todo.back();
        todo.pop_back();
        if (const auto* piece = std::get_if<const char*>(&item)) {
            text += *piece;
            continue;
        }
        const TNode& n = Nodes[std::get<TTerm>(item)];
        const char* infix = nullptr;
        switch (n.Op) {
        case TTermOp::Const: text += std::to_string(static_cast<int32_t>(n.A)); continue;
        case TTermOp::Atom: text += name(static_cast<int32_t>(n.A)); continue;
        case TTermOp::Neg: text += "-"; todo.push_back(n.A); continue;
        case TTermOp::Not: text += "~"; todo.push_back(n.A); continue;
        case TTermOp::Add: infix = " + "; break;
        case TTermOp::Sub: infix = " - "; break;
        case TTermOp::And: infix = " & "; break;
        case TTermOp::Or: infix = " | "; break;
        case TTermOp::Xor: infix = " ^ "; break;
        case TTermOp::Less: infix = " < "; break;
        case TTermOp::Equal: infix = " = "; break;
        }
        text += "(";
        // Pushed in reverse, as the last item pushed is written first: x + 3 comes out as (x + 3).
        todo.push_back(")");
        todo.push_back(n.B);
        todo.push_back(infix);
        todo.push_back(n.A);
    }
    return text;
}
