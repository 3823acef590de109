#include "prove/BitDecide.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace {

// The terms' nodes in the order they were made (operands first), when
// every one is bitwise.
bool BitwiseNodes(const TTermPool& pool, const std::vector<TTerm>& roots, std::vector<TTerm>& nodes,
                  std::vector<int32_t>& atoms) {
    std::unordered_set<TTerm> seen;
    std::vector<TTerm> stack(roots.begin(), roots.end());
    while (!stack.empty()) {
        const TTerm t = stack.back();
        stack.pop_back();
        if (!seen.insert(t).second) continue;
        nodes.push_back(t);
        switch (pool.Op(t)) {
        case TTermOp::Const: break;
        case TTermOp::Atom: atoms.push_back(pool.AtomId(t)); break;
        case TTermOp::Not: stack.push_back(pool.Left(t)); break;
        case TTermOp::And:
        case TTermOp::Or:
        case TTermOp::Xor:
            stack.push_back(pool.Left(t));
            stack.push_back(pool.Right(t));
            break;
        default: return false;
        }
    }
    std::sort(nodes.begin(), nodes.end());
    std::sort(atoms.begin(), atoms.end());
    return true;
}

}  // namespace

bool TestedTerm(const TTermPool& pool, TTerm condition, TTerm& t) {
    // Truth(t) is t itself when t is 0 or 1, else (t = 0) xor 1.
    if (pool.Op(condition) == TTermOp::Xor && pool.IsConst(pool.Right(condition)) &&
        pool.ConstValue(pool.Right(condition)) == 1 && pool.Op(pool.Left(condition)) == TTermOp::Equal) {
        const TTerm equal = pool.Left(condition);
        if (!pool.IsConst(pool.Right(equal)) || pool.ConstValue(pool.Right(equal)) != 0) return false;
        t = pool.Left(equal);
        return true;
    }
    t = condition;
    return (pool.Mask(condition) & ~1u) == 0;
}

TBitAnswer DecideBits(const TTermPool& pool, const std::vector<TTerm>& zero, const std::vector<TTerm>& nonzero,
                      std::map<int32_t, int32_t>& values) {
    if (nonzero.size() > kBitGoals) return TBitAnswer::Unknown;
    std::vector<TTerm> roots(zero);
    roots.insert(roots.end(), nonzero.begin(), nonzero.end());
    std::vector<TTerm> nodes;
    std::vector<int32_t> atoms;
    if (!BitwiseNodes(pool, roots, nodes, atoms) || atoms.size() > kBitAtoms) return TBitAnswer::Unknown;
    std::unordered_map<TTerm, size_t> slot;
    for (size_t i = 0; i < nodes.size(); ++i) slot[nodes[i]] = i;
    std::unordered_map<int32_t, size_t> atomBit;
    for (size_t i = 0; i < atoms.size(); ++i) atomBit[atoms[i]] = i;

    // For each assignment of the atoms' bits: where a term of zero has a
    // bit set (the positions it may not be used at), and where each term
    // of nonzero has.
    const size_t assignments = size_t{1} << atoms.size(), goals = nonzero.size();
    std::vector<uint32_t> value(nodes.size());
    std::vector<uint32_t> forbidden(assignments);
    std::vector<uint32_t> reached(assignments * goals);
    for (size_t sigma = 0; sigma < assignments; ++sigma) {
        for (size_t i = 0; i < nodes.size(); ++i) {
            const TTerm t = nodes[i];
            auto operand = [&](TTerm o) { return value[slot[o]]; };
            switch (pool.Op(t)) {
            case TTermOp::Const: value[i] = static_cast<uint32_t>(pool.ConstValue(t)); break;
            case TTermOp::Atom: value[i] = (sigma >> atomBit[pool.AtomId(t)]) & 1 ? ~0u : 0u; break;
            case TTermOp::Not: value[i] = ~operand(pool.Left(t)); break;
            case TTermOp::And: value[i] = operand(pool.Left(t)) & operand(pool.Right(t)); break;
            case TTermOp::Or: value[i] = operand(pool.Left(t)) | operand(pool.Right(t)); break;
            case TTermOp::Xor: value[i] = operand(pool.Left(t)) ^ operand(pool.Right(t)); break;
            default: break;
            }
        }
        for (const TTerm t : zero) forbidden[sigma] |= value[slot[t]];
        for (size_t g = 0; g < goals; ++g) reached[sigma * goals + g] = value[slot[nonzero[g]]];
    }

    // Position by position, the sets of goals that can have been reached,
    // each with the assignment chosen at this position and the set before.
    const size_t sets = size_t{1} << goals;
    std::vector<bool> can(sets, false);
    can[0] = true;
    std::vector<std::vector<std::pair<int32_t, size_t>>> how(32, std::vector<std::pair<int32_t, size_t>>(sets, {-1, 0}));
    for (int k = 0; k < 32; ++k) {
        // The distinct sets an allowed assignment reaches at k, the empty
        // one first and each with its first assignment: once every goal
        // is reached the higher bits stay 0 where they may, so that the
        // values found are small.
        std::map<size_t, size_t> covers;
        for (size_t sigma = 0; sigma < assignments; ++sigma) {
            if ((forbidden[sigma] >> k) & 1) continue;
            size_t cover = 0;
            for (size_t g = 0; g < goals; ++g)
                if ((reached[sigma * goals + g] >> k) & 1) cover |= size_t{1} << g;
            covers.emplace(cover, sigma);
        }
        if (covers.empty()) return TBitAnswer::Impossible;
        std::vector<bool> next(sets, false);
        for (size_t s = sets; s-- > 0;) {
            if (!can[s]) continue;
            for (const auto& [cover, sigma] : covers) {
                const size_t to = s | cover;
                if (next[to]) continue;
                next[to] = true;
                how[static_cast<size_t>(k)][to] = {static_cast<int32_t>(sigma), s};
            }
        }
        can.swap(next);
    }
    if (!can[sets - 1]) return TBitAnswer::Impossible;
    values.clear();
    for (const int32_t atom : atoms) values[atom] = 0;
    for (size_t k = 32, s = sets - 1; k-- > 0;) {
        const auto [sigma, before] = how[k][s];
        for (size_t i = 0; i < atoms.size(); ++i)
            if ((static_cast<size_t>(sigma) >> i) & 1) values[atoms[i]] |= static_cast<int32_t>(1u << k);
        s = before;
    }
    return TBitAnswer::Possible;
}
